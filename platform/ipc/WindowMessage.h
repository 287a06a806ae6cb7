#pragma once
// Messages to a top-level window of this workstation that another program found by its caption
// (FindWindow, then SendMessage): the window's program keeps a WindowMessageReceiver, a socket in
// the runtime folder named after the caption, and a sender's call returns once the receiver has
// handled the message, with the receiver's answer.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace koval::ipc {

struct WindowMessage {
  uint32_t message = 0;
  int64_t wParam = 0;
  int64_t lParam = 0;
};

class WindowMessageReceiver {
 public:
  using Handler = std::function<int64_t(const WindowMessage&)>;

  // Receives the messages sent to the caption on a thread of its own until it is destroyed.
  // listening() is false when the caption is taken or no socket can be made.
  WindowMessageReceiver(std::string_view caption, Handler handler);
  ~WindowMessageReceiver();
  WindowMessageReceiver(const WindowMessageReceiver&) = delete;
  WindowMessageReceiver& operator=(const WindowMessageReceiver&) = delete;

  bool listening() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Sends the message to the window with exactly this caption and waits until it was handled.
// nullopt when no such window is there (the message goes nowhere).
std::optional<int64_t> SendWindowMessage(std::string_view caption, const WindowMessage& message);

}  // namespace koval::ipc
