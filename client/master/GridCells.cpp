/*
 * Keeps a grid's texts and one number per row in two parallel vectors, cells_ and data_. Methods
 * that add or drop rows change both together, and rows are kept cols_ wide, so one check against
 * Rows() and cols_ is enough before indexing. A position outside the grid is ignored on writing
 * and answered with an empty text or 0 on reading.
 */
#include "client/master/GridCells.h"

namespace koval::client::master {

std::string TextGrid::Text(int row, int col) const {
  if (row < 0 || row >= Rows() || col < 0 || col >= cols_) return {};
  return cells_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void TextGrid::SetText(int row, int col, const std::string& text) {
  if (row < 0 || row >= Rows() || col < 0 || col >= cols_) return;
  cells_[static_cast<size_t>(row)][static_cast<size_t>(col)] = text;
}

// Negative counts are taken as 0. Rows that stay keep their texts and datum, while new rows start
// blank with datum 0.
void TextGrid::Resize(int rows, int cols) {
  cols_ = cols < 0 ? 0 : cols;
  cells_.resize(static_cast<size_t>(rows < 0 ? 0 : rows));
  data_.resize(cells_.size(), 0);
  for (auto& row : cells_) row.resize(static_cast<size_t>(cols_));
}

int TextGrid::AddRow(const std::vector<std::string>& texts) {
  std::vector<std::string> row(texts.begin(), texts.end());
  row.resize(static_cast<size_t>(cols_));
  cells_.push_back(std::move(row));
  data_.push_back(0);
  return Rows() - 1;
}

void TextGrid::RemoveRow(int row) {
  if (row < 0 || row >= Rows()) return;
  cells_.erase(cells_.begin() + row);
  data_.erase(data_.begin() + row);
}

// Asking for as many rows as there are, or more, changes nothing; 0 empties the grid but keeps its
// column count.
void TextGrid::CutRows(int rows) {
  if (rows < 0 || rows >= Rows()) return;
  cells_.resize(static_cast<size_t>(rows));
  data_.resize(static_cast<size_t>(rows));
}

int64_t TextGrid::RowData(int row) const {
  return row >= 0 && row < Rows() ? data_[static_cast<size_t>(row)] : 0;
}

void TextGrid::SetRowData(int row, int64_t datum) {
  if (row >= 0 && row < Rows()) data_[static_cast<size_t>(row)] = datum;
}

// A `row` outside the grid just clears the old mark. Rows before `firstRow`, such as the heads,
// are not touched.
void MarkCurrentRow(GridCells& grid, int row, int firstRow) {
  for (int r = firstRow; r < grid.Rows(); ++r) grid.SetText(r, 0, r == row ? "★" : "");
}

// "a\tb" gives "a" up to the tab at 1, then "b" from position 2. The text after the last tab is
// always added, so an empty string still makes one row.
int TextGrid::AddItem(const std::string& tabSeparated) {
  std::vector<std::string> texts;
  size_t start = 0;
  for (size_t tab = tabSeparated.find('\t'); tab != std::string::npos;
       tab = tabSeparated.find('\t', start)) {
    texts.push_back(tabSeparated.substr(start, tab - start));
    start = tab + 1;
  }
  texts.push_back(tabSeparated.substr(start));
  return AddRow(texts);
}

}  // namespace koval::client::master
