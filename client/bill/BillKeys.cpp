#include "client/bill/BillKeys.h"

namespace koval::client {

BillKey BillKeyOf(int key) {
  switch (key) {
    case Qt::Key_Up:
      return BillKey::Up;
    case Qt::Key_Down:
      return BillKey::Down;
    case Qt::Key_Left:
      return BillKey::Left;
    case Qt::Key_Right:
      return BillKey::Right;
    case Qt::Key_Home:
      return BillKey::Home;
    case Qt::Key_End:
      return BillKey::End;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return BillKey::Enter;
    default:
      return BillKey::Other;
  }
}

BillKey BillKeyOf(EditorEvent event) {
  switch (event) {
    case EditorEvent::Up:
      return BillKey::Up;
    case EditorEvent::Down:
      return BillKey::Down;
    case EditorEvent::Left:
      return BillKey::Left;
    case EditorEvent::Right:
      return BillKey::Right;
    case EditorEvent::Home:
      return BillKey::Home;
    case EditorEvent::End:
      return BillKey::End;
    case EditorEvent::Enter:
      return BillKey::Enter;
    default:
      return BillKey::Other;
  }
}

}  // namespace koval::client
