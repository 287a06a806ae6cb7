/*
 * Decides for each key whether the cell's text or the parent window gets it. keyPressEvent reduces
 * caret and selection to a range, ActionOf maps key and range to an action, and ForwardKeyToParent
 * sends the key on.
 */
#include "client/widgets/CMyedit.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace koval::client {

CMyedit::CMyedit(QWidget* parent) : QLineEdit(parent) {}

CMyedit::KeyAction CMyedit::ActionOf(int key, int length, int start, int end) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Up:
    case Qt::Key_Down:
      return KeyAction::Forward;
    case Qt::Key_Home:
    case Qt::Key_End:
      // Forwarded only when the whole text is selected; an empty text meets this too, with 0 for
      // all three values.
      return start == 0 && end == length ? KeyAction::Forward : KeyAction::Default;
    case Qt::Key_Left:
      return start == 0 ? KeyAction::Forward : KeyAction::Default;
    case Qt::Key_Right:
      // With 5 characters, a caret at 5 forwards, a selection [2, 5) collapses, and [1, 3) stays
      // with the edit.
      if (end < length) return KeyAction::Default;
      return start == end ? KeyAction::Forward : KeyAction::CollapseToStart;
    default:
      return KeyAction::Default;
  }
}

void CMyedit::keyPressEvent(QKeyEvent* event) {
  // Without a selection both ends are the caret, since selectionStart would return -1.
  int start = cursorPosition(), end = start;
  if (hasSelectedText()) {
    start = selectionStart();
    end = start + static_cast<int>(selectedText().size());
  }
  switch (ActionOf(event->key(), static_cast<int>(text().size()), start, end)) {
    case KeyAction::Forward:
      ForwardKeyToParent(*this, event->key());
      event->accept();
      return;
    case KeyAction::CollapseToStart:
      deselect();
      setCursorPosition(0);
      event->accept();
      return;
    case KeyAction::Default:
      QLineEdit::keyPressEvent(event);
      return;
  }
}

void ForwardKeyToParent(QWidget& editor, int key) {
  QWidget* parent = editor.parentWidget();
  if (!parent) return;
  // Modifiers are dropped, so Shift+Enter reaches the parent as plain Enter.
  QKeyEvent forwarded(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(parent, &forwarded);
}

}  // namespace koval::client
