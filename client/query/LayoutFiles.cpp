/*
 * Works out where the layout files of an account set lie, and reads and writes them. The
 * LayoutFiles class only joins paths from the install folder and the set number; the free
 * functions below it touch the disk. Number lists go out through WriteItems and come back through
 * ReadItems in the same form. WriteFile creates no folders, so EnsureFolder has to run first where
 * the folder may be missing.
 */
#include "client/query/LayoutFiles.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/text/Trim.h"

namespace koval::client::query {

LayoutFiles LayoutFiles::Of(const ClientSession& session) {
  return LayoutFiles(session.SoftPath(), session.ZtId());
}

std::string LayoutFiles::Folder() const {
  return installFolder_ + "/Pelmarix/SysParameter/" + std::to_string(ztId_);
}

std::string LayoutFiles::FilterFolder() const {
  return Folder() + "/FilterCol";
}

std::string LayoutFiles::FixFolder() const {
  return Folder() + "/FixCol";
}

std::string LayoutFiles::WidthFile(std::string_view name) const {
  return Folder() + "/" + std::string(name) + ".z";
}

std::string LayoutFiles::SetColFile(int queryId) const {
  return FilterFolder() + "/" + Name(queryId, "_SetCol") + ".z";
}

std::string LayoutFiles::FixColFile(int queryId) const {
  return FixFolder() + "/" + Name(queryId, "_FixCol") + ".z";
}

std::string LayoutFiles::PrintSettings(int tableId) const {
  return Folder() + "/" + std::to_string(tableId) + ".sam";
}

std::string LayoutFiles::Name(int tableId, std::string_view suffix) const {
  // Set 3, table 120 and suffix "_SetCol" give "3_120_SetCol".
  return std::to_string(ztId_) + "_" + std::to_string(tableId) + std::string(suffix);
}

bool EnsureFolder(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // create_directories also returns false for a folder that already exists, so the result comes
  // from looking at the folder afterwards. The error_code forms report file-system errors without
  // throwing.
  return std::filesystem::is_directory(folder, error);
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // An empty file still opens and gives an empty string; only a file that does not open gives
  // nullopt.
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Flushing here brings out a write error that would otherwise surface only when the stream
  // closes, after the result is returned.
  return static_cast<bool>(out.flush());
}

std::vector<int> ReadItems(std::string_view text) {
  std::vector<int> items;
  size_t start = 0;
  // "300;450;9" gives 300 and 450, as the 9 has no closing ";".
  for (size_t end; (end = text.find(';', start)) != std::string_view::npos; start = end + 1)
    items.push_back(text::LeadingInt(text.substr(start, end - start)));
  return items;
}

std::string WriteItems(const std::vector<int>& numbers) {
  std::string text;
  for (int n : numbers) text += std::to_string(n) + ";";
  return text;
}

// The readers take the whole file: a grid of many columns writes more than the first kilobyte
// the windows once read, and its last columns' layout would be lost.
std::vector<int> ReadWidths(const std::string& path) {
  auto text = ReadWholeFile(path);
  return text ? ReadItems(*text) : std::vector<int>{};
}

std::optional<std::vector<int>> ReadShownColumns(const std::string& path) {
  auto text = ReadWholeFile(path);
  if (!text) return std::nullopt;
  // A file without items gives an empty list, distinct from nullopt for no file; ReadWidths
  // returns an empty list for both.
  return ReadItems(*text);
}

std::optional<int> ReadFixedColumns(const std::string& path) {
  auto text = ReadWholeFile(path);
  if (!text) return std::nullopt;
  return text::LeadingInt(text::Trim(*text));
}

}  // namespace koval::client::query
