#pragma once
// Message boxes as a person meets them, for the view tests: the program's own boxes are shown
// (the handler every program installs at start-up) and each one is read and answered by a click
// on one of its buttons, a box that another came over once that one is gone. A box with one button
// is answered with it (a queued answer waits for the next question, unless it names that button);
// a question needs the answer queued beforehand, and one that comes unasked fails the test (it is
// then closed with its escape button, as Esc would). The window the box came over then gets the
// focus back (GiveFocusBackTo).
//
//   test::MessageBoxes boxes;
//   boxes.Answer(QMessageBox::Yes);          // "真的保存这张单据吗?"
//   test::Click(test::Button(window, "保存"));
//   EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"真的保存这张单据吗?", "保存成功!"}));
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/MessageHook.h"

namespace koval::test {

class MessageBoxes : public QObject {
 public:
  struct Box {
    std::string caption;
    std::string text;
    std::vector<std::string> buttons;  // as shown, left to right
    QMessageBox::Icon icon = QMessageBox::NoIcon;
  };

  MessageBoxes();
  ~MessageBoxes() override;
  MessageBoxes(const MessageBoxes&) = delete;
  MessageBoxes& operator=(const MessageBoxes&) = delete;

  // The button the next box that asks is answered with.
  void Answer(QMessageBox::StandardButton button);
  // Runs while each box is up, after it was read and before it is answered: what else happens on
  // the desktop meanwhile (another window repaints, a program ends).
  void WhileShown(std::function<void(const Box&)> act) { whileShown_ = std::move(act); }
  // Whether the window behind a box answered gets the keys back, as a window manager gives them
  // (the default), or not, as a desktop without one leaves it: the window takes them only when it
  // is clicked.
  void GiveFocusBack(bool given) { giveFocusBack_ = given; }
  std::vector<Box> Boxes() const { return boxes_; }
  std::vector<std::string> Texts() const;
  // "<icon>: <text>" for each box, the icon read as a person sees it (信息, 警告, 错误, 询问).
  std::vector<std::string> TextsWithIcons() const;
  void Clear() { boxes_.clear(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void AnswerOnTop(QPointer<QMessageBox> shown, QPointer<QWidget> owner, const std::string& text,
                   QDeadlineTimer until);
  void AnswerBox(QMessageBox* box);

  std::deque<QMessageBox::StandardButton> answers_;
  // The window the operator works in, which gets the focus back when a box is answered.
  std::vector<Box> boxes_;
  std::function<void(const Box&)> whileShown_;
  bool giveFocusBack_ = true;
  ui::MessageHandler previous_;
};

}  // namespace koval::test
