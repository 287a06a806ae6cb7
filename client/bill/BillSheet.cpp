/*
 * Keeps the grid's texts together with one change flag per row. Writing a text flags its row,
 * while a change in the number of rows or columns raises the layout version and flags every row.
 * MarkShown clears the flags once the view has caught up.
 */
#include "client/bill/BillSheet.h"

#include <algorithm>

namespace koval::client {

std::string BillSheet::Text(int row, int col) const {
  if (row < 0 || row >= Rows() || col < 0 || col >= cols_) return {};
  return cells_[row][col];
}

void BillSheet::SetText(int row, int col, const std::string& text) {
  if (row < 0 || row >= Rows() || col < 0 || col >= cols_) return;
  std::string& cell = cells_[row][col];
  // An equal text leaves the flag alone, so rewriting a row with the same texts causes no redraw.
  if (cell == text) return;
  cell = text;
  changed_[row] = 1;
}

void BillSheet::Reset(int rows, int cols) {
  cols_ = std::max(0, cols);
  cells_.assign(std::max(0, rows), std::vector<std::string>(cols_));
  widths.assign(cols_, 0);
  aligns.assign(cols_, 1);
  LayoutChanged();
}

void BillSheet::SetRows(int rows) {
  cells_.resize(std::max(0, rows), std::vector<std::string>(cols_));
  LayoutChanged();
}

void BillSheet::AppendRow(std::vector<std::string> cells) {
  // Short rows are padded and long ones cut, so that every row has cols_ cells.
  cells.resize(cols_);
  cells_.push_back(std::move(cells));
  LayoutChanged();
}

void BillSheet::InsertRow(int row) {
  row = std::clamp(row, 0, Rows());
  cells_.insert(cells_.begin() + row, std::vector<std::string>(cols_));
  LayoutChanged();
}

void BillSheet::RemoveRow(int row) {
  if (row < 0 || row >= Rows()) return;
  cells_.erase(cells_.begin() + row);
  LayoutChanged();
}

void BillSheet::MarkShown() {
  changed_.assign(cells_.size(), 0);
}

void BillSheet::LayoutChanged() {
  ++layout_;
  // Sized anew with cells_, because SetText and RowChanged index changed_ by row.
  changed_.assign(cells_.size(), 1);
}

}  // namespace koval::client
