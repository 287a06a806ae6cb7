/*
 * Works out where a key takes the current cell, from the position and grid size alone. Right and
 * Left wrap between rows; Enter moves like Right except on the last cell, where it answers Past.
 */
#include "client/master/CellEditor.h"

namespace koval::client::master {

KeyMove MoveOf(MasterKey key, int row, int col, int rows, int cols) {
  const bool lastCol = col >= cols - 1;
  const bool lastRow = row >= rows - 1;
  // Its row and col stay 0, so callers must look at the kind first.
  const KeyMove here{};
  auto to = [](int r, int c) { return KeyMove{KeyMove::Kind::To, r, c}; };
  switch (key) {
    case MasterKey::Enter:
      if (!lastCol) return to(row, col + 1);
      if (!lastRow) return to(row + 1, 1);
      return KeyMove{.kind = KeyMove::Kind::Past};
    case MasterKey::Right:
      if (!lastCol) return to(row, col + 1);
      return lastRow ? here : to(row + 1, 1);
    case MasterKey::Left:
      if (col > 1) return to(row, col - 1);
      // With 4 columns, Left from row 3, column 1 goes to row 2, column 3.
      return row <= 1 ? here : to(row - 1, cols - 1);
    case MasterKey::Up:
      return row <= 1 ? here : to(row - 1, col);
    case MasterKey::Down:
      return lastRow ? here : to(row + 1, col);
    case MasterKey::Home:
      return to(row, 1);
    case MasterKey::End:
      return to(row, cols - 1);
  }
  return here;
}

}  // namespace koval::client::master
