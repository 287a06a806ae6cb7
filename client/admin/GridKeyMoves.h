#pragma once
// Where the keys move the current cell in the administration and finance grids. The operators
// grid and the finance grids keep an editor over the cell, so some keys only reopen it or add a
// line at the end; the log grid just walks its cells.
#include "client/widgets/InPlaceEditor.h"

namespace koval::client {

enum class NavKey { Enter, Right, Left, Up, Down, Home, End, Other };
NavKey NavKeyOf(int qtKey);
// The step of a key the in-place editor hands on after its commit.
NavKey NavKeyOf(EditorEvent event);

struct CellStep {
  enum class Then { Nothing, ShowEditor, AddRow };
  bool moves = false;
  int row = 0;
  int col = 0;
  Then then = Then::Nothing;
};

// The operators grid: data rows 1 to rows − 1, editable columns 1 to cols − 1.
CellStep OperatorGridStep(NavKey key, int row, int col, int rows, int cols);

// The finance windows' grids (voucher template, turn-to-cashier, cost to voucher), whose in-place
// editor hands Enter and the arrows on after its commit: data rows 1 to rows − 1, columns 0 to
// cols − 1; Enter in the last cell adds a line where `enterAddsLine`, else does nothing.
CellStep EditGridStep(NavKey key, int row, int col, int rows, int cols, bool enterAddsLine);

// The log grid: rows firstRow to rows − 1, columns firstCol to cols − 1; a step never leaves them.
CellStep LogGridStep(NavKey key, int row, int col, int rows, int cols, int firstRow, int firstCol);

}  // namespace koval::client
