/*
 * Keeps four parallel lists in the answer's row order, so one index means the same module in all
 * of them. Load fills them, SetPicture changes only the current picture, and ChangedModules
 * compares it with the saved one. SetPicture checks no limit, so RoomFor has to be asked first.
 */
#include "client/admin/ConsolePictureChoice.h"

#include <algorithm>

#include "client/shell/ConsolePictures.h"
#include "platform/text/Trim.h"

namespace koval::client {
namespace {

std::string Int32Bytes(const std::vector<int32_t>& values) {
  std::string bytes;
  for (int32_t value : values) {
    // Unsigned for the shifts, lowest byte first: 258 gives the bytes 02 01 00 00.
    const auto u = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>((u >> shift) & 0xFF);
  }
  return bytes;
}

}  // namespace

void ConsolePictureChoice::Load(const std::optional<PackedGrid>& modules) {
  ModuleNames.clear();
  CurrentPictures.clear();
  ModuleIds.clear();
  SavedPictures.clear();
  if (!modules) return;
  for (int r = 0; r < modules->Rows(); ++r) {
    const int32_t stored = text::LeadingInt(modules->Cell(r, 8));
    // A stored 0 becomes the default in both lists, so it neither counts as pictured nor shows up
    // as a change.
    const int32_t picture = stored != 0 ? stored : kDefaultConsolePicture;
    CurrentPictures.push_back(picture);
    SavedPictures.push_back(picture);
    ModuleNames.push_back(modules->CellString(r, 1));
    ModuleIds.push_back(text::LeadingInt(modules->Cell(r, 0)));
  }
}

bool ConsolePictureChoice::RoomFor(int32_t picture) const {
  if (picture == kDefaultConsolePicture) return true;
  // Seven pictured modules leave room (7 < 8); with eight, only the default is accepted.
  return std::count_if(CurrentPictures.begin(), CurrentPictures.end(),
                       [](int32_t p) { return p != kDefaultConsolePicture; }) < kMostPictured;
}

void ConsolePictureChoice::SetPicture(int module, int32_t picture) {
  // at() throws for an index outside the list.
  CurrentPictures.at(module) = picture;
}

std::vector<int> ConsolePictureChoice::ChangedModules() const {
  std::vector<int> changed;
  for (int i = 0; i < Count(); ++i)
    if (CurrentPictures[i] != SavedPictures[i]) changed.push_back(i);
  return changed;
}

std::string ConsolePictureChoice::PicIdBytes() const {
  return Int32Bytes(CurrentPictures);
}

std::string ConsolePictureChoice::ModuleIdBytes() const {
  return Int32Bytes(ModuleIds);
}

}  // namespace koval::client
