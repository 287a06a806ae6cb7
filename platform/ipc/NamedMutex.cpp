#include "platform/ipc/NamedMutex.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/ipc/RuntimeFolder.h"

namespace koval::ipc {
namespace {

// The whole file, write-locked. Open-file-description locks (unlike classic POSIX record
// locks) belong to the descriptor, not to the process, so another descriptor of this process
// conflicts with them and closing it never drops them; and unlike flock they can be tested
// without being taken.
struct flock WholeFile() {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return lock;
}

}  // namespace

std::optional<bool> NamedMutex::IsHeld(std::string_view name) {
  std::filesystem::path folder = RuntimeFolder();
  if (folder.empty()) return std::nullopt;
  const int fd = ::open((folder / (FileNameOf(name) + ".lock")).c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return false;
    return std::nullopt;
  }
  struct flock lock = WholeFile();
  const int tested = ::fcntl(fd, F_OFD_GETLK, &lock);
  ::close(fd);
  if (tested != 0) return std::nullopt;
  return lock.l_type != F_UNLCK;
}

NamedMutex::NamedMutex(std::string_view name) {
  std::filesystem::path folder = RuntimeFolder();
  if (folder.empty()) return;
  std::filesystem::path file = folder / (FileNameOf(name) + ".lock");
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) return;
  struct flock lock = WholeFile();
  if (::fcntl(fd_, F_OFD_SETLK, &lock) == 0) {
    state_ = State::Owned;
    return;
  }
  state_ = errno == EAGAIN || errno == EACCES ? State::AlreadyExists : State::Failed;
  ::close(fd_);
  fd_ = -1;
}

NamedMutex::~NamedMutex() {
  // The file stays: removing it would let a later holder lock a file another process still
  // has open under the same name.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace koval::ipc
