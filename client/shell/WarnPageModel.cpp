/*
 * Turns a packed column definition and a delimited text of rows into a grid's cells, widths,
 * alignments and merge flags. FieldsOf reads the columns, BuildHead lays out the header from them,
 * and LoadRows fills the rows below, using the fields BuildHead kept to decide which cells to
 * blank. Column 0 holds the marker, column 1 the running number, and field f stands in column f +
 * 2.
 */
#include "client/shell/WarnPageModel.h"

#include "common/FieldRoles.h"
#include "platform/text/Trim.h"

namespace koval::client {
namespace {

// Before the definition gives it one, a column is as wide as the grid makes it by default.
constexpr int32_t kDefaultWidth = 960;
constexpr int32_t kMarkerWidth = 300;
constexpr int32_t kNumberWidthTwoRows = 600;
constexpr int32_t kNumberWidthOneRow = 900;
constexpr int32_t kTwipsPerCharacter = 15;

// Returns only pieces closed by `end`: with ";" as the end, "a;b;" gives "a" and "b", but "a;b"
// gives just "a". The views point into `text`, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, std::string_view end) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  for (size_t at = text.find(end); at != std::string_view::npos; at = text.find(end, start)) {
    pieces.push_back(text.substr(start, at - start));
    start = at + end.size();
  }
  return pieces;
}

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

}  // namespace

// The match is exact and case-sensitive, which is why FieldsOf trims the name first; anything else
// gets 1.
int32_t WarnPageModel::TypeCodeOf(std::string_view sqlType) {
  if (sqlType == "int") return 2;
  if (sqlType == "float") return 3;
  if (sqlType == "datetime") return 4;
  return 1;
}

std::vector<WarnField> WarnPageModel::FieldsOf(const PackedGrid& head) {
  std::vector<WarnField> fields;
  for (int r = 0; r < head.Rows(); ++r)
    fields.push_back({.id = text::LeadingInt(head.Cell(r, 0)),
                      .caption = head.CellString(r, 5),
                      .upperCaption = head.CellString(r, 24),
                      .typeCode = TypeCodeOf(text::Trim(head.Cell(r, 6))),
                      .width = text::LeadingInt(head.Cell(r, 8)),
                      .align = text::LeadingInt(head.Cell(r, 9)),
                      .total = text::LeadingInt(head.Cell(r, 13)),
                      .formula = head.CellString(r, 15)});
  return fields;
}

WarnPageModel::WarnPageModel(const ClientSession& session) : session_(&session) {
  Resize(1, 1);
}

// Only added entries get the defaults; those that remain keep their values. LoadRows relies on
// this to cut the grid back to its header without rebuilding it.
void WarnPageModel::Resize(int rows, int cols) {
  cols_ = cols;
  cells_.resize(rows);
  for (auto& row : cells_) row.resize(cols);
  rowData_.resize(rows, 0);
  highlighted_.resize(rows, false);
  rowHeights_.resize(rows, kRowHeight);
  mergeRows_.resize(rows, false);
  colWidths_.resize(cols, kDefaultWidth);
  colAlign_.resize(cols, kAlignGeneral);
  mergeCols_.resize(cols, false);
}

void WarnPageModel::BuildHead(const std::vector<WarnField>& fields, bool twoHeaderRows) {
  fields_ = fields;
  twoHeaderRows_ = twoHeaderRows;
  const int n = static_cast<int>(fields.size());
  // One row more than the header: three fields under two header rows give 3 rows and 5 columns.
  Resize(twoHeaderRows ? 3 : 2, n + 2);
  colWidths_[0] = kMarkerWidth;
  colWidths_[1] = twoHeaderRows ? kNumberWidthTwoRows : kNumberWidthOneRow;
  const int captionRow = twoHeaderRows ? 1 : 0;
  for (int row = 0; row <= captionRow; ++row) cells_[row][1] = kRowNumberCaption;
  for (int f = 0; f < n; ++f) {
    const int c = f + 2;
    cells_[captionRow][c] = fields[f].caption;
    if (twoHeaderRows) cells_[0][c] = fields[f].upperCaption;
    colWidths_[c] = fields[f].width * kTwipsPerCharacter;
    colAlign_[c] = fields[f].align;
  }
  if (twoHeaderRows) {
    mergeCols_.assign(cols_, true);
    mergeRows_[0] = mergeRows_[1] = true;
    fixedRows_ = 2;
  } else {
    colAlign_[1] = kAlignCentre;
    mergeCols_[0] = true;
    fixedRows_ = 1;
  }
}

// Call it after BuildHead, which sets the widths anew. Saved values are taken without the factor
// of 15 used there; a negative one leaves the column as it is, and a list of another length is
// accepted.
void WarnPageModel::ApplySavedWidths(const std::vector<int32_t>& widths) {
  for (int c = 0; c < cols_ && c < static_cast<int>(widths.size()); ++c)
    if (widths[c] >= 0) colWidths_[c] = widths[c];
}

void WarnPageModel::AddRow(std::vector<std::string> texts, int64_t data, bool highlighted) {
  texts.resize(cols_);
  cells_.push_back(std::move(texts));
  rowData_.push_back(data);
  highlighted_.push_back(highlighted);
  rowHeights_.push_back(kRowHeight);
  mergeRows_.push_back(false);
}

void WarnPageModel::LoadRows(std::string_view treeQueryRows) {
  Resize(HeaderRows(), cols_);
  int number = 0;
  for (std::string_view row : Split(treeQueryRows, "\t;")) {
    // The row's end took the tab that ends its last cell.
    const std::string cellsText = std::string(row) + "\t";
    // For example, "12\t1\tx\tA\tB" gives record id 12, no highlight, and the texts " ", the
    // number, "A" and "B"; the third cell is skipped.
    const std::vector<std::string_view> cells = Split(cellsText, "\t");
    std::vector<std::string> texts{" ", std::to_string(++number)};
    for (size_t i = 3; i < cells.size() && texts.size() < static_cast<size_t>(cols_); ++i)
      texts.emplace_back(cells[i]);
    const int64_t recordId = cells.empty() ? 0 : text::LeadingInt(cells[0]);
    const bool flagZero = cells.size() > 1 && text::LeadingInt(cells[1]) == 0;
    AddRow(std::move(texts), recordId, flagZero);
  }
  // The last row goes without a number. The row check keeps an empty result from clearing the
  // header's caption instead.
  if (Rows() > HeaderRows() && cols_ > 1) cells_.back()[1].clear();
  // Blanking comes before padding, so that emptied cells are padded too; the other way round,
  // clearing would take the padding away.
  BlankGroupValues();
  PadAlternateRows();
}

// Group rows (record ids that are whole thousands, outside the tree's detail paths) show no
// counts or amounts of their own, except totals and rates.
void WarnPageModel::BlankGroupValues() {
  // Starts after column 2, whose text is searched for the backslash below. An id of 5000 counts as
  // a group row, 5001 does not, and 0 does.
  for (int c = 3; c < cols_; ++c) {
    const WarnField& field = fields_[c - 2];
    if (field.total != 0 || (field.typeCode != 2 && field.typeCode != 3)) continue;
    if (fieldrole::IsRateFormula(field.formula)) continue;
    for (int r = HeaderRows(); r < Rows(); ++r)
      if (!Contains(cells_[r][2], "\\") && rowData_[r] % 1000 == 0) cells_[r][c].clear();
  }
}

// Equal texts in neighbouring rows then no longer merge.
void WarnPageModel::PadAlternateRows() {
  // Only odd rows from 3 on change: "10" in rows 3 and 4 of a right-aligned column becomes " 10"
  // and "10". Columns with any other alignment value stay as they are.
  for (int r = Rows() - 1; r >= 2; --r) {
    if (r % 2 == 0) continue;
    for (int c = 0; c < cols_; ++c) {
      std::string& text = cells_[r][c];
      switch (colAlign_[c]) {
        case kAlignLeft:
          text += " ";
          break;
        case kAlignCentre:
          text = " " + text + " ";
          break;
        case kAlignRight:
          text = " " + text;
          break;
        default:
          break;
      }
    }
  }
}

// Column 0 is cleared in all rows first, so at most one row is marked; a row in the header or out
// of range, such as -1, just removes the marker.
void WarnPageModel::MarkRow(int row) {
  for (auto& cells : cells_) cells[0].clear();
  if (row >= fixedRows_ && row < Rows()) cells_[row][0] = kMarker;
}

}  // namespace koval::client
