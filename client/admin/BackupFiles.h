#pragma once
// The backup panel's texts: the file a backup goes to, the name it is labelled with, the time it
// is catalogued with, whether the backup service really wrote the file, and whether a file to
// restore from is one of its backups at all.
#include <sys/types.h>
#include <ctime>
#include <optional>
#include <string>

#include "common/BackupFile.h"

namespace koval::client {

// The chosen path with ".DAT" appended unless it holds ".DAT" already (letter case counts).
std::string BackupFileOf(const std::string& chosenPath);
// The part of a path after its last folder separator ("/" or "\").
std::string BackupFileName(const std::string& path);
// "%04d-%02d-%02d  %02d:%02d:%02d" (two blanks between day and time).
std::string BackupTimeText(const std::tm& local);

// A file's identity: which file a path names at one moment.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
};
std::optional<FileIdentity> IdentityOf(const std::string& path);
// Whether a backup came into being at the path: a file is there now and it is not the one that
// was there before (the service puts a complete dump in place in one step).
bool BackupWritten(const std::optional<FileIdentity>& before, const std::string& path);

// What a restore finds at a path before it asks anything, by the service's own rule.
using koval::BackupFileFound;
using koval::LookAtBackupFile;

}  // namespace koval::client
