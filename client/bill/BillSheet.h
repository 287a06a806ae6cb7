#pragma once
// The body grid of a bill as texts, counted as the grid counts them: header rows first, column 0
// the current-row marker, column 1 the row numbers, the fields from column 2, the total row last.
// Reads outside the grid are empty and writes outside it are dropped, as the grid refuses them.
// Besides the texts it keeps the columns' widths (twips) and alignment codes, and notes what
// changed since the view last showed it: the whole layout, or single rows.
#include <cstdint>
#include <string>
#include <vector>

#include "client/bill/GridTexts.h"

namespace koval::client {

class BillSheet : public GridTexts {
 public:
  int Rows() const override { return static_cast<int>(cells_.size()); }
  int Cols() const override { return cols_; }
  std::string Text(int row, int col) const override;
  void SetText(int row, int col, const std::string& text) override;
  const std::vector<std::string>& Row(int row) const { return cells_.at(row); }

  // Every text emptied; rows × cols cells, widths 0 and alignment 1 (left).
  void Reset(int rows, int cols);
  // Rows added at the end (empty) or taken from the end.
  void SetRows(int rows);
  void AppendRow(std::vector<std::string> cells);
  // An empty row before `row` (row == Rows() appends).
  void InsertRow(int row);
  void RemoveRow(int row);

  int fixedRows = 1;
  std::vector<int> widths;  // twips, per grid column
  std::vector<int> aligns;  // 1 left, 4 centre, 7 right, per grid column

  // What changed since MarkShown: the layout (rows, columns, widths) or single rows.
  uint64_t LayoutVersion() const { return layout_; }
  bool RowChanged(int row) const { return row >= 0 && row < Rows() && changed_[row] != 0; }
  void MarkShown();

 private:
  void LayoutChanged();

  std::vector<std::vector<std::string>> cells_;
  std::vector<char> changed_;
  int cols_ = 0;
  uint64_t layout_ = 0;
};

}  // namespace koval::client
