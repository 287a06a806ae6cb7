/*
 * Keeps the texts, the per-row numbers and the current cell of a designer grid. rows_ and data_
 * must grow and shrink together, one entry per row. The constructor puts in the caption row and no
 * removal takes it out, so DataRows and the clamping in SetCurrent can count on it. Whatever moves
 * the current row ends in Mark, which rewrites column 0.
 */
#include "designer/shell/DesignGrid.h"

#include <algorithm>

namespace koval::designer {

DesignGrid::DesignGrid(std::vector<GridColumn> columns, std::string blank)
    : columns_(std::move(columns)), blank_(std::move(blank)) {
  GridRow captions;
  for (const GridColumn& column : columns_) captions.emplace_back(column.caption);
  rows_.push_back(std::move(captions));
  data_.push_back(0);
}

const std::string& DesignGrid::Text(int row, int col) const {
  // Static because a reference to it is returned and must outlive the call.
  static const std::string kNone;
  if (row < 0 || row >= Rows() || col < 0 || col >= Cols()) return kNone;
  return rows_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void DesignGrid::SetText(int row, int col, std::string text) {
  if (row < 0 || row >= Rows() || col < 0 || col >= Cols()) return;
  rows_[static_cast<size_t>(row)][static_cast<size_t>(col)] = std::move(text);
}

void DesignGrid::SetRowTexts(int row, GridRow texts) {
  if (row < 0 || row >= Rows()) return;
  texts.resize(static_cast<size_t>(Cols()));
  rows_[static_cast<size_t>(row)] = std::move(texts);
}

std::vector<GridRow> DesignGrid::DataRows() const {
  return {rows_.begin() + 1, rows_.end()};
}

int DesignGrid::AppendRow(GridRow texts) {
  // Done before column 0 is looked at, since the default argument is a row without cells.
  texts.resize(static_cast<size_t>(Cols()));
  if (texts[0].empty()) texts[0] = blank_;
  rows_.push_back(std::move(texts));
  data_.push_back(0);
  return Rows() - 1;
}

void DesignGrid::AppendFieldRow() {
  const int above = Rows() - 1;
  GridRow row(static_cast<size_t>(Cols()));
  // With the caption as row 0, above is also the number of data rows: with 3 of them the new row
  // gets number 4.
  row[1] = std::to_string(above + 1);
  if (above >= 1)
    for (int c = 3; c <= 5 && c < Cols(); ++c) row[static_cast<size_t>(c)] = Text(above, c);
  AppendRow(std::move(row));
}

void DesignGrid::RemoveCurrentRow() {
  if (Rows() <= 1 || row_ < 1) return;
  if (Rows() == 2) {
    CutToCaptionRow();
    return;
  }
  rows_.erase(rows_.begin() + row_);
  data_.erase(data_.begin() + row_);
  // Only rows from the gap on need new numbers: when row 2 of 4 goes, the old rows 3 and 4 become
  // 2 and 3.
  for (int r = row_; r < Rows(); ++r) SetText(r, 1, std::to_string(r));
  // The row that moved up becomes current, or the new last row if the last one was removed.
  if (row_ >= Rows()) row_ = Rows() - 1;
  Mark();
}

void DesignGrid::CutToCaptionRow() {
  rows_.resize(1);
  data_.resize(1);
  row_ = 0;
  col_ = std::min(col_, Cols() - 1);
  Mark();
}

void DesignGrid::SetCurrent(int row, int col) {
  row_ = std::clamp(row, 0, Rows() - 1);
  col_ = std::clamp(col, 0, Cols() - 1);
  Mark();
}

void DesignGrid::Mark() {
  for (int r = 0; r < Rows(); ++r) SetText(r, 0, blank_);
  if (row_ > 0) SetText(row_, 0, "★");
}

int64_t DesignGrid::RowData(int row) const {
  return row >= 0 && row < Rows() ? data_[static_cast<size_t>(row)] : 0;
}

void DesignGrid::SetRowData(int row, int64_t value) {
  if (row >= 0 && row < Rows()) data_[static_cast<size_t>(row)] = value;
}

}  // namespace koval::designer
