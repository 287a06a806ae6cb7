/*
 * Stores a grid's column widths as one line of semicolon-terminated numbers and reads them back
 * under fixed limits. Path builds on Folder, and Write creates that folder before it replaces the
 * file.
 */
#include "client/shell/GridWidthFile.h"

#include <fstream>

#include "platform/text/Trim.h"

namespace koval::client {
namespace {

constexpr size_t kReadLimit = 1200;
constexpr size_t kItemLimit = 300;

}  // namespace

std::filesystem::path GridWidthFile::Folder(const std::string& softPath, int32_t ztId) {
  return std::filesystem::path(softPath) / "Pelmarix" / "SysParameter" / std::to_string(ztId);
}

std::filesystem::path GridWidthFile::Path(const std::string& softPath, int32_t ztId,
                                          int32_t tableId) {
  return Folder(softPath, ztId) / (std::to_string(ztId) + "_" + std::to_string(tableId) + ".z");
}

std::optional<std::vector<int32_t>> GridWidthFile::Read(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::string text(kReadLimit, '\0');
  // A file shorter than the limit puts the stream in a failed state, so the byte count, not the
  // stream, tells how much text is valid.
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(file.gcount()));
  std::vector<int32_t> widths;
  size_t start = 0;
  // Only numbers closed by a semicolon count, so one cut off at the byte limit is dropped. With
  // four-digit widths, five bytes each, 240 fit before the 300 limit matters.
  for (size_t end = text.find(';'); end != std::string::npos && widths.size() < kItemLimit;
       end = text.find(';', start)) {
    widths.push_back(text::LeadingInt(std::string_view(text).substr(start, end - start)));
    start = end + 1;
  }
  return widths;
}

bool GridWidthFile::Write(const std::filesystem::path& path, const std::vector<int32_t>& widths) {
  std::error_code ignored;
  std::filesystem::create_directories(path.parent_path(), ignored);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  for (int32_t width : widths) file << width << ';';
  // Flushing here brings a failed write into the result.
  return static_cast<bool>(file.flush());
}

}  // namespace koval::client
