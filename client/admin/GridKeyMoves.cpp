/*
 * Computes where a navigation key takes the current cell, without touching a grid. Qt keys and
 * editor events are first reduced to a NavKey; a step function then returns a CellStep, which says
 * whether to move, where to, and what to do next. Two grids share one routine for cells under an
 * editor, and the log grid has its own.
 */
#include "client/admin/GridKeyMoves.h"

#include <Qt>
#include <optional>

namespace koval::client {
namespace {

using Then = CellStep::Then;

CellStep MoveTo(int row, int col, Then then = Then::Nothing) {
  return {true, row, col, then};
}

// Row and column are only fillers here; a caller must look at `moves` before using them.
CellStep Stay(Then then) {
  return {false, 0, 0, then};
}

// A grid with an editor over its cell: columns firstCol to cols − 1; Enter in the last cell does
// `lastEnter`. Home goes to column 1 whatever the first column is.
CellStep EditorGridStep(NavKey key, int row, int col, int rows, int cols, int firstCol,
                        Then lastEnter) {
  // Row 0 is no data row, so the last row is rows − 1 while the first is 1.
  const int lastRow = rows - 1, lastCol = cols - 1;
  switch (key) {
    case NavKey::Enter:
      if (col < lastCol) return MoveTo(row, col + 1, Then::ShowEditor);
      // With 4 rows, 5 columns and firstCol 1, Enter at (2, 4) goes to (3, 1), and at (3, 4) it
      // does `lastEnter`.
      if (row < lastRow) return MoveTo(row + 1, firstCol, Then::ShowEditor);
      return Stay(lastEnter);
    case NavKey::Right:
      if (col < lastCol) return MoveTo(row, col + 1);
      if (row < lastRow) return MoveTo(row + 1, firstCol);
      // Unlike Enter, Right adds no line at the last cell; it only asks for the editor again.
      return Stay(Then::ShowEditor);
    case NavKey::Left:
      if (col != firstCol) return MoveTo(row, col - 1);
      if (row == 1) return Stay(Then::ShowEditor);
      // Left from the first column wraps to the end of the row above; row 1 was ruled out just
      // before.
      return MoveTo(row - 1, lastCol);
    case NavKey::Up:
      return row == 1 ? Stay(Then::ShowEditor) : MoveTo(row - 1, col);
    case NavKey::Down:
      return row == lastRow ? Stay(Then::ShowEditor) : MoveTo(row + 1, col);
    case NavKey::Home:
      return MoveTo(row, 1, Then::ShowEditor);
    case NavKey::End:
      return MoveTo(row, lastCol, Then::ShowEditor);
    case NavKey::Other:
      break;
  }
  return Stay(Then::Nothing);
}

}  // namespace

NavKey NavKeyOf(EditorEvent event) {
  switch (event) {
    case EditorEvent::Enter:
      return NavKey::Enter;
    case EditorEvent::Right:
      return NavKey::Right;
    case EditorEvent::Left:
      return NavKey::Left;
    case EditorEvent::Up:
      return NavKey::Up;
    case EditorEvent::Down:
      return NavKey::Down;
    case EditorEvent::Home:
      return NavKey::Home;
    case EditorEvent::End:
      return NavKey::End;
    default:
      // Other makes each step function stay put and ask for nothing.
      return NavKey::Other;
  }
}

NavKey NavKeyOf(int qtKey) {
  // Goes through the editor's own key mapping, so a key means the same whether it comes from the
  // grid or the editor.
  const std::optional<EditorEvent> event = KeyEventOf(qtKey, {}, 0, 0, 0);
  return event ? NavKeyOf(*event) : NavKey::Other;
}

CellStep OperatorGridStep(NavKey key, int row, int col, int rows, int cols) {
  return EditorGridStep(key, row, col, rows, cols, 1, Then::AddRow);
}

CellStep EditGridStep(NavKey key, int row, int col, int rows, int cols, bool enterAddsLine) {
  return EditorGridStep(key, row, col, rows, cols, 0, enterAddsLine ? Then::AddRow : Then::Nothing);
}

CellStep LogGridStep(NavKey key, int row, int col, int rows, int cols, int firstRow, int firstCol) {
  const int lastRow = rows - 1, lastCol = cols - 1;
  switch (key) {
    case NavKey::Enter:
    case NavKey::Right:
      if (col < lastCol) return MoveTo(row, col + 1);
      if (row < lastRow) return MoveTo(row + 1, firstCol);
      return Stay(Then::Nothing);
    case NavKey::Left:
      if (col > firstCol) return MoveTo(row, col - 1);
      // With firstRow 1, firstCol 0 and 5 columns, Left at (3, 0) goes to (2, 4), while at (1, 0)
      // it stays.
      if (row > firstRow) return MoveTo(row - 1, lastCol);
      return Stay(Then::Nothing);
    case NavKey::Up:
      return row > firstRow ? MoveTo(row - 1, col) : Stay(Then::Nothing);
    case NavKey::Down:
      return row < lastRow ? MoveTo(row + 1, col) : Stay(Then::Nothing);
    case NavKey::Home:
      return MoveTo(row, firstCol);
    case NavKey::End:
      return MoveTo(row, lastCol);
    case NavKey::Other:
      break;
  }
  return Stay(Then::Nothing);
}

}  // namespace koval::client
