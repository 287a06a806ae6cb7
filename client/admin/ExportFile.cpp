/*
 * Turns rows of cells into TAB-separated text and writes it as GBK, either in one piece or as a
 * stream. The one-piece path builds the whole text in memory and overwrites the target directly.
 * The stream converts and writes line by line to a part file, and its target changes only at the
 * final rename.
 */
#include "client/admin/ExportFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>

#include "client/widgets/Prompt.h"
#include "platform/text/Gbk.h"

namespace koval::client {

std::string ExportLine(const std::vector<std::string>& cells) {
  std::string line;
  // The TAB goes before each cell but the first, so {"a", "b"} gives "a\tb" and no cells give a
  // bare CR LF.
  for (size_t i = 0; i < cells.size(); ++i) line += (i ? "\t" : "") + cells[i];
  return line + "\r\n";
}

std::string ExportText(const std::string& title, const ExportRowTexts& rows) {
  std::string text = ExportLine({title});
  for (const std::vector<std::string>& cells : rows) text += ExportLine(cells);
  return text;
}

bool WriteGbkFile(const std::string& path, const std::string& utf8) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file << text::Utf8ToGbk(utf8);
  // Closed before the state is tested, because buffered bytes may fail only when flushed.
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

ExportStream::ExportStream(std::string path) : path_(std::move(path)) {
  // A name no other run takes: made only when it is not there yet.
  for (int attempt = 0; attempt < 100 && !file_; ++attempt) {
    partPath_ = path_ + "." + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".part";
    const int fd = open(partPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      file_ = fdopen(fd, "wb");
      if (!file_) close(fd);
    } else if (errno != EEXIST) {
      // Another number helps only against a taken name.
      break;
    }
  }
}

ExportStream::~ExportStream() {
  // Finish clears file_, so a finished export is not removed here.
  if (!file_) return;
  std::fclose(file_);
  std::remove(partPath_.c_str());
}

void ExportStream::Line(const std::vector<std::string>& cells) {
  if (!file_ || failed_) return;
  const std::string bytes = text::Utf8ToGbk(ExportLine(cells));
  failed_ = std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size();
}

bool ExportStream::Finish() {
  if (!file_) return false;
  // fclose stands first so that it runs even after a failed line; its own flush can fail too.
  const bool written = std::fclose(file_) == 0 && !failed_;
  file_ = nullptr;
  if (!written || std::rename(partPath_.c_str(), path_.c_str()) != 0) {
    std::remove(partPath_.c_str());
    return false;
  }
  return true;
}

}  // namespace koval::client
