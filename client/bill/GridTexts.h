#pragma once
// The cell texts of a bill grid, as the bill window's engines read and write them: rows and
// columns counted with the header rows and the marker column, as the grid counts them. The window
// hands its grid over; the tests hand a plain table.
#include <string>
#include <vector>

namespace koval::client {

class GridTexts {
 public:
  virtual ~GridTexts() = default;
  virtual int Rows() const = 0;
  virtual int Cols() const = 0;
  // Empty outside the grid; writes outside it are dropped, as the grid refuses them.
  virtual std::string Text(int row, int col) const = 0;
  virtual void SetText(int row, int col, const std::string& text) = 0;
};

// A text with the blanks of an odd row by its column's alignment code: one after it (1, left), one
// on each side (4, centre), one before it (7, right), none for other codes. Equal texts one above
// the other then differ, and a grid that joins equal neighbours keeps them apart.
std::string AlignmentBlanks(const std::string& text, int align);

// Cells a grid shows as one.
struct GridSpan {
  int row = 0, col = 0, rows = 1, cols = 1;
  bool operator==(const GridSpan&) const = default;
};
// What joins in a grid whose first headingRows rows are headings: in heading rows 0 to
// mergeRows - 1, equal texts side by side; in a column marked in mergeCols, equal texts one above
// the other, among the heading rows or among the rows below them. Blank cells never join.
std::vector<GridSpan> JoinedCells(const GridTexts& grid, int headingRows, int mergeRows,
                                  const std::vector<bool>& mergeCols);

// A grid that is only texts.
class GridTextTable : public GridTexts {
 public:
  GridTextTable() = default;
  GridTextTable(int rows, int cols) { Resize(rows, cols); }
  explicit GridTextTable(std::vector<std::vector<std::string>> rows);

  int Rows() const override { return static_cast<int>(cells_.size()); }
  int Cols() const override { return cols_; }
  std::string Text(int row, int col) const override;
  void SetText(int row, int col, const std::string& text) override;

  void Resize(int rows, int cols);
  const std::vector<std::string>& Row(int row) const { return cells_.at(row); }

 private:
  std::vector<std::vector<std::string>> cells_;
  int cols_ = 0;
};

}  // namespace koval::client
