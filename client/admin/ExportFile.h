#pragma once
// The text exports of the list windows: a title line, then one line per list row (the heading
// row first), its cells joined by TAB, every line ending with CR LF, written in the files' code
// page (GBK) to a file the operator chose.
#include <cstdio>
#include <string>
#include <vector>

namespace koval::client {

using ExportRowTexts = std::vector<std::vector<std::string>>;

// One line of an export: the cells joined by TAB, closed by CR LF.
std::string ExportLine(const std::vector<std::string>& cells);
std::string ExportText(const std::string& title, const ExportRowTexts& rows);

// Writes a text file in GBK, replacing what was there; false when it cannot be created.
bool WriteGbkFile(const std::string& path, const std::string& utf8);

// Writes the export and tells the operator "导出成功!" or "创建文件失败或文件正被使用!".
bool ExportRows(const std::string& path, const std::string& title, const ExportRowTexts& rows);

// An export too long to hold, written line by line into a file of its own beside the chosen one,
// which takes the chosen one's place only when Finish is called: a run given up or failed leaves
// the chosen file as it was, and no part of the export behind.
class ExportStream {
 public:
  explicit ExportStream(std::string path);
  ~ExportStream();
  ExportStream(const ExportStream&) = delete;
  ExportStream& operator=(const ExportStream&) = delete;

  // Whether the file could be made.
  bool Opened() const { return file_ != nullptr; }
  void Line(const std::vector<std::string>& cells);
  // The export in the chosen file's place; false when a line could not be written or the file
  // not replaced.
  bool Finish();

 private:
  std::string path_;
  std::string partPath_;
  std::FILE* file_ = nullptr;
  bool failed_ = false;
};

}  // namespace koval::client
