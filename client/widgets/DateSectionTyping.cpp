/*
 * Watches a date field and its inner line edit for a click followed by a digit. A press in the
 * text sets clicked_, and the next key that reaches the field uses it up; if that key is a digit
 * and nothing is selected, the section at the caret is selected before the field handles the key.
 */
#include "client/widgets/DateSectionTyping.h"

#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>

namespace koval::client {

DateSectionTyping::DateSectionTyping(QDateTimeEdit& field)
    : QObject(&field), field_(field), text_(field.findChild<QLineEdit*>()) {
  field_.installEventFilter(this);
  if (text_) text_->installEventFilter(this);
}

bool DateSectionTyping::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
      if (watched == text_) clicked_ = true;
      break;
    case QEvent::FocusOut:
      if (watched == &field_) clicked_ = false;
      break;
    case QEvent::KeyPress:
      // The field has the keyboard and hands keys on to its text.
      if (watched == &field_ && clicked_) {
        // Cleared for any key, so a digit typed after an arrow key is left to the field's normal
        // handling.
        clicked_ = false;
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        if (typed.size() == 1 && typed[0].isDigit() && text_ && !text_->hasSelectedText())
          SelectSectionAtCaret();
      }
      break;
    default:
      break;
  }
  // The base filter returns false, so the digit still reaches the field and finds the section
  // selected.
  return QObject::eventFilter(watched, event);
}

void DateSectionTyping::SelectSectionAtCaret() {
  // The sections are the runs of digits of the text ("2026-12-01"); the caret stands in the one
  // it touches.
  const QString text = text_->text();
  const int caret = text_->cursorPosition();
  int section = -1;
  // Runs one step past the end so that a caret behind the last digit counts. In "2026-12-01"
  // carets 5 to 7 all give run 1, the month.
  for (int i = 0, run = -1; i <= text.size(); ++i) {
    const bool digit = i < text.size() && text[i].isDigit();
    if (digit && (i == 0 || !text[i - 1].isDigit())) ++run;
    if (run >= 0 && (digit || (i > 0 && text[i - 1].isDigit())) && i == caret) {
      section = run;
      break;
    }
  }
  if (section < 0 || section >= field_.sectionCount()) return;
  field_.setCurrentSectionIndex(section);
  field_.setSelectedSection(field_.sectionAt(section));
}

}  // namespace koval::client
