#pragma once
// The design platform's window messages as Qt events: a message is sent synchronously
// (QCoreApplication::sendEvent), so the sender goes on only after the receiver has shown its
// window or refilled its tree.
#include <QEvent>

class QObject;

namespace koval::designer {

class DesignMessageEvent : public QEvent {
 public:
  explicit DesignMessageEvent(int message) : QEvent(EventType()), message_(message) {}
  int message() const { return message_; }
  static QEvent::Type EventType();

 private:
  int message_;
};

// Sends the message to the window and returns once it was handled; nothing for no window.
void SendDesignMessage(QObject* target, int message);
// The message an event carries, or 0 for any other event.
int DesignMessageOf(const QEvent* event);

}  // namespace koval::designer
