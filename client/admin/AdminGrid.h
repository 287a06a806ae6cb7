#pragma once
// What the grids of the administration windows share: columns laid out from widths in twips, a
// heading row, rows 300 twips high, the "★" marker of the current row in column 0, rows leaving
// the list, and the box that chooses an export file.
#include <initializer_list>
#include <optional>
#include <string>

#include "platform/ui/qt/FlexGrid.h"

class QWidget;

namespace koval::client {

// Pixels of a width or height given in twips (1440 an inch, 96 pixels an inch).
constexpr int Twips(int twips) {
  return twips / 15;
}

struct GridColumn {
  const char* heading;
  int widthTwips;
  ui::FlexGrid::Align align = ui::FlexGrid::Align::Center;
};

// The heading row only, with the columns' headings, widths and alignments. From then on the grid
// shares out the room its columns leave, as it changes size too (FitColumns).
void SetUpGrid(ui::FlexGrid& grid, std::initializer_list<GridColumn> columns);
// The column that gives up room when the texts need more than the grid has (a log's action
// texts): it narrows, no further than its laid-out width, so the others show whole beside it,
// and a text too long for it wraps onto the lines its row is made high enough for.
void SetYieldingColumn(ui::FlexGrid& grid, int col);
// Every row 300 twips high.
void SetRowHeights(ui::FlexGrid& grid);
// The rows just filled shown: 300 twips high, every column as wide as its texts need (a backup's
// path, a subject's name is never cut).
void ShowFilledRows(ui::FlexGrid& grid);
// Every column as wide as its texts need, never narrower than it was laid out, and the room the
// columns leave of the grid shared out among them (the column rule of every grid, ColumnFit.h).
void FitColumns(ui::FlexGrid& grid);
// " " in column 0 of every row, then "★" in the given row unless it is the heading.
void MoveMarker(ui::FlexGrid& grid, int row);

// The row a list selects after `row` of `dataRows` data rows left it: the same, or the one above
// when it was the last.
int RowAfterRemoval(int row, int dataRows);
// Takes a data row out: the grid is cut back to its heading when it was the only one.
void RemoveGridRow(ui::FlexGrid& grid, int row);

// The save-file box of the exports ("存放文件夹", "*.xls"); nullopt when cancelled.
std::optional<std::string> ChooseExportFile(QWidget* parent);

}  // namespace koval::client
