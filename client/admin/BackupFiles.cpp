#include "client/admin/BackupFiles.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string_view>

namespace koval::client {
namespace {

// The first bytes of every dump the backup service writes.
constexpr std::string_view kDumpMark = "PGDMP";

}  // namespace

std::string BackupFileOf(const std::string& chosenPath) {
  return chosenPath.find(".DAT") == std::string::npos ? chosenPath + ".DAT" : chosenPath;
}

std::string BackupFileName(const std::string& path) {
  const size_t separator = path.find_last_of("/\\");
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string BackupTimeText(const std::tm& local) {
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d  %02d:%02d:%02d", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

std::optional<FileIdentity> IdentityOf(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return FileIdentity{status.st_dev, status.st_ino};
}

bool BackupWritten(const std::optional<FileIdentity>& before, const std::string& path) {
  const std::optional<FileIdentity> after = IdentityOf(path);
  if (!after) return false;
  return !before || before->device != after->device || before->inode != after->inode;
}

BackupFileFound LookAtBackupFile(const std::string& path) {
  if (!IdentityOf(path)) return BackupFileFound::Missing;
  std::ifstream in(path, std::ios::binary);
  if (!in) return BackupFileFound::Missing;
  std::string mark(kDumpMark.size(), '\0');
  if (!in.read(mark.data(), static_cast<std::streamsize>(mark.size())) || mark != kDumpMark)
    return BackupFileFound::NotABackup;
  return BackupFileFound::Backup;
}

}  // namespace koval::client
