#pragma once
// The bill grid's column widths, kept per account set and bill type in the account set's layout
// folder: "<install>/Pelmarix/SysParameter/<set>/<set>_<table>.z", one "%d;" per column in twips.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace koval::client {

class ColumnWidthFile {
 public:
  // The layout folder of the account set, and the file of the bill type.
  static std::string Folder(const std::string& installFolder, int32_t ztId);
  static std::string Path(const std::string& installFolder, int32_t ztId, int32_t tableId);

  // The widths text of the given widths.
  static std::string Text(const std::vector<int>& twips);
  // The numbers before each ";" of the first 1200 bytes (at most 300); text after the last ";"
  // is not read.
  static std::vector<int> Parse(const std::string& text);

  // nullopt when the file cannot be opened.
  static std::optional<std::vector<int>> Read(const std::string& path);
  // False when the file cannot be created.
  static bool Write(const std::string& path, const std::vector<int>& twips);
};

}  // namespace koval::client
