#pragma once
// Whether a file is one of the backups the backup service writes: the restore window looks before
// it asks, the service before it restores, by the same rule.
#include <string>

namespace koval {

// No regular file to read, a file that lacks the mark every backup begins with, or a backup.
enum class BackupFileFound { Missing, NotABackup, Backup };
BackupFileFound LookAtBackupFile(const std::string& path);

}  // namespace koval
