#pragma once
// A designer's grid without widgets: a caption row (row 0) and data rows of texts, each row as
// wide as the grid; column 0 holds the current-row marker ("★" in the current row) and, in the
// field grids, column 1 the row number. The current cell is the model's; the view only shows it.
#include <cstdint>
#include <string>
#include <vector>

#include "designer/shell/FieldDefTexts.h"

namespace koval::designer {

enum class ColumnAlign { Left, Center, Right };

struct GridColumn {
  const char* caption;
  int twips;  // 0 hides the column
  ColumnAlign align;
};

class DesignGrid {
 public:
  // `blank` is the marker of the rows that are not current (" " in the designers, empty in the
  // delete dialog's list).
  explicit DesignGrid(std::vector<GridColumn> columns, std::string blank = " ");

  const std::vector<GridColumn>& Columns() const { return columns_; }
  int Rows() const { return static_cast<int>(rows_.size()); }
  int Cols() const { return static_cast<int>(columns_.size()); }
  // "" outside the grid.
  const std::string& Text(int row, int col) const;
  void SetText(int row, int col, std::string text);
  const GridRow& RowTexts(int row) const { return rows_.at(static_cast<size_t>(row)); }
  // Cells beyond the grid's width are dropped, missing ones are empty.
  void SetRowTexts(int row, GridRow texts);
  std::vector<GridRow> DataRows() const;
  // A row of these texts after the last one; answers its row.
  int AppendRow(GridRow texts = {});
  // A new field row: its number in column 1 and, below another data row, the type, width and
  // alignment (columns 3 to 5) of the row above.
  void AppendFieldRow();
  // The current data row removed and the rows below renumbered; with one data row the grid is
  // cut back to its caption row. Nothing without a current data row.
  void RemoveCurrentRow();
  void CutToCaptionRow();

  // The current cell (row 0: no data row is current) and the marker that follows it.
  int Row() const { return row_; }
  int Col() const { return col_; }
  void SetCurrent(int row, int col);

  // A number kept with a data row (the delete dialog keeps each definition's id there).
  int64_t RowData(int row) const;
  void SetRowData(int row, int64_t value);

 private:
  void Mark();

  std::vector<GridColumn> columns_;
  std::string blank_;
  std::vector<GridRow> rows_;
  std::vector<int64_t> data_;
  int row_ = 0;
  int col_ = 0;
};

}  // namespace koval::designer
