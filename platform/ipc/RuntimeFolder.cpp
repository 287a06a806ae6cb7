/*
 * Picks this user's folder, makes it where missing and checks it anew on each call, so one mended
 * while the program runs is accepted next time. Both public folder functions run MadeFolder, then
 * FolderFault. One turns a fault into an empty path, the other appends its text to the message.
 */
#include "platform/ipc/RuntimeFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace koval::ipc {
namespace {

// Why the folder may not hold this user's named objects, in the operator's words; empty when it
// may.
std::string FolderFault(const std::filesystem::path& folder) {
  const std::string named = "运行目录" + folder.string();
  struct stat st {};
  // lstat does not follow links, so a symlink in the folder's place is refused as no directory.
  if (lstat(folder.c_str(), &st) != 0) return "无法创建" + named + "!";
  if (!S_ISDIR(st.st_mode)) return named + "不是目录!";
  if (st.st_uid != getuid())
    return named + "属于用户" + std::to_string(st.st_uid) + ",不属于当前用户" +
           std::to_string(getuid()) + ",请改为当前用户所有!";
  // A group or other bit is refused: 0750 & 077 leaves 050, while 0700 leaves 0.
  if ((st.st_mode & 077) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%03o", static_cast<unsigned>(st.st_mode & 0777));
    return named + "的权限为" + mode + ",其他用户也能访问,请改为700!";
  }
  return {};
}

// The folder, made where it is missing.
std::filesystem::path MadeFolder() {
  std::filesystem::path folder;
  if (const char* dir = std::getenv("KOVAL_RUNTIME_DIR"); dir && *dir)
    folder = dir;
  else if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg)
    folder = std::filesystem::path(xdg) / "koval";
  else
    folder = "/tmp/koval-" + std::to_string(getuid());
  std::error_code ec;
  if (!std::filesystem::exists(folder, ec)) {
    // Failures here are not reported; the lstat in FolderFault then finds the folder absent.
    std::filesystem::create_directories(folder.parent_path(), ec);
    ::mkdir(folder.c_str(), 0700);
  }
  return folder;
}

}  // namespace

std::filesystem::path RuntimeFolder() {
  std::filesystem::path folder = MadeFolder();
  return FolderFault(folder).empty() ? folder : std::filesystem::path();
}

std::string WithRuntimeFolderFault(std::string_view told) {
  const std::string fault = FolderFault(MadeFolder());
  return fault.empty() ? std::string(told) : std::string(told) + "\n" + fault;
}

std::string FileNameOf(std::string_view objectName) {
  std::string name(objectName);
  // Replaced one for one: "a/b" becomes "a_b".
  for (char& c : name)
    if (c == '/' || c == '\0') c = '_';
  return name;
}

}  // namespace koval::ipc
