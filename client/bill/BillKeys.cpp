/*
 * Maps Qt keys and editor events to the grid's movement keys; a Qt key is turned into an editor
 * event first, so both share one table.
 */
#include "client/bill/BillKeys.h"

namespace koval::client {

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

BillKey BillKeyOf(int qtKey) {
  const std::optional<EditorEvent> event = KeyEventOf(qtKey, {}, 0, 0, 0);
  // A key that yields no editor event becomes Other, as do events the table does not list.
  return event ? BillKeyOf(*event) : BillKey::Other;
}

}  // namespace koval::client
