/*
 * Routes messages to one process-wide handler, with a list of acts that run ahead of it and a
 * fallback to standard error. ShowMessage copies the handler, runs the acts, then calls the copy
 * or picks a default answer. The handler and the acts have separate mutexes, so changing one does
 * not wait for the other. A recorder is a handler that holds its record weakly, so copies of it
 * left elsewhere can outlive the recorder and forward to the handler it replaced.
 */
#include "platform/ui/MessageHook.h"

#include <cstdio>
#include <map>

namespace koval::ui {
namespace {

// A function-local static is built on first use, so a message shown during another file's static
// initialization still finds it ready.
std::mutex& HandlerMutex() {
  static std::mutex mutex;
  return mutex;
}

MessageHandler& CurrentHandler() {
  static MessageHandler handler;
  return handler;
}

struct BeforeList {
  // Held while the acts run, so an act's owner that goes meanwhile (on another thread) waits for
  // it to finish; recursive, as an act may show a message of its own.
  std::recursive_mutex mutex;
  // Counts up and is not taken back when an act is dropped, so a key still found in the map means
  // the same act. The map's key order is thus the order of registration.
  int nextKey = 0;
  std::map<int, std::function<void()>> acts;
};

BeforeList& Befores() {
  static BeforeList list;
  return list;
}

void RunBefores() {
  std::lock_guard lock(Befores().mutex);
  // A copy: an act may register or drop one of its own.
  std::vector<std::pair<int, std::function<void()>>> acts(Befores().acts.begin(),
                                                          Befores().acts.end());
  // The key is looked up again before each call: an act dropped by an earlier one in this pass is
  // skipped, and one added during the pass waits for the next message.
  for (const auto& [key, act] : acts)
    if (Befores().acts.contains(key)) act();
}

MessageResult DefaultAnswer(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel:
      return MessageResult::No;
    case MessageButtons::OkCancel:
      return MessageResult::Cancel;
    case MessageButtons::Ok:
      break;
  }
  return MessageResult::Ok;
}

}  // namespace

MessageHandler SetMessageHandler(MessageHandler handler) {
  std::lock_guard lock(HandlerMutex());
  MessageHandler previous = std::move(CurrentHandler());
  CurrentHandler() = std::move(handler);
  return previous;
}

MessageResult ShowMessage(const std::string& caption, const std::string& text, MessageIcon icon,
                          MessageButtons buttons) {
  // Copied out under the lock and called without it: the handler may itself show a message or
  // install another handler, and this mutex is not recursive.
  MessageHandler handler;
  {
    std::lock_guard lock(HandlerMutex());
    handler = CurrentHandler();
  }
  Message message{caption, text, icon, buttons};
  // The handler is already chosen here, so an act that installs another one affects the next
  // message, not this one.
  RunBefores();
  if (handler) return handler(message);
  std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
  // Nobody can answer a question here: take the cautious choice.
  return DefaultAnswer(buttons);
}

BeforeMessages::BeforeMessages(std::function<void()> act) {
  std::lock_guard lock(Befores().mutex);
  key_ = Befores().nextKey++;
  Befores().acts.emplace(key_, std::move(act));
}

BeforeMessages::~BeforeMessages() {
  std::lock_guard lock(Befores().mutex);
  Befores().acts.erase(key_);
}

struct MessageRecorder::Record {
  mutable std::mutex mutex;
  std::vector<Message> messages;
  MessageResult answer = MessageResult::Ok;
};

namespace {

// A recorder's handler: it records while the recorder lives and passes messages on after, to the
// handler the recorder replaced.
struct RecordingHandler {
  std::weak_ptr<const void> recorder;
  std::function<MessageResult(const Message&)> record;
  // A shared slot, because the replaced handler is known only once SetMessageHandler has returned,
  // when this object has already been copied into the installed function. Every copy sees the slot
  // filled.
  std::shared_ptr<MessageHandler> replaced;

  MessageResult operator()(const Message& message) const {
    if (!recorder.expired()) return record(message);
    if (*replaced) return (*replaced)(message);
    return DefaultAnswer(message.buttons);
  }
};

}  // namespace

MessageRecorder::MessageRecorder(MessageResult answer) : record_(std::make_shared<Record>()) {
  record_->answer = answer;
  auto replaced = std::make_shared<MessageHandler>();
  previous_ = SetMessageHandler(
      RecordingHandler{record_,
                       [record = std::weak_ptr<Record>(record_)](const Message& message) {
                         // The shared pointer keeps the record alive until the answer is returned,
                         // even if the recorder ends meanwhile on another thread.
                         const std::shared_ptr<Record> live = record.lock();
                         if (!live) return MessageResult::Ok;
                         std::lock_guard lock(live->mutex);
                         live->messages.push_back(message);
                         return live->answer;
                       },
                       replaced});
  *replaced = previous_;
}

MessageRecorder::~MessageRecorder() {
  std::lock_guard lock(HandlerMutex());
  // target() gives null when another kind of handler is installed. Comparing the records then
  // tells this recorder's handler from that of a nested recorder.
  const auto* current = CurrentHandler().target<RecordingHandler>();
  if (current && current->recorder.lock() == record_) CurrentHandler() = std::move(previous_);
}

std::vector<Message> MessageRecorder::Messages() const {
  std::lock_guard lock(record_->mutex);
  return record_->messages;
}

size_t MessageRecorder::Count() const {
  std::lock_guard lock(record_->mutex);
  return record_->messages.size();
}

void MessageRecorder::Clear() {
  std::lock_guard lock(record_->mutex);
  record_->messages.clear();
}

void MessageRecorder::SetAnswer(MessageResult answer) {
  std::lock_guard lock(record_->mutex);
  record_->answer = answer;
}

}  // namespace koval::ui
