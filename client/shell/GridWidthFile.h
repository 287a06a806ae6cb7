#pragma once
// The column widths of one module grid, kept per account set and table: the file
// "<install>/Pelmarix/SysParameter/<set>/<set>_<table>.z" holding "%d;" per grid column, in
// column order, the widths in twips. Module windows write it when their module closes; grids
// read it when they are built.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace koval::client {

class GridWidthFile {
 public:
  static std::filesystem::path Folder(const std::string& softPath, int32_t ztId);
  static std::filesystem::path Path(const std::string& softPath, int32_t ztId, int32_t tableId);

  // The widths of the file, at most 300 from its first 1200 bytes; nullopt when it cannot be
  // read.
  static std::optional<std::vector<int32_t>> Read(const std::filesystem::path& path);
  // Writes the widths, creating the account set's folder first; false when the file cannot be
  // made.
  static bool Write(const std::filesystem::path& path, const std::vector<int32_t>& widths);

  // Twips are 1/1440 inch; a screen pixel is 15 of them.
  static int PixelsOf(int32_t twips) { return twips / kTwipsPerPixel; }
  static int32_t TwipsOf(int pixels) { return pixels * kTwipsPerPixel; }
  static constexpr int kTwipsPerPixel = 15;
};

}  // namespace koval::client
