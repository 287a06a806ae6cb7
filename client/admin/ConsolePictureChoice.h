#pragma once
// The console pictures of one module group as the console settings hold them: each module's
// picture as now chosen and as last read or saved. At most eight modules of a group show a
// picture other than the default.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/PackedGrid.h"

namespace koval::client {

class ConsolePictureChoice {
 public:
  static constexpr int kMostPictured = 8;

  // The group's modules as IShowTitle::ChileTitle answers them: column 0 the table id, 1 the
  // name, 8 the picture (0 for the default).
  void Load(const std::optional<PackedGrid>& modules);

  int Count() const { return static_cast<int>(ModuleIds.size()); }
  // Whether a module may be given the picture: the default always, another only while fewer
  // than eight modules show one.
  bool RoomFor(int32_t picture) const;
  void SetPicture(int module, int32_t picture);
  // The modules whose picture was changed since it was read or saved, in order.
  std::vector<int> ChangedModules() const;
  void MarkSaved() { SavedPictures = CurrentPictures; }

  // The two lists IAlterMainControl::AlterPic takes: consecutive little-endian int32 values.
  std::string PicIdBytes() const;
  std::string ModuleIdBytes() const;

  std::vector<std::string> ModuleNames;
  std::vector<int32_t> CurrentPictures;
  std::vector<int32_t> ModuleIds;
  std::vector<int32_t> SavedPictures;
};

}  // namespace koval::client
