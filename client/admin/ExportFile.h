#pragma once
// The text exports of the list windows: a title line, then one line per list row (the heading
// row first), its cells joined by TAB, every line ending with CR LF, written in the files' code
// page (GBK) to a file the operator chose.
#include <string>
#include <vector>

namespace koval::client {

using ExportRowTexts = std::vector<std::vector<std::string>>;

std::string ExportText(const std::string& title, const ExportRowTexts& rows);

// Writes a text file in GBK, replacing what was there; false when it cannot be created.
bool WriteGbkFile(const std::string& path, const std::string& utf8);

// Writes the export and tells the operator "导出成功!" or "创建文件失败或文件正被使用!".
bool ExportRows(const std::string& path, const std::string& title, const ExportRowTexts& rows);

}  // namespace koval::client
