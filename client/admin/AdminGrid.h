#pragma once
// What the grids of the administration windows share: columns laid out from widths in twips, a
// heading row, rows 300 twips high, the "★" marker of the current row in column 0, rows leaving
// the list, and the text export of a list to a tab-separated ".xls" file.
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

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

// The heading row only, with the columns' headings, widths and alignments.
void SetUpGrid(ui::FlexGrid& grid, std::initializer_list<GridColumn> columns);
// Every row 300 twips high.
void SetRowHeights(ui::FlexGrid& grid);
// " " in column 0 of every row, then "★" in the given row unless it is the heading.
void MoveMarker(ui::FlexGrid& grid, int row);

// The row a list selects after `row` of `dataRows` data rows left it: the same, or the one above
// when it was the last.
int RowAfterRemoval(int row, int dataRows);
// Takes a data row out: the grid is cut back to its heading when it was the only one.
void RemoveGridRow(ui::FlexGrid& grid, int row);

// The cells of columns first to last of every row, the heading row included.
std::vector<std::vector<std::string>> GridTexts(const ui::FlexGrid& grid, int first, int last);
// An export file's text: the title line, then one line per row, its cells joined by TAB; every
// line ends with CR LF.
std::string ExportText(const std::string& title, const std::vector<std::vector<std::string>>& rows);

// The save-file box of the exports ("存放文件夹", "*.xls"); nullopt when cancelled.
std::optional<std::string> ChooseExportFile(QWidget* parent);
// Exports columns first to last of the grid under the title to a file the operator chooses,
// telling "创建文件失败或文件正被使用!" or "导出成功!".
void ExportGrid(QWidget* parent, const ui::FlexGrid& grid, const std::string& title, int first,
                int last);

// Writes a text file in the files' code page (GBK), replacing what was there; false when it
// cannot be created.
bool WriteGbkFile(const std::string& path, const std::string& utf8);

}  // namespace koval::client
