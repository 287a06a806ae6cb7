#pragma once
// The texts of a grid as the master-data windows' computations see them: TextGrid, the grid a
// window's model keeps (texts and one datum per row, as the grid control keeps them).
#include <cstdint>
#include <string>
#include <vector>

namespace koval::client::master {

class GridCells {
 public:
  virtual ~GridCells() = default;
  virtual int Rows() const = 0;
  virtual int Cols() const = 0;
  // Empty outside the grid.
  virtual std::string Text(int row, int col) const = 0;
  // Nothing outside the grid.
  virtual void SetText(int row, int col, const std::string& text) = 0;
};

class TextGrid final : public GridCells {
 public:
  TextGrid() = default;
  TextGrid(int rows, int cols) { Resize(rows, cols); }

  int Rows() const override { return static_cast<int>(cells_.size()); }
  int Cols() const override { return cols_; }
  std::string Text(int row, int col) const override;
  void SetText(int row, int col, const std::string& text) override;

  void Resize(int rows, int cols);
  // A row of the given texts (cut or padded to the column count) at the end; answers its index.
  int AddRow(const std::vector<std::string>& texts);
  // A row from TAB-separated texts, as FlexGrid::AddItem takes it; answers its index.
  int AddItem(const std::string& tabSeparated);
  void RemoveRow(int row);
  // Keeps the first `rows` rows.
  void CutRows(int rows);

  // The datum a row carries (0 for a row outside the grid).
  int64_t RowData(int row) const;
  void SetRowData(int row, int64_t datum);

 private:
  std::vector<std::vector<std::string>> cells_;
  std::vector<int64_t> data_;
  int cols_ = 0;
};

// "★" in column 0 of `row` and blanks in column 0 of the other rows from `firstRow` on.
void MarkCurrentRow(GridCells& grid, int row, int firstRow);

}  // namespace koval::client::master
