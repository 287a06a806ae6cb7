/*
 * Turns a database error into one tab-separated line and appends it to the log under the install
 * folder. The line is built first, so the same text can go to standard error when there is no
 * folder or the append fails.
 */
#include "common/serverframe/ServerLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "common/serverframe/ConnectData.h"
#include "platform/system/ComputerName.h"

namespace koval::server {
namespace {

// A line of the log holds one failure: breaks and tabs in the text become blanks.
std::string OneLine(std::string_view text) {
  std::string line(text);
  // Each break becomes one blank, so the length stays the same: "a\r\nb" gives "a", two blanks,
  // "b".
  for (char& c : line)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  return line;
}

// The whole line in one write, so lines of several workstations' processes never interleave.
bool Append(const std::filesystem::path& file, const std::string& line) {
  // The error is dropped because a folder that could not be made shows up as a failed open below.
  std::error_code ignored;
  std::filesystem::create_directories(file.parent_path(), ignored);
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  // A partial write counts as failure, so the caller then prints the full line to standard error.
  const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  ::close(fd);
  return written;
}

}  // namespace

std::string LocalTimeText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The format yields 19 characters and a terminating zero, well within 32.
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

std::filesystem::path ServerLogPath(const std::filesystem::path& installFolder) {
  return installFolder / "Pelmarix" / "Log" / "server.log";
}

void LogServerError(std::string_view database, const db::Error& error) {
  const std::string line = LocalTimeText() + "\t" + sys::ComputerName() + "\t" +
                           std::string(database) + "\t" + error.sqlState() + "\t" +
                           OneLine(error.what()) + "\n";
  ConnectData helper;
  helper.GetInstallPath();
  if (!helper.InstallPath().empty() && Append(ServerLogPath(helper.InstallPath()), line)) return;
  std::fputs(line.c_str(), stderr);
}

}  // namespace koval::server
