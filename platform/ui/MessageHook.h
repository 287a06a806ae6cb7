#pragma once
// Message boxes from code that must not depend on Qt (the servers show their messages "on the
// workstation"). Qt programs install a handler that shows a real box; tests install a recorder;
// with neither, the text goes to standard error.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace koval::ui {

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageResult { Ok, Cancel, Yes, No };

struct Message {
  std::string caption;
  std::string text;
  MessageIcon icon = MessageIcon::None;
  MessageButtons buttons = MessageButtons::Ok;
};

using MessageHandler = std::function<MessageResult(const Message&)>;

// Returns the previous handler so a scope can restore it.
MessageHandler SetMessageHandler(MessageHandler handler);

MessageResult ShowMessage(const std::string& caption, const std::string& text,
                          MessageIcon icon = MessageIcon::None,
                          MessageButtons buttons = MessageButtons::Ok);

// While it lives, `act` runs before every message is shown, whoever shows it and whatever
// handler shows it: a window that would stand over the message box (the waiting program's,
// always on top) is taken away first, so the box's buttons can be reached. An act running for a
// message on another thread finishes before its BeforeMessages is gone.
class BeforeMessages {
 public:
  explicit BeforeMessages(std::function<void()> act);
  ~BeforeMessages();
  BeforeMessages(const BeforeMessages&) = delete;
  BeforeMessages& operator=(const BeforeMessages&) = delete;

 private:
  int key_;
};

// Records every message shown while it lives and answers with a preset result. Its end puts the
// handler it replaced back. A recorder that ends while a handler installed after it is in place
// leaves that one be, and its own handler, which that one may put back, passes messages on to the
// handler it had replaced: no handler ever reaches a recorder that has ended.
class MessageRecorder {
 public:
  explicit MessageRecorder(MessageResult answer = MessageResult::Ok);
  ~MessageRecorder();
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  std::vector<Message> Messages() const;
  size_t Count() const;
  void Clear();
  void SetAnswer(MessageResult answer);

 private:
  struct Record;
  std::shared_ptr<Record> record_;
  MessageHandler previous_;
};

}  // namespace koval::ui
