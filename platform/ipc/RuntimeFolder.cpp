#include "platform/ipc/RuntimeFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace koval::ipc {
namespace {

bool OwnedPrivateFolder(const std::filesystem::path& folder) {
  struct stat st {};
  if (lstat(folder.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

}  // namespace

std::filesystem::path RuntimeFolder() {
  std::filesystem::path folder;
  if (const char* dir = std::getenv("KOVAL_RUNTIME_DIR"); dir && *dir)
    folder = dir;
  else if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg)
    folder = std::filesystem::path(xdg) / "koval";
  else
    folder = "/tmp/koval-" + std::to_string(getuid());
  std::error_code ec;
  if (!std::filesystem::exists(folder, ec)) {
    std::filesystem::create_directories(folder.parent_path(), ec);
    ::mkdir(folder.c_str(), 0700);
  }
  return OwnedPrivateFolder(folder) ? folder : std::filesystem::path();
}

std::string FileNameOf(std::string_view objectName) {
  std::string name(objectName);
  for (char& c : name)
    if (c == '/' || c == '\0') c = '_';
  return name;
}

}  // namespace koval::ipc
