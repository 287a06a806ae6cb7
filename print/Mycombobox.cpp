/*
 * Hands Enter and the arrow keys of a closed drop-down to its parent and leaves other keys to
 * QComboBox.
 */
#include "print/Mycombobox.h"

#include <QAbstractItemView>
#include <QKeyEvent>

#include "print/CMyedit.h"

namespace koval::pressroom {

Mycombobox::Mycombobox(QWidget* parent) : QComboBox(parent) {}

bool Mycombobox::Forwards(int key, bool listOpen) {
  if (listOpen) return false;
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
      return true;
    default:
      return false;
  }
}

void Mycombobox::keyPressEvent(QKeyEvent* event) {
  // An open list needs these keys itself to move and choose, so its visibility is asked at each
  // key press.
  if (Forwards(event->key(), view() && view()->isVisible())) {
    ForwardKeyToParent(*this, event->key());
    event->accept();
    return;
  }
  QComboBox::keyPressEvent(event);
  // Accepting the modifier after the base class has seen it keeps Qt from passing it on to the
  // parent.
  if (IsModifierKey(event->key())) event->accept();
}

}  // namespace koval::pressroom
