/*
 * Turns the server's description of a table's fields into a FieldList that windows use to shape
 * and check their grids. FromGridHead reads one FieldDef from each answer row, with TypeCodeOf
 * choosing the check for its cells. Entries keep the order of the answer, and ForColumn relies on
 * that order to get from a grid column back to its field.
 */
#include "client/master/MasterFields.h"

#include "common/PackedGrid.h"

namespace koval::client::master {
namespace {

// The columns of a GridHead row that the windows read.
enum HeadColumn {
  kFieldId = 0,
  kTableName = 1,
  kFieldCount = 3,
  kCaption = 5,
  kTypeText = 6,
  kWidth = 8,
  kAlign = 9,
  kTitle = 10,
  kSourceTable = 11,
  kSourceField = 12,
  kTotal = 13,
  kFormat = 14,
  kFormula = 15,
  kDerive = 16,
  kTree = 17,
  kVar = 22,
  kGroup = 24,
  kAlter = 25,
  kDecimals = 26,
};

}  // namespace

int32_t TypeCodeOf(std::string_view typeText) {
  if (typeText == "int") return kIntegerCell;
  if (typeText == "float") return kRealCell;
  if (typeText == "datetime") return kDateCell;
  return kTextCell;
}

// An answer without rows gives an empty list with blank title and table name and a declared count
// of 0. The declared count is taken as sent and not compared with the number of rows, so loops
// should go by Count().
FieldList FieldList::FromGridHead(const PackedGrid& head) {
  FieldList list;
  for (int r = 0; r < head.Rows(); ++r) {
    FieldDef field;
    field.id = head.IntCell(r, kFieldId);
    field.caption = head.CellString(r, kCaption);
    field.typeCode = TypeCodeOf(head.Cell(r, kTypeText));
    field.width = head.IntCell(r, kWidth);
    field.align = head.IntCell(r, kAlign);
    field.sourceTable = head.IntCell(r, kSourceTable);
    field.sourceField = head.IntCell(r, kSourceField);
    field.total = head.IntCell(r, kTotal);
    field.format = head.IntCell(r, kFormat);
    field.formula = head.CellString(r, kFormula);
    field.derive = head.IntCell(r, kDerive);
    field.tree = head.IntCell(r, kTree);
    field.var = head.IntCell(r, kVar);
    field.group = head.CellString(r, kGroup);
    field.alter = head.IntCell(r, kAlter);
    field.decimals = head.IntCell(r, kDecimals);
    list.fields.push_back(std::move(field));
    // The single values are the same on every row; the last one stands.
    list.title = head.CellString(r, kTitle);
    list.tableName = head.CellString(r, kTableName);
    list.declaredCount = head.IntCell(r, kFieldCount);
  }
  return list;
}

std::vector<int32_t> FieldList::Aligns() const {
  std::vector<int32_t> aligns;
  for (const FieldDef& field : fields) aligns.push_back(field.align);
  return aligns;
}

// Column 2 gives entry 0; with three fields column 5 gives k = 3 and so nullptr, as do the marker
// and number columns. The pointer goes into `fields` and holds only until that vector changes.
const FieldDef* FieldList::ForColumn(int gridColumn) const {
  const int k = gridColumn - 2;
  return k >= 0 && k < Count() ? &fields[static_cast<size_t>(k)] : nullptr;
}

}  // namespace koval::client::master
