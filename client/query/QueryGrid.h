#pragma once
// The grids of the query windows as plain data: what the windows compute (headings, rows laid
// from an answer, totals, padding, sorting) is done on this and shown on a FlexGrid afterwards,
// so it can be checked without a screen. Rows and columns count their fixed ones, as the grid
// control counts them; widths are twips, alignments the grid control's codes (1 left, 4 centre,
// 7 right).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace koval::client::query {

// A cell colour as 0xRRGGBB; kNoColour leaves the grid's own.
inline constexpr uint32_t kNoColour = 0xFFFFFFFFu;
constexpr uint32_t Rgb(int r, int g, int b) {
  return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
         static_cast<uint32_t>(b);
}

class QueryGrid {
 public:
  QueryGrid() { SetCols(2); }

  int Rows() const { return static_cast<int>(cells_.size()); }
  int Cols() const { return cols_; }
  // Keeps what fits, new rows and columns empty.
  void SetRows(int rows);
  void SetCols(int cols);
  int FixedRows() const { return fixedRows_; }
  void SetFixedRows(int rows) { fixedRows_ = rows; }
  int FixedCols() const { return fixedCols_; }
  void SetFixedCols(int cols) { fixedCols_ = cols; }

  // Empty outside the grid.
  const std::string& Text(int row, int col) const;
  void SetText(int row, int col, std::string text);
  const std::vector<std::string>& Row(int row) const { return cells_.at(row); }

  // A row from TAB-separated texts at the end: items beyond the last column are dropped.
  void AddItem(std::string_view tabSeparated);
  void RemoveRow(int row);

  int64_t RowData(int row) const;
  void SetRowData(int row, int64_t value);

  int ColWidth(int col) const { return widths_.at(col); }
  void SetColWidth(int col, int twips) { widths_.at(col) = twips; }
  int ColAlignment(int col) const { return aligns_.at(col); }
  void SetColAlignment(int col, int code) { aligns_.at(col) = code; }
  bool MergeCol(int col) const { return merges_.at(col); }
  void SetMergeCol(int col, bool merge) { merges_.at(col) = merge; }
  uint32_t CellColour(int row, int col) const;
  void SetCellColour(int row, int col, uint32_t colour);
  // The colour of columns first to last of a row.
  void SetRowColour(int row, int firstCol, uint32_t colour);

  // Every row from `from` on as TAB-joined texts of columns `firstCol` on.
  std::vector<std::string> Lines(int from = 0, int firstCol = 0) const;

 private:
  std::vector<std::vector<std::string>> cells_;
  std::vector<std::vector<uint32_t>> colours_;
  std::vector<int64_t> rowData_;
  std::vector<int> widths_;
  std::vector<int> aligns_;
  std::vector<bool> merges_;
  int cols_ = 0;
  int fixedRows_ = 1;
  int fixedCols_ = 1;
};

// What a grid shows, read cell by cell: a QueryGrid, or the lines of a bill query fetched so far.
// Rows and columns count the fixed ones; a paged source tells the grid on view that more rows
// can come and fetches them when it asks.
class GridRows {
 public:
  virtual ~GridRows() = default;
  virtual int Rows() const = 0;
  virtual int Cols() const = 0;
  virtual int FixedRows() const = 0;
  virtual int FixedCols() const = 0;
  // Empty outside the grid.
  virtual std::string_view Text(int row, int col) const = 0;
  virtual uint32_t CellColour(int row, int col) const = 0;
  virtual int64_t RowData(int row) const = 0;
  virtual int ColWidth(int col) const = 0;
  virtual int ColAlignment(int col) const = 0;
  // The last row is the totals row (when there is a row after the headings), which the grid on
  // view keeps in sight under the lines instead of after them.
  virtual bool EndsWithTotals() const { return false; }
  virtual bool CanFetchMore() const { return false; }
  // Fetches about `rows` more rows; answers how many came.
  virtual int FetchMore(int rows) {
    (void)rows;
    return 0;
  }
};

// A QueryGrid seen as GridRows.
class QueryGridRows : public GridRows {
 public:
  explicit QueryGridRows(const QueryGrid& grid, bool endsWithTotals = false)
      : grid_(grid), endsWithTotals_(endsWithTotals) {}
  int Rows() const override { return grid_.Rows(); }
  int Cols() const override { return grid_.Cols(); }
  int FixedRows() const override { return grid_.FixedRows(); }
  int FixedCols() const override { return grid_.FixedCols(); }
  std::string_view Text(int row, int col) const override { return grid_.Text(row, col); }
  uint32_t CellColour(int row, int col) const override { return grid_.CellColour(row, col); }
  int64_t RowData(int row) const override { return grid_.RowData(row); }
  int ColWidth(int col) const override { return grid_.ColWidth(col); }
  int ColAlignment(int col) const override { return grid_.ColAlignment(col); }
  bool EndsWithTotals() const override { return endsWithTotals_; }

 private:
  const QueryGrid& grid_;
  bool endsWithTotals_;
};

// Every row from `from` on as TAB-joined texts of columns `firstCol` on.
std::vector<std::string> GridLines(const GridRows& grid, int from = 0, int firstCol = 0);

// Widths from a width file: item i (0 or more) sets column i; other items are ignored.
void ApplyWidths(QueryGrid& grid, const std::vector<int>& widths);

// The blanks that keep equal texts of neighbouring odd and even rows apart: alignment 1 a blank
// after the text, 4 one on both sides, 7 one in front; other alignments leave it.
std::string PadForAlignment(std::string text, int alignment);

// The grid code of an alignment as the definitions store it; the type code of a field's SQL type
// ("varchar" 1, "int" 2, "float" 3, "datetime" 4, anything else 1).
int TypeCodeOf(std::string_view sqlType);

}  // namespace koval::client::query
