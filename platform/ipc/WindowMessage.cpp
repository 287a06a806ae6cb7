/*
 * Carries a fixed-size message to a process listening on a Unix stream socket and brings a 64-bit
 * answer back. SendWindowMessage connects to the socket file that AddressOf derives from the
 * caption, writes the struct and waits; the receiver's thread accepts a connection, reads the
 * message, runs the handler and writes its result. The struct travels as it lies in memory, so
 * both programs need the same layout of WindowMessage. Connections are served one after another,
 * so a slow handler keeps the next sender waiting.
 */
#include "platform/ipc/WindowMessage.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include "platform/ipc/RuntimeFolder.h"

namespace koval::ipc {
namespace {

std::optional<sockaddr_un> AddressOf(std::string_view caption) {
  const std::filesystem::path folder = RuntimeFolder();
  if (folder.empty()) return std::nullopt;
  const std::string path = (folder / ("window-" + FileNameOf(caption))).string();
  sockaddr_un address{};
  // The path must leave room for its terminating zero: on Linux sun_path has 108 bytes, so 107
  // characters fit.
  if (path.size() >= sizeof address.sun_path) return std::nullopt;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

bool SendAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a vanished peer
    // into an error return instead of a SIGPIPE.
    const ssize_t n = ::send(fd, p, size, MSG_NOSIGNAL);
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool ReceiveAll(int fd, void* data, size_t size) {
  char* p = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = ::recv(fd, p, size, 0);
    // 0 means the peer closed early, so a message cut short counts as failed.
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

struct WindowMessageReceiver::Impl {
  int listener = -1;
  std::string path;
  // Runs on the receiver's thread. It also gets message 0 with zero parameters when another
  // receiver is constructed for the same caption, so it must cope with that.
  Handler handler;
  std::thread thread;

  void Serve() {
    for (;;) {
      const int fd = ::accept(listener, nullptr, nullptr);
      if (fd < 0) return;  // the listener was shut down
      WindowMessage message;
      if (ReceiveAll(fd, &message, sizeof message)) {
        const int64_t answer = handler(message);
        SendAll(fd, &answer, sizeof answer);
      }
      ::close(fd);
    }
  }
};

WindowMessageReceiver::WindowMessageReceiver(std::string_view caption, Handler handler)
    : impl_(std::make_unique<Impl>()) {
  impl_->handler = std::move(handler);
  const std::optional<sockaddr_un> address = AddressOf(caption);
  if (!address) return;
  // A window of that caption already shown keeps it: the socket answers a probe.
  if (SendWindowMessage(caption, {.message = 0})) return;
  ::unlink(address->sun_path);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  // bind refuses a path that exists, which is why a leftover socket file is unlinked before this.
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
      ::listen(fd, 8) != 0) {
    ::close(fd);
    return;
  }
  impl_->listener = fd;
  impl_->path = address->sun_path;
  // Started last, because Serve reads listener without a lock. The thread keeps a raw pointer to
  // Impl, which therefore has to outlive it.
  impl_->thread = std::thread([impl = impl_.get()] { impl->Serve(); });
}

WindowMessageReceiver::~WindowMessageReceiver() {
  // Without a listener no thread was started, so there is nothing to join.
  if (impl_->listener < 0) return;
  ::unlink(impl_->path.c_str());
  ::shutdown(impl_->listener, SHUT_RDWR);
  // The shutdown wakes the thread out of accept. The descriptor is closed only after the join, so
  // its number cannot be reused while Serve may still use it.
  impl_->thread.join();
  ::close(impl_->listener);
}

bool WindowMessageReceiver::listening() const {
  return impl_->listener >= 0;
}

std::optional<int64_t> SendWindowMessage(std::string_view caption, const WindowMessage& message) {
  const std::optional<sockaddr_un> address = AddressOf(caption);
  if (!address) return std::nullopt;
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return std::nullopt;
  std::optional<int64_t> answer;
  int64_t result = 0;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0 &&
      SendAll(fd, &message, sizeof message) && ReceiveAll(fd, &result, sizeof result))
    answer = result;
  ::close(fd);
  return answer;
}

}  // namespace koval::ipc
