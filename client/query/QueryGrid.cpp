/*
 * Holds a grid's texts, colours, row values and column settings in memory and turns them into
 * TAB-joined lines. Texts, colours and row data are separate arrays indexed by the same row, so
 * every change of the row count goes through all three. Cell and row data reads outside the grid
 * give an empty or neutral value, and such writes are ignored.
 */
#include "client/query/QueryGrid.h"

#include "platform/text/Trim.h"

namespace koval::client::query {
namespace {

// Text returns a reference, so it needs an object that outlives the call for cells outside the
// grid.
const std::string kEmpty;

}  // namespace

void QueryGrid::SetRows(int rows) {
  if (rows < 0) rows = 0;
  cells_.resize(rows, std::vector<std::string>(cols_));
  colours_.resize(rows, std::vector<uint32_t>(cols_, kNoColour));
  rowData_.resize(rows, 0);
}

// Rows already present are cut or widened too, since later access checks a column against `cols_`
// and not against the row's own length. New columns start 1200 twips wide and left-aligned.
void QueryGrid::SetCols(int cols) {
  if (cols < 0) cols = 0;
  cols_ = cols;
  for (auto& row : cells_) row.resize(cols);
  for (auto& row : colours_) row.resize(cols, kNoColour);
  widths_.resize(cols, 1200);
  aligns_.resize(cols, 1);
  merges_.resize(cols, false);
}

const std::string& QueryGrid::Text(int row, int col) const {
  if (row < 0 || row >= Rows() || col < 0 || col >= cols_) return kEmpty;
  return cells_[row][col];
}

void QueryGrid::SetText(int row, int col, std::string text) {
  if (row < 0 || row >= Rows() || col < 0 || col >= cols_) return;
  cells_[row][col] = std::move(text);
}

// With three columns, "a\tb" fills two cells and leaves the third empty, while "a\tb\tc\td" loses
// the "d".
void QueryGrid::AddItem(std::string_view tabSeparated) {
  SetRows(Rows() + 1);
  auto& row = cells_.back();
  int col = 0;
  size_t start = 0;
  while (col < cols_) {
    const size_t tab = tabSeparated.find('\t', start);
    // Without a further TAB `tab` is npos, and substr cuts the oversized length at the end of the
    // text, so the last item is taken whole.
    row[col++] = std::string(tabSeparated.substr(start, tab - start));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
}

void QueryGrid::RemoveRow(int row) {
  if (row < 0 || row >= Rows()) return;
  cells_.erase(cells_.begin() + row);
  colours_.erase(colours_.begin() + row);
  rowData_.erase(rowData_.begin() + row);
}

int64_t QueryGrid::RowData(int row) const {
  return row >= 0 && row < Rows() ? rowData_[row] : 0;
}

void QueryGrid::SetRowData(int row, int64_t value) {
  if (row >= 0 && row < Rows()) rowData_[row] = value;
}

uint32_t QueryGrid::CellColour(int row, int col) const {
  if (row < 0 || row >= Rows() || col < 0 || col >= cols_) return kNoColour;
  return colours_[row][col];
}

void QueryGrid::SetCellColour(int row, int col, uint32_t colour) {
  if (row < 0 || row >= Rows() || col < 0 || col >= cols_) return;
  colours_[row][col] = colour;
}

void QueryGrid::SetRowColour(int row, int firstCol, uint32_t colour) {
  for (int c = firstCol; c < cols_; ++c) SetCellColour(row, c, colour);
}

std::vector<std::string> QueryGrid::Lines(int from, int firstCol) const {
  return GridLines(QueryGridRows(*this), from, firstCol);
}

std::vector<std::string> GridLines(const GridRows& grid, int from, int firstCol) {
  std::vector<std::string> lines;
  for (int r = from; r < grid.Rows(); ++r) {
    std::string line;
    for (int c = firstCol; c < grid.Cols(); ++c) {
      if (c > firstCol) line += '\t';
      line += grid.Text(r, c);
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

void ApplyWidths(QueryGrid& grid, const std::vector<int>& widths) {
  // A negative item leaves that column's width as it was, and items beyond the last column are
  // passed over.
  for (size_t i = 0; i < widths.size() && static_cast<int>(i) < grid.Cols(); ++i)
    if (widths[i] >= 0) grid.SetColWidth(static_cast<int>(i), widths[i]);
}

std::string PadForAlignment(std::string text, int alignment) {
  switch (alignment) {
    case 1:
      return text + " ";
    case 4:
      return " " + text + " ";
    case 7:
      return " " + text;
    default:
      return text;
  }
}

// The type is trimmed and lower-cased before the comparison, so " INT " gives 2. The match is on
// the whole name: "varchar(20)" and "decimal" both end as 1.
int TypeCodeOf(std::string_view sqlType) {
  const std::string type = text::AsciiLower(text::Trim(sqlType));
  if (type == "int") return 2;
  if (type == "float") return 3;
  if (type == "datetime") return 4;
  return 1;
}

}  // namespace koval::client::query
