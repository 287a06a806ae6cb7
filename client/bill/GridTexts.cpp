/*
 * Keeps a rectangular table of texts and works out which of its cells a grid shows as one. The
 * table can be asked about cells beyond its edge, so a caller may probe without checking first.
 * JoinedCells settles the sideways joins first and notes the cells they took, then goes down the
 * marked columns around those cells, so no cell ends up in two spans.
 */
#include "client/bill/GridTexts.h"

#include <algorithm>

#include "platform/text/Trim.h"

namespace koval::client {

GridTextTable::GridTextTable(std::vector<std::vector<std::string>> rows) {
  size_t cols = 0;
  for (const auto& row : rows) cols = std::max(cols, row.size());
  cells_ = std::move(rows);
  // Pads the shorter rows with empty texts: rows of 2 and 3 cells both become 3 wide. Text and
  // SetText check a column against cols_ alone and rely on this.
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

std::vector<GridSpan> JoinedCells(const GridTexts& grid, int headingRows, int mergeRows,
                                  const std::vector<bool>& mergeCols) {
  const int rows = grid.Rows(), cols = grid.Cols();
  std::vector<std::vector<char>> taken(rows, std::vector<char>(cols, 0));
  auto blank = [&](int r, int c) { return text::Trim(grid.Text(r, c)).empty(); };
  std::vector<GridSpan> spans;
  for (int r = 0; r < std::min(mergeRows, rows); ++r)
    for (int c = 0; c < cols;) {
      int end = c + 1;
      while (end < cols && grid.Text(r, end) == grid.Text(r, c)) ++end;
      // For "A", "A", "B" the first run gives {r, 0, 1, 2}. A run of blanks gives no span, but c
      // still moves past it.
      if (end - c > 1 && !blank(r, c)) {
        spans.push_back({r, c, 1, end - c});
        for (int k = c; k < end; ++k) taken[r][k] = 1;
      }
      c = end;
    }
  // Headings and data never join each other.
  for (int c = 0; c < cols && c < static_cast<int>(mergeCols.size()); ++c) {
    if (!mergeCols[c]) continue;
    for (int r = 0; r < rows;) {
      // A cell already joined sideways also ends a run coming from above, which keeps the spans
      // apart.
      if (taken[r][c] || blank(r, c)) {
        ++r;
        continue;
      }
      // With two heading rows a run begun in row 0 stops before row 2, even if the first data row
      // repeats the caption. The grid must have at least headingRows rows, as this limit is not
      // capped by rows.
      const int last = r < headingRows ? headingRows : rows;
      int end = r + 1;
      while (end < last && !taken[end][c] && grid.Text(end, c) == grid.Text(r, c)) ++end;
      if (end - r > 1) spans.push_back({r, c, end - r, 1});
      r = end;
    }
  }
  return spans;
}

}  // namespace koval::client
