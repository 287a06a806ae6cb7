#include "client/admin/ExportFile.h"

#include <fstream>

#include "client/widgets/Prompt.h"
#include "platform/text/Gbk.h"

namespace koval::client {

std::string ExportText(const std::string& title, const ExportRowTexts& rows) {
  std::string text = title + "\r\n";
  for (const std::vector<std::string>& cells : rows) {
    for (size_t i = 0; i < cells.size(); ++i) text += (i ? "\t" : "") + cells[i];
    text += "\r\n";
  }
  return text;
}

bool WriteGbkFile(const std::string& path, const std::string& utf8) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file << text::Utf8ToGbk(utf8);
  file.close();
  return static_cast<bool>(file);
}

bool ExportRows(const std::string& path, const std::string& title, const ExportRowTexts& rows) {
  if (!WriteGbkFile(path, ExportText(title, rows))) {
    Prompt("创建文件失败或文件正被使用!", ui::MessageIcon::Error);
    return false;
  }
  Prompt("导出成功!", ui::MessageIcon::Information);
  return true;
}

}  // namespace koval::client
