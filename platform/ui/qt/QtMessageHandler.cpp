/*
 * Shows each message passed to the installed handler as a modal QMessageBox and returns the
 * operator's answer. Three mappings carry it across: icon and buttons on the way in, the pressed
 * button on the way out.
 */
#include "platform/ui/qt/QtMessageHandler.h"

#include <QApplication>
#include <QMessageBox>

#include "platform/ui/MessageHook.h"

namespace koval::ui {
namespace {

QMessageBox::Icon IconOf(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information:
      return QMessageBox::Information;
    case MessageIcon::Warning:
      return QMessageBox::Warning;
    case MessageIcon::Error:
      return QMessageBox::Critical;
    case MessageIcon::Question:
      return QMessageBox::Question;
    case MessageIcon::None:
      break;
  }
  // None lands here, and so does a value outside the enum.
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ButtonsOf(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::OkCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::Ok:
      break;
  }
  // A plain Ok box is also the fallback, so a box never comes up without a button.
  return QMessageBox::Ok;
}

MessageResult ResultOf(int button) {
  switch (button) {
    case QMessageBox::Cancel:
      return MessageResult::Cancel;
    case QMessageBox::Yes:
      return MessageResult::Yes;
    case QMessageBox::No:
      return MessageResult::No;
    default:
      // Ok, and whatever else exec returns, counts as Ok.
      return MessageResult::Ok;
  }
}

}  // namespace

void InstallQtMessageHandler() {
  SetMessageHandler([](const Message& message) {
    // With no active window the parent is null and the box stands on its own.
    QMessageBox box(IconOf(message.icon), QString::fromStdString(message.caption),
                    QString::fromStdString(message.text), ButtonsOf(message.buttons),
                    QApplication::activeWindow());
    // exec blocks until the box is closed, so the caller gets its answer directly.
    return ResultOf(box.exec());
  });
}

}  // namespace koval::ui
