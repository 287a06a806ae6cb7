/*
 * Keeps each sheet sparse: cells, column widths and row heights have a map entry only where they
 * differ from the default, and reading any other place answers the default. Setters check the
 * range first, then drop an entry that is back at its default, so two sheets that look alike there
 * also compare equal. Merges are a plain list that AddMerge keeps free of overlaps.
 */
#include "standins/cellcontrol/CellBook.h"

#include <algorithm>

namespace koval::cellcontrol {
namespace {

// Text and Format return references, so the defaults they answer must outlive the call.
const std::string kNoText;
const CellFormat kDefaultFormat;

// Indexes count from 0, so the entry at the new size itself goes too: cutting to 5 columns keeps
// widths 0 to 4.
template <class Map>
void EraseFrom(Map& map, int first) {
  map.erase(map.lower_bound(first), map.end());
}

// Ranges that only touch do not overlap: rows 0 to 1 end at 2, and a merge starting at row 2 fails
// the test 2 < 2.
bool Overlap(const Merge& a, const Merge& b) {
  return a.row < b.row + b.rows && b.row < a.row + a.rows && a.col < b.col + b.cols &&
         b.col < a.col + a.cols;
}

}  // namespace

// Out-of-range sizes are pulled to the nearest limit here, whereas SetSize refuses them.
Sheet::Sheet(std::string name, int rows, int cols)
    : name_(std::move(name)),
      rows_(std::clamp(rows, 1, kMaxRows)),
      cols_(std::clamp(cols, 1, kMaxCols)) {}

bool Sheet::SetSize(int rows, int cols) {
  if (rows < 1 || rows > kMaxRows || cols < 1 || cols > kMaxCols) return false;
  // Set before the cells are swept, because Contains tests against the new size.
  rows_ = rows;
  cols_ = cols;
  std::erase_if(
      cells_, [&](const auto& entry) { return !Contains(entry.first.first, entry.first.second); });
  EraseFrom(colWidths_, cols);
  EraseFrom(rowHeights_, rows);
  // A merge reaching past the new edge is dropped whole, not shortened.
  std::erase_if(merges_,
                [&](const Merge& m) { return m.row + m.rows > rows || m.col + m.cols > cols; });
  return true;
}

const std::string& Sheet::Text(int row, int col) const {
  auto it = cells_.find({row, col});
  return it == cells_.end() ? kNoText : it->second.text;
}

const CellFormat& Sheet::Format(int row, int col) const {
  auto it = cells_.find({row, col});
  return it == cells_.end() ? kDefaultFormat : it->second.format;
}

bool Sheet::SetText(int row, int col, std::string text) {
  if (!Contains(row, col)) return false;
  cells_[{row, col}].text = std::move(text);
  Forget(row, col);
  return true;
}

bool Sheet::SetFormat(int row, int col, const CellFormat& format) {
  if (!Contains(row, col)) return false;
  cells_[{row, col}].format = format;
  Forget(row, col);
  return true;
}

// The whole cell is compared, so one with an empty text but a format of its own stays.
void Sheet::Forget(int row, int col) {
  auto it = cells_.find({row, col});
  if (it != cells_.end() && it->second == Cell{}) cells_.erase(it);
}

int Sheet::ColWidth(int col) const {
  auto it = colWidths_.find(col);
  return it == colWidths_.end() ? kDefaultColWidth : it->second;
}

int Sheet::RowHeight(int row) const {
  auto it = rowHeights_.find(row);
  return it == rowHeights_.end() ? kDefaultRowHeight : it->second;
}

bool Sheet::SetColWidth(int col, int width) {
  if (col < 0 || col >= cols_ || width < 0 || width > kMaxSize) return false;
  if (width == kDefaultColWidth)
    colWidths_.erase(col);
  else
    colWidths_[col] = width;
  return true;
}

bool Sheet::SetRowHeight(int row, int height) {
  if (row < 0 || row >= rows_ || height < 0 || height > kMaxSize) return false;
  if (height == kDefaultRowHeight)
    rowHeights_.erase(row);
  else
    rowHeights_[row] = height;
  return true;
}

bool Sheet::AddMerge(const Merge& merge) {
  if (merge.rows < 1 || merge.cols < 1 || (merge.rows == 1 && merge.cols == 1)) return false;
  if (merges_.size() >= static_cast<size_t>(kMaxMerges)) return false;
  // With at least one row and column, both corners inside mean the whole range is inside.
  if (!Contains(merge.row, merge.col) ||
      !Contains(merge.row + merge.rows - 1, merge.col + merge.cols - 1))
    return false;
  for (const Merge& other : merges_)
    if (Overlap(merge, other)) return false;
  merges_.push_back(merge);
  return true;
}

// Merges never overlap, so the first hit is the only one.
std::optional<Merge> Sheet::MergeAt(int row, int col) const {
  for (const Merge& merge : merges_)
    if (merge.Contains(row, col)) return merge;
  return std::nullopt;
}

CellBook::CellBook() {
  sheets_.emplace_back();
}

// Adding may move the sheets in memory, so references taken earlier must be fetched again.
Sheet& CellBook::AddSheet(std::string name, int rows, int cols) {
  if (SheetCount() >= kMaxSheets) return sheets_.back();
  return sheets_.emplace_back(std::move(name), rows, cols);
}

// Later sheets move down by one index.
bool CellBook::RemoveSheet(int index) {
  if (sheets_.size() < 2 || index < 0 || index >= SheetCount()) return false;
  sheets_.erase(sheets_.begin() + index);
  return true;
}

}  // namespace koval::cellcontrol
