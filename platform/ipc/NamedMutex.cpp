#include "platform/ipc/NamedMutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/ipc/RuntimeFolder.h"

namespace koval::ipc {

NamedMutex::NamedMutex(std::string_view name) {
  std::filesystem::path folder = RuntimeFolder();
  if (folder.empty()) return;
  std::filesystem::path file = folder / (FileNameOf(name) + ".lock");
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) return;
  if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    state_ = State::Owned;
    return;
  }
  state_ = errno == EWOULDBLOCK ? State::AlreadyExists : State::Failed;
  ::close(fd_);
  fd_ = -1;
}

NamedMutex::~NamedMutex() {
  // The file stays: removing it would let a later holder lock a file another process still
  // has open under the same name.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace koval::ipc
