#include "platform/ui/MessageHook.h"

#include <cstdio>
#include <map>

namespace koval::ui {
namespace {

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
  MessageHandler handler;
  {
    std::lock_guard lock(HandlerMutex());
    handler = CurrentHandler();
  }
  Message message{caption, text, icon, buttons};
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

MessageRecorder::MessageRecorder(MessageResult answer) : answer_(answer) {
  previous_ = SetMessageHandler([this](const Message& message) {
    std::lock_guard lock(mutex_);
    messages_.push_back(message);
    return answer_;
  });
}

MessageRecorder::~MessageRecorder() {
  SetMessageHandler(std::move(previous_));
}

std::vector<Message> MessageRecorder::Messages() const {
  std::lock_guard lock(mutex_);
  return messages_;
}

size_t MessageRecorder::Count() const {
  std::lock_guard lock(mutex_);
  return messages_.size();
}

void MessageRecorder::Clear() {
  std::lock_guard lock(mutex_);
  messages_.clear();
}

void MessageRecorder::SetAnswer(MessageResult answer) {
  std::lock_guard lock(mutex_);
  answer_ = answer;
}

}  // namespace koval::ui
