#include "client/bill/GridTexts.h"

namespace koval::client {

GridTextTable::GridTextTable(std::vector<std::vector<std::string>> rows) {
  size_t cols = 0;
  for (const auto& row : rows) cols = std::max(cols, row.size());
  cells_ = std::move(rows);
  Resize(static_cast<int>(cells_.size()), static_cast<int>(cols));
}

std::string GridTextTable::Text(int row, int col) const {
  if (row < 0 || row >= Rows() || col < 0 || col >= cols_) return {};
  return cells_[row][col];
}

void GridTextTable::SetText(int row, int col, const std::string& text) {
  if (row < 0 || row >= Rows() || col < 0 || col >= cols_) return;
  cells_[row][col] = text;
}

void GridTextTable::Resize(int rows, int cols) {
  cols_ = std::max(0, cols);
  cells_.resize(std::max(0, rows));
  for (auto& row : cells_) row.resize(cols_);
}

std::string AlignmentBlanks(const std::string& text, int align) {
  if (align == 1) return text + " ";
  if (align == 4) return " " + text + " ";
  if (align == 7) return " " + text;
  return text;
}

}  // namespace koval::client
