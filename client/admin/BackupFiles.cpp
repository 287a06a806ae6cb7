/*
 * Works out a backup's path, label and time text, and tells by device and inode whether a new file
 * appeared at a path. IdentityOf has to be called before the backup runs, and its result handed to
 * BackupWritten afterwards.
 */
#include "client/admin/BackupFiles.h"

#include <sys/stat.h>

#include <cstdio>

namespace koval::client {

std::string BackupFileOf(const std::string& chosenPath) {
  // "a.dat" becomes "a.dat.DAT", while "a.DAT.old" stays as it is.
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
  // A folder or other non-regular file counts as no file.
  if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return FileIdentity{status.st_dev, status.st_ino};
}

bool BackupWritten(const std::optional<FileIdentity>& before, const std::string& path) {
  const std::optional<FileIdentity> after = IdentityOf(path);
  if (!after) return false;
  // A file rewritten in place keeps its inode and so counts as not written.
  return !before || before->device != after->device || before->inode != after->inode;
}

}  // namespace koval::client
