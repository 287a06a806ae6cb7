#include "client/master/GridCells.h"

#include "platform/ui/qt/FlexGrid.h"

namespace koval::client::master {

std::string TextGrid::Text(int row, int col) const {
  if (row < 0 || row >= Rows() || col < 0 || col >= cols_) return {};
  return cells_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void TextGrid::SetText(int row, int col, const std::string& text) {
  if (row < 0 || row >= Rows() || col < 0 || col >= cols_) return;
  cells_[static_cast<size_t>(row)][static_cast<size_t>(col)] = text;
}

void TextGrid::Resize(int rows, int cols) {
  cols_ = cols < 0 ? 0 : cols;
  cells_.resize(static_cast<size_t>(rows < 0 ? 0 : rows));
  for (auto& row : cells_) row.resize(static_cast<size_t>(cols_));
}

void TextGrid::AddRow(const std::vector<std::string>& texts) {
  std::vector<std::string> row(texts.begin(), texts.end());
  row.resize(static_cast<size_t>(cols_));
  cells_.push_back(std::move(row));
}

void TextGrid::AddItem(const std::string& tabSeparated) {
  std::vector<std::string> texts;
  size_t start = 0;
  for (size_t tab = tabSeparated.find('\t'); tab != std::string::npos;
       tab = tabSeparated.find('\t', start)) {
    texts.push_back(tabSeparated.substr(start, tab - start));
    start = tab + 1;
  }
  texts.push_back(tabSeparated.substr(start));
  AddRow(texts);
}

int FlexGridCells::Rows() const {
  return grid_.Rows();
}

int FlexGridCells::Cols() const {
  return grid_.Cols();
}

std::string FlexGridCells::Text(int row, int col) const {
  return grid_.TextMatrix(row, col).toStdString();
}

void FlexGridCells::SetText(int row, int col, const std::string& text) {
  grid_.SetTextMatrix(row, col, QString::fromStdString(text));
}

}  // namespace koval::client::master
