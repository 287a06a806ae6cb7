#include "common/BackupFile.h"

#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

namespace koval {
namespace {

// The first bytes of every dump the backup writes (the custom format's mark).
constexpr std::string_view kDumpMark = "PGDMP";

}  // namespace

BackupFileFound LookAtBackupFile(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return BackupFileFound::Missing;
  std::ifstream in(path, std::ios::binary);
  if (!in) return BackupFileFound::Missing;
  std::string mark(kDumpMark.size(), '\0');
  if (!in.read(mark.data(), static_cast<std::streamsize>(mark.size())) || mark != kDumpMark)
    return BackupFileFound::NotABackup;
  return BackupFileFound::Backup;
}

}  // namespace koval
