/*
 * Turns the packed head of a bill's body table into a list of column facts and finds the grid
 * column in which a given field stands. ReadBillColumns builds the list in row order; the searches
 * scan it from the front, so the first match wins. Entry and grid column differ by two, which
 * leaves 0 free to mean that no column was found.
 */
#include "client/bill/BillColumn.h"

#include "client/widgets/ColumnAlignment.h"
#include "platform/text/Trim.h"
#include "server/base/BillSetNumbers.h"

namespace koval::client {

// The match is exact and case-sensitive: "Int" counts as text.
int FieldTypeCode(std::string_view typeText) {
  if (typeText == "int") return 2;
  if (typeText == "float") return 3;
  if (typeText == "datetime") return 4;
  return 1;
}

BillColumns ReadBillColumns(const PackedGrid& head) {
  BillColumns read;
  auto number = [&](int row, int col) { return text::LeadingInt(head.Cell(row, col)); };
  for (int r = 0; r < head.Rows(); ++r) {
    BillColumn c;
    c.fieldId = number(r, 0);
    c.caption = head.CellString(r, 5);
    c.typeCode = FieldTypeCode(head.Cell(r, 6));
    c.width = number(r, 8);
    c.align = number(r, 9);
    c.sourceTable = number(r, 11);
    c.sourceField = number(r, 12);
    c.total = number(r, 13);
    c.isBit = number(r, 14);
    c.formula = head.CellString(r, 15);
    c.derive = number(r, 16);
    c.tree = number(r, 17);
    c.required = number(r, 21);
    c.isVar = number(r, 22);
    c.discount = number(r, 23);
    c.groupCaption = head.CellString(r, 24);
    c.alter = number(r, 25);
    c.decimals = number(r, 26);
    c.property = number(r, 27);
    // Overwritten on each pass, so the last row's name remains; a head without rows leaves it
    // empty.
    read.billName = head.CellString(r, 10);
    read.columns.push_back(std::move(c));
  }
  return read;
}

int BillColumn::ShownAlign() const {
  return ColumnAlignment(typeCode, sourceTable, align);
}

std::vector<int> ShownAligns(const std::vector<BillColumn>& columns) {
  std::vector<int> aligns;
  for (const BillColumn& column : columns) aligns.push_back(column.ShownAlign());
  return aligns;
}

const BillColumn* ColumnAt(const std::vector<BillColumn>& columns, int gridCol) {
  // Grid column 2 gives entry 0, while 0 and 1 give negative indexes and so nullptr. The pointer
  // leads into the caller's vector and is good only until that changes.
  const int i = gridCol - 2;
  return i >= 0 && i < static_cast<int>(columns.size()) ? &columns[i] : nullptr;
}

int ColumnWithRole(const std::vector<BillColumn>& columns, int32_t role) {
  for (size_t i = 0; i < columns.size(); ++i)
    if (columns[i].property == role) return static_cast<int>(i) + 2;
  return 0;
}

int UnitColumn(const std::vector<BillColumn>& columns) {
  for (size_t i = 0; i < columns.size(); ++i)
    if (columns[i].sourceTable == billset::stocktaking::kUnitTable)
      return static_cast<int>(i) + kFirstFieldColumn;
  return 0;
}

int ColumnForRole(const std::vector<BillColumn>& columns, int32_t role, int unroled) {
  // A column that holds the role wins over every fallback.
  if (const int held = ColumnWithRole(columns, role); held != 0) return held;
  if (role == fieldrole::kProduct) {
    for (size_t i = 0; i < columns.size(); ++i)
      if (columns[i].derive == 2) return static_cast<int>(i) + kFirstFieldColumn;
    // For the product the caller's unroled is replaced, so its fallback is always the first field.
    unroled = kFirstFieldColumn;
  }
  // With four fields the grid columns are 2 to 5, so an unroled of 6 gives 0, as does the default
  // 0.
  return ColumnAt(columns, unroled) ? unroled : 0;
}

}  // namespace koval::client
