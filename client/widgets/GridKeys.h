#pragma once
// The keys that step between the cells of a grid (pressed in the grid, or handed on by the
// in-place editor after its commit), and where they take the current cell of the grids that
// step alike. A grid with an editor over its cell may only reopen it or add a line at the end;
// the log grid just walks its cells.
namespace koval::client {

enum class GridKey { Enter, Right, Left, Up, Down, Home, End, Other };

struct CellStep {
  enum class Then { Nothing, ShowEditor, AddRow };
  bool moves = false;
  int row = 0;
  int col = 0;
  Then then = Then::Nothing;
};

// A grid with an editor over its cell whose data rows run from 1 to rows − 1 and its edited
// columns from 1 to cols − 1 (the operators grid, the code-table and product grids): Enter in
// the last cell adds a row.
CellStep OperatorGridStep(GridKey key, int row, int col, int rows, int cols);

// The finance windows' grids (voucher template, turn-to-cashier, cost to voucher), whose in-place
// editor hands Enter and the arrows on after its commit: data rows 1 to rows − 1, columns 0 to
// cols − 1; Enter in the last cell adds a line where `enterAddsLine`, else does nothing.
CellStep EditGridStep(GridKey key, int row, int col, int rows, int cols, bool enterAddsLine);

// The log grid: rows firstRow to rows − 1, columns firstCol to cols − 1; a step never leaves them.
CellStep LogGridStep(GridKey key, int row, int col, int rows, int cols, int firstRow, int firstCol);

}  // namespace koval::client
