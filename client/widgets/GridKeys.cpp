/*
 * Computes where a key takes the current cell, without touching any grid: the caller gets a
 * CellStep and carries it out. The operator and edit grids share EditorGridStep and differ in
 * their first column and in what Enter does in the last cell, while the log grid has rules of its
 * own without an editor.
 */
#include "client/widgets/GridKeys.h"

namespace koval::client {
namespace {

using Then = CellStep::Then;

CellStep MoveTo(int row, int col, Then then = Then::Nothing) {
  return {true, row, col, then};
}

// The 0, 0 is no target; with `moves` false only `then` counts.
CellStep Stay(Then then) {
  return {false, 0, 0, then};
}

// A grid with an editor over its cell: columns firstCol to cols − 1; Enter in the last cell does
// `lastEnter`. Home goes to column 1 whatever the first column is.
CellStep EditorGridStep(GridKey key, int row, int col, int rows, int cols, int firstCol,
                        Then lastEnter) {
  const int lastRow = rows - 1, lastCol = cols - 1;
  switch (key) {
    case GridKey::Enter:
      if (col < lastCol) return MoveTo(row, col + 1, Then::ShowEditor);
      // With 4 rows, 3 columns and firstCol 1, Enter in row 2, column 2 goes to row 3, column 1;
      // in row 3, column 2 it falls through to lastEnter.
      if (row < lastRow) return MoveTo(row + 1, firstCol, Then::ShowEditor);
      return Stay(lastEnter);
    case GridKey::Right:
      if (col < lastCol) return MoveTo(row, col + 1);
      if (row < lastRow) return MoveTo(row + 1, firstCol);
      // Where an arrow has nowhere to go, the editor is reopened over the same cell.
      return Stay(Then::ShowEditor);
    case GridKey::Left:
      if (col > firstCol) return MoveTo(row, col - 1);
      // Row 0 is not a data row, so Left and Up stop at row 1.
      if (row <= 1) return Stay(Then::ShowEditor);
      return MoveTo(row - 1, lastCol);
    case GridKey::Up:
      return row <= 1 ? Stay(Then::ShowEditor) : MoveTo(row - 1, col);
    case GridKey::Down:
      return row >= lastRow ? Stay(Then::ShowEditor) : MoveTo(row + 1, col);
    case GridKey::Home:
      return MoveTo(row, 1, Then::ShowEditor);
    case GridKey::End:
      return MoveTo(row, lastCol, Then::ShowEditor);
    case GridKey::Other:
      break;
  }
  return Stay(Then::Nothing);
}

}  // namespace

CellStep OperatorGridStep(GridKey key, int row, int col, int rows, int cols) {
  return EditorGridStep(key, row, col, rows, cols, 1, Then::AddRow);
}

CellStep EditGridStep(GridKey key, int row, int col, int rows, int cols, bool enterAddsLine) {
  return EditorGridStep(key, row, col, rows, cols, 0, enterAddsLine ? Then::AddRow : Then::Nothing);
}

CellStep LogGridStep(GridKey key, int row, int col, int rows, int cols, int firstRow,
                     int firstCol) {
  // In a grid without data rows lastRow is firstRow - 1, so from firstRow neither Down nor Up
  // moves.
  const int lastRow = rows - 1, lastCol = cols - 1;
  switch (key) {
    case GridKey::Enter:
    case GridKey::Right:
      if (col < lastCol) return MoveTo(row, col + 1);
      if (row < lastRow) return MoveTo(row + 1, firstCol);
      return Stay(Then::Nothing);
    case GridKey::Left:
      if (col > firstCol) return MoveTo(row, col - 1);
      if (row > firstRow) return MoveTo(row - 1, lastCol);
      return Stay(Then::Nothing);
    case GridKey::Up:
      return row > firstRow ? MoveTo(row - 1, col) : Stay(Then::Nothing);
    case GridKey::Down:
      return row < lastRow ? MoveTo(row + 1, col) : Stay(Then::Nothing);
    case GridKey::Home:
      // Home and End report a move even when the cell is already there.
      return MoveTo(row, firstCol);
    case GridKey::End:
      return MoveTo(row, lastCol);
    case GridKey::Other:
      break;
  }
  return Stay(Then::Nothing);
}

}  // namespace koval::client
