#pragma once
// The facts the bill window keeps per body column, read from the grid head the definition service
// answers for the bill's body table; entry i belongs to grid column i + 2 (column 0 holds the
// current-row marker, column 1 the row number).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/FieldRoles.h"
#include "common/PackedGrid.h"

namespace koval::client {

// 1 text, 2 integer, 3 real, 4 date; any other type word counts as text.
int FieldTypeCode(std::string_view typeText);

struct BillColumn {
  int32_t fieldId = 0;
  std::string caption;
  int typeCode = 1;
  int width = 0;  // pixels of the definition; the grid column gets width × 15 twips
  int align = 1;  // 1 left, 4 centre, 7 right
  int32_t sourceTable = 0;
  int32_t sourceField = 0;
  int total = 0;  // summed into the total row
  int isBit = 0;  // amount: thousands separators and fixed decimals
  std::string formula;
  int derive = 0;  // 2 the item column, 1 filled from the item
  int tree = 0;    // the cell editor offers the item picker
  int required = 0;
  int isVar = 0;  // the text shown is stored beside the id
  int discount = 0;
  std::string groupCaption;
  int alter = 0;  // a computed or derived column the operator may still type into
  int decimals = 2;
  int property = 0;  // the field's role, one of fieldrole:: (common/FieldRoles.h)

  bool IsLookup() const { return sourceTable != 0; }
  // Where the column's texts stand on screen (ColumnAlignment): names and texts left, figures
  // right, dates as defined.
  int ShownAlign() const;
};

// ShownAlign of each column, in order: what a print of the grid is given, so paper and screen
// agree.
std::vector<int> ShownAligns(const std::vector<BillColumn>& columns);

struct BillColumns {
  std::vector<BillColumn> columns;
  std::string billName;  // the head's column 10; every row carries it
};

// The columns of a GridHead answer, in answer order.
BillColumns ReadBillColumns(const PackedGrid& head);

// The column of a grid column, or nullptr for columns 0 and 1 and columns beyond the fields.
const BillColumn* ColumnAt(const std::vector<BillColumn>& columns, int gridCol);

// The grid column of the first field holding the role (a fieldrole::), 0 when none does.
int ColumnWithRole(const std::vector<BillColumn>& columns, int32_t role);

// The grid column of the first lookup of the units of measure, where a row shows its unit; 0 when
// no column does.
int UnitColumn(const std::vector<BillColumn>& columns);

// The grid column of the first field, where the row's item and the totals label stand when
// nothing in the definition says otherwise.
constexpr int kFirstFieldColumn = 2;

// The grid column a rule of the bill window works on, read from the definition: the field holding
// the role. Without the product role the product is picked in the item column (the lookup whose
// choice fills its row), else in the first field. Any other role missing gives `unroled`, the
// column a body without roles keeps that figure in (the designer's writers give no roles), when
// the body has it; 0 when there is none.
int ColumnForRole(const std::vector<BillColumn>& columns, int32_t role, int unroled = 0);

namespace scalecolumns {
// No field of a definition says which columns take a scale label's weight and count, nor a
// receipt import's received amount and difference: the scale layouts keep them in these places.
constexpr int kCountColumn = 7, kWeightColumn = 9;
constexpr int kReceivedColumn = 7, kDifferenceColumn = 8;
// Where a scale body without roles keeps its figures (ColumnForRole's `unroled`); the receipt
// layout keeps its amount after the difference.
constexpr int kUnroledPrice = 5, kUnroledQuantity = 6, kUnroledAmount = 7,
              kUnroledReceiptAmount = 9;
}  // namespace scalecolumns

}  // namespace koval::client
