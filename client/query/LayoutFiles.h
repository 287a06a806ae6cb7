#pragma once
// The layout files of the query windows, per account set under the install folder's
// "Pelmarix/SysParameter/<account set>": column widths (".z", "%d;" per column in twips), the
// shown columns ("FilterCol/<set>_<query>_SetCol.z", "%d;" per field id), the frozen columns
// ("FixCol/<set>_<query>_FixCol.z", a number), and the empty ".sam" file beside which the
// printing engine keeps its page settings. Missing files mean the default layout.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/shell/ClientSession.h"

namespace koval::client::query {

class LayoutFiles {
 public:
  LayoutFiles(std::string installFolder, int ztId)
      : installFolder_(std::move(installFolder)), ztId_(ztId) {}
  // The session's install folder and account-set number.
  static LayoutFiles Of(const ClientSession& session);

  int ztId() const { return ztId_; }
  // "<install>/Pelmarix/SysParameter/<set>", and its subfolders FilterCol and FixCol.
  std::string Folder() const;
  std::string FilterFolder() const;
  std::string FixFolder() const;

  // "<folder>/<name>.z".
  std::string WidthFile(std::string_view name) const;
  std::string SetColFile(int queryId) const;
  std::string FixColFile(int queryId) const;
  std::string PrintSettings(int tableId) const;

  // The names of the width files: "%d_%d_Query", "%d_%d_Query-detail", "%d_%d", "%d_%d-detail".
  std::string Name(int tableId, std::string_view suffix = "") const;

 private:
  std::string installFolder_;
  int ztId_;
};

// Creates the folder (and its parents) when missing; false when it cannot be had.
bool EnsureFolder(const std::string& folder);
// The whole file; nullopt when it does not open.
std::optional<std::string> ReadWholeFile(const std::string& path);
// Creates (or empties) the file and writes the bytes; false when it cannot be created.
bool WriteFile(const std::string& path, std::string_view bytes);

// The ";"-closed items of a text read as numbers (an item that is no number reads 0); text
// after the last ";" is ignored.
std::vector<int> ReadItems(std::string_view text);
// "%d;" for every number.
std::string WriteItems(const std::vector<int>& numbers);

// The widths of a width file; empty when the file is missing.
std::vector<int> ReadWidths(const std::string& path);
// The shown-column ids, nullopt without the file.
std::optional<std::vector<int>> ReadShownColumns(const std::string& path);
// The frozen-column count (trimmed, read as a number; other text 0), nullopt without the file.
std::optional<int> ReadFixedColumns(const std::string& path);

}  // namespace koval::client::query
