/*
 * Sends messages through the message hook with the Qt handler installed, and checks that caption,
 * text and icon reach a message box and that the clicked button comes back as the result.
 */
#include "platform/ui/qt/QtMessageHandler.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "platform/ui/MessageHook.h"

namespace koval::ui {
namespace {

// Answers the next message box that opens by clicking its button `which`, and notes what it saw.
struct BoxAnswer {
  QString caption, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  void Arm(QMessageBox::StandardButton which) {
    // ShowMessage does not return until its box closes, so the click is queued beforehand and runs
    // from the box's own event loop. Arm is therefore called before each ShowMessage, on an object
    // that outlives it.
    QTimer::singleShot(0, [this, which] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      caption = box->windowTitle();
      text = box->text();
      icon = box->icon();
      box->button(which)->click();
    });
  }
};

TEST(QtMessageHandler, ServerMessagesBecomeMessageBoxes) {
  InstallQtMessageHandler();
  BoxAnswer seen;
  seen.Arm(QMessageBox::Ok);
  EXPECT_EQ(ShowMessage("提示", "保存成功!", MessageIcon::Error), MessageResult::Ok);
  EXPECT_EQ(seen.caption, "提示");
  EXPECT_EQ(seen.text, "保存成功!");
  EXPECT_EQ(seen.icon, QMessageBox::Critical);

  seen.Arm(QMessageBox::No);
  EXPECT_EQ(ShowMessage("提示", "是否保存?", MessageIcon::Question, MessageButtons::YesNo),
            MessageResult::No);
  SetMessageHandler(nullptr);
}

}  // namespace
}  // namespace koval::ui
