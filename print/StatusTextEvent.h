#pragma once
// The hint request Pressroom's dialogs send the print dialog: the id of the control under the
// mouse pointer, whose hint the print dialog shows in its status line.
#include <QEvent>

namespace koval::pressroom {

class StatusTextEvent : public QEvent {
 public:
  static constexpr QEvent::Type kType = static_cast<QEvent::Type>(QEvent::User + 1234);

  explicit StatusTextEvent(int controlId) : QEvent(kType), controlId_(controlId) {}
  int controlId() const { return controlId_; }

 private:
  int controlId_;
};

}  // namespace koval::pressroom
