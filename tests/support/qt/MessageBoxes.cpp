#include "tests/support/qt/MessageBoxes.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "platform/ui/qt/QtMessageHandler.h"
#include "tests/support/MessageIcons.h"
#include "tests/support/qt/UserInput.h"

namespace koval::test {
namespace {

// As long as a slow desktop may take to close what another box or dialog put over a box.
constexpr int kOnTopWithin = 60000;

}  // namespace

MessageBoxes::MessageBoxes() {
  previous_ = ui::SetMessageHandler(nullptr);
  ui::InstallQtMessageHandler();
  qApp->installEventFilter(this);
}

MessageBoxes::~MessageBoxes() {
  qApp->removeEventFilter(this);
  ui::SetMessageHandler(previous_);
  EXPECT_TRUE(answers_.empty()) << answers_.size() << " answers were never asked for";
}

void MessageBoxes::Answer(QMessageBox::StandardButton button) {
  answers_.push_back(button);
}

std::vector<std::string> MessageBoxes::Texts() const {
  std::vector<std::string> texts;
  for (const Box& box : boxes_) texts.push_back(box.text);
  return texts;
}

std::vector<std::string> MessageBoxes::TextsWithIcons() const {
  std::vector<std::string> texts;
  for (const Box& box : boxes_) {
    ui::MessageIcon icon = ui::MessageIcon::None;
    switch (box.icon) {
      case QMessageBox::Information:
        icon = ui::MessageIcon::Information;
        break;
      case QMessageBox::Warning:
        icon = ui::MessageIcon::Warning;
        break;
      case QMessageBox::Critical:
        icon = ui::MessageIcon::Error;
        break;
      case QMessageBox::Question:
        icon = ui::MessageIcon::Question;
        break;
      case QMessageBox::NoIcon:
        break;
    }
    texts.push_back(IconWord(icon) + ": " + box.text);
  }
  return texts;
}

bool MessageBoxes::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show) {
    if (auto* box = qobject_cast<QMessageBox*>(watched)) {
      // Answered once the box's own loop runs, as a person reads it first. The window behind it
      // gets the focus back afterwards, as the desktop's window manager gives it.
      QPointer<QMessageBox> shown(box);
      QPointer<QWidget> owner(box->parentWidget() ? box->parentWidget()->window()
                                                  : QApplication::activeWindow());
      const std::string text = box->text().toStdString();
      QTimer::singleShot(0, this, [this, shown, owner, text] {
        AnswerOnTop(shown, owner, text, QDeadlineTimer(kOnTopWithin));
      });
    }
  }
  return QObject::eventFilter(watched, event);
}

void MessageBoxes::AnswerOnTop(QPointer<QMessageBox> shown, QPointer<QWidget> owner,
                               const std::string& text, QDeadlineTimer until) {
  if (!shown || !shown->isVisible()) {
    ADD_FAILURE() << "the box \"" << text << "\" closed before anyone read it";
    return;
  }
  // A box another one came over is answered once that one is gone, as a person clicks the top
  // one first.
  if (QWidget* top = QApplication::activeModalWidget(); top != shown) {
    if (!until.hasExpired()) {
      QTimer::singleShot(
          0, this, [this, shown, owner, text, until] { AnswerOnTop(shown, owner, text, until); });
      return;
    }
    // Nobody answers what stays over it: both are closed, so the test ends instead of hanging.
    ADD_FAILURE() << "the box \"" << text << "\" stayed under "
                  << (top ? top->metaObject()->className() : "nothing modal")
                  << ", which nobody closed";
    if (auto* dialog = qobject_cast<QDialog*>(top))
      dialog->reject();
    else if (top)
      top->close();
    shown->reject();
    return;
  }
  AnswerBox(shown);
  if (giveFocusBack_ && owner && owner != shown && !shown->isVisible()) GiveFocusBackTo(owner);
}

void MessageBoxes::AnswerBox(QMessageBox* box) {
  Box seen{box->windowTitle().toStdString(), box->text().toStdString(), {}, box->icon()};
  QList<QAbstractButton*> buttons = box->buttons();
  std::sort(buttons.begin(), buttons.end(), [](QAbstractButton* a, QAbstractButton* b) {
    return a->mapToGlobal(QPoint(0, 0)).x() < b->mapToGlobal(QPoint(0, 0)).x();
  });
  for (QAbstractButton* button : buttons) seen.buttons.push_back(button->text().toStdString());
  boxes_.push_back(seen);
  if (whileShown_) {
    QPointer<QMessageBox> shown(box);
    whileShown_(seen);
    if (!shown || !shown->isVisible()) return;
  }

  QAbstractButton* answer = nullptr;
  // A box that only tells something is answered with its one button, leaving the queued answers
  // to the questions.
  const bool queuedHere =
      !answers_.empty() && (buttons.size() > 1 || box->button(answers_.front()));
  if (queuedHere) {
    answer = box->button(answers_.front());
    answers_.pop_front();
    if (!answer) ADD_FAILURE() << "the box \"" << seen.text << "\" has not the button asked for";
  } else if (buttons.size() == 1) {
    answer = buttons.front();
  } else {
    ADD_FAILURE() << "the box \"" << seen.text << "\" asks a question nobody answered";
  }
  if (!answer) answer = box->escapeButton() ? box->escapeButton() : buttons.value(0);
  QPointer<QMessageBox> shown(box);
  Click(answer);
  if (shown && shown->isVisible()) {
    ADD_FAILURE() << "the box \"" << seen.text << "\" stayed open after its button was clicked";
    shown->reject();
  }
}

}  // namespace koval::test
