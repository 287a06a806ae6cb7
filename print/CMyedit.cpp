/*
 * Sorts each key press by where the cursor or selection stands, then forwards it, collapses the
 * selection or leaves it to QLineEdit. ActionOf decides from plain numbers and touches no widget;
 * keyPressEvent carries the decision out.
 */
#include "print/CMyedit.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace koval::pressroom {

CMyedit::CMyedit(QWidget* parent) : QLineEdit(parent) {}

CMyedit::KeyAction CMyedit::ActionOf(int key, int length, int start, int end) {
  // Empty text counts as whole (0, 0, 0), so Home and End leave an empty cell.
  const bool whole = start == 0 && end == length;
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Up:
    case Qt::Key_Down:
      return KeyAction::Forward;
    case Qt::Key_Home:
    case Qt::Key_End:
      return whole ? KeyAction::Forward : KeyAction::Default;
    case Qt::Key_Left:
      return start == 0 ? KeyAction::Forward : KeyAction::Default;
    case Qt::Key_Right:
      if (end != length) return KeyAction::Default;
      // With 4 characters, a cursor at 4 forwards Right, while a selection from 1 to 4 collapses
      // to position 0.
      return start == end ? KeyAction::Forward : KeyAction::CollapseToStart;
    default:
      return KeyAction::Default;
  }
}

void CMyedit::keyPressEvent(QKeyEvent* event) {
  // Without a selection QLineEdit reports -1, so the cursor serves as both ends.
  const int start = hasSelectedText() ? selectionStart() : cursorPosition();
  const int end = hasSelectedText() ? selectionEnd() : start;
  switch (ActionOf(event->key(), static_cast<int>(text().size()), start, end)) {
    case KeyAction::Forward:
      // Taken here, Enter never reaches the dialog's default button.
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
      // An event left ignored would travel on to the parent.
      if (IsModifierKey(event->key())) event->accept();
      return;
  }
}

bool IsModifierKey(int key) {
  switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
      return true;
    default:
      return false;
  }
}

void ForwardKeyToParent(QWidget& editor, int key) {
  QWidget* parent = editor.parentWidget();
  if (!parent) return;
  // Modifiers are dropped: Shift+Up arrives as plain Up.
  QKeyEvent forwarded(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(parent, &forwarded);
}

}  // namespace koval::pressroom
