#pragma once
// The requests Pressroom's windows send each other besides the hint request (StatusTextEvent.h):
// the setup access dialog's chosen button, which the print dialog carries out; a navigation
// button to disable; and the printing dialog's cancel, which stops a print run.
#include <QEvent>

class QDialog;

namespace koval::pressroom {

class SetupAccessEvent : public QEvent {
 public:
  static constexpr QEvent::Type kType = static_cast<QEvent::Type>(QEvent::User + 1987);

  SetupAccessEvent(int buttonId, QDialog* sender)
      : QEvent(kType), buttonId_(buttonId), sender_(sender) {}
  int buttonId() const { return buttonId_; }
  QDialog* sender() const { return sender_; }

 private:
  int buttonId_;
  QDialog* sender_;
};

class DisableNavEvent : public QEvent {
 public:
  static constexpr QEvent::Type kType = static_cast<QEvent::Type>(QEvent::User + 1993);

  explicit DisableNavEvent(int buttonId) : QEvent(kType), buttonId_(buttonId) {}
  int buttonId() const { return buttonId_; }

 private:
  int buttonId_;
};

class CancelPrintEvent : public QEvent {
 public:
  static constexpr QEvent::Type kType = static_cast<QEvent::Type>(QEvent::User + 5678);

  CancelPrintEvent() : QEvent(kType) {}
};

}  // namespace koval::pressroom
