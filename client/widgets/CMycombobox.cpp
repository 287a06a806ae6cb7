/*
 * Splits key presses between the combo box and its parent: Forwards decides from the key and the
 * list's state, and ForwardKeyToParent delivers.
 */
#include "client/widgets/CMycombobox.h"

#include <QAbstractItemView>
#include <QKeyEvent>

#include "client/widgets/CMyedit.h"

namespace koval::client {

CMycombobox::CMycombobox(QWidget* parent) : QComboBox(parent) {}

bool CMycombobox::Forwards(int key, bool listOpen) {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return true;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
      return !listOpen;
    default:
      return false;
  }
}

void CMycombobox::keyPressEvent(QKeyEvent* event) {
  const bool listOpen = view() && view()->isVisible();
  if (Forwards(event->key(), listOpen)) {
    ForwardKeyToParent(*this, event->key());
    // Accepted, so that Qt does not pass the original key on to the parent as well.
    event->accept();
    return;
  }
  QComboBox::keyPressEvent(event);
}

}  // namespace koval::client
