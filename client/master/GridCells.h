#pragma once
// The texts of a grid as the master-data windows' computations see them: the windows' FlexGrids
// through FlexGridCells, and TextGrid, a grid of texts alone (the product window's hidden print
// grid, and the tests' grids).
#include <string>
#include <vector>

namespace koval::ui {
class FlexGrid;
}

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
  // A row of the given texts (cut or padded to the column count) at the end.
  void AddRow(const std::vector<std::string>& texts);
  // A row from TAB-separated texts, as FlexGrid::AddItem takes it.
  void AddItem(const std::string& tabSeparated);

 private:
  std::vector<std::vector<std::string>> cells_;
  int cols_ = 0;
};

class FlexGridCells final : public GridCells {
 public:
  explicit FlexGridCells(ui::FlexGrid& grid) : grid_(grid) {}
  int Rows() const override;
  int Cols() const override;
  std::string Text(int row, int col) const override;
  void SetText(int row, int col, const std::string& text) override;

 private:
  ui::FlexGrid& grid_;
};

}  // namespace koval::client::master
