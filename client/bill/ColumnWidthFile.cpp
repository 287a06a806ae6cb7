/*
 * Converts column widths to text such as "1500;900;" and back, and keeps that text in a file
 * chosen by ztId and tableId. Write formats through Text and Read interprets through Parse, so a
 * change of format has to be made in both. No folder is created here; it must exist before Write.
 */
#include "client/bill/ColumnWidthFile.h"

#include <fstream>
#include <iterator>

#include "platform/text/Trim.h"

namespace koval::client {
namespace {

constexpr size_t kMostBytes = 1200;
constexpr size_t kMostWidths = 300;

}  // namespace

std::string ColumnWidthFile::Folder(const std::string& installFolder, int32_t ztId) {
  return installFolder + "/Pelmarix/SysParameter/" + std::to_string(ztId);
}

std::string ColumnWidthFile::Path(const std::string& installFolder, int32_t ztId, int32_t tableId) {
  return Folder(installFolder, ztId) + "/" + std::to_string(ztId) + "_" + std::to_string(tableId) +
         ".z";
}

std::string ColumnWidthFile::Text(const std::vector<int>& twips) {
  std::string text;
  for (int width : twips) text += std::to_string(width) + ";";
  return text;
}

std::vector<int> ColumnWidthFile::Parse(const std::string& text) {
  std::string_view rest = std::string_view(text).substr(0, kMostBytes);
  std::vector<int> widths;
  size_t end;
  // A number counts only once its semicolon is found, so one cut off at the byte limit is dropped
  // instead of being read as a smaller width.
  while (widths.size() < kMostWidths && (end = rest.find(';')) != std::string_view::npos) {
    widths.push_back(text::LeadingInt(rest.substr(0, end)));
    rest.remove_prefix(end + 1);
  }
  return widths;
}

std::optional<std::vector<int>> ColumnWidthFile::Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text(kMostBytes, '\0');
  in.read(text.data(), static_cast<std::streamsize>(kMostBytes));
  // A short file fills part of the buffer; trimming to gcount() removes the zero bytes left over.
  text.resize(static_cast<size_t>(in.gcount()));
  return Parse(text);
}

bool ColumnWidthFile::Write(const std::string& path, const std::vector<int>& twips) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out << Text(twips);
  // Flushing first lets a failed write show in the result.
  return static_cast<bool>(out.flush());
}

}  // namespace koval::client
