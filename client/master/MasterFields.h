#pragma once
// The field list of a master-data window: one entry per field of the shown table, read from the
// answer of IShowTable::GridHead (one row per field, thirty columns), and the values the answer
// repeats on every row (the table's display name, its l_tablename, its field count). Entry k
// describes grid column k + 2; columns 0 and 1 are the marker and the number.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace koval {
class PackedGrid;
}

namespace koval::client::master {

// The check an edited cell gets, from the field's type text.
enum CellType : int32_t { kTextCell = 1, kIntegerCell = 2, kRealCell = 3, kDateCell = 4 };

// "varchar" 1, "int" 2, "float" 3, "datetime" 4; any other text, other letter case included, 1.
int32_t TypeCodeOf(std::string_view typeText);

// The field alignments of the definitions.
enum FieldAlign : int32_t { kAlignLeft = 1, kAlignCentre = 4, kAlignRight = 7 };

struct FieldDef {
  int32_t id = 0;
  std::string caption;
  int32_t typeCode = kTextCell;
  int32_t width = 0;  // display width; the grid column is width × 15 twips
  int32_t align = kAlignLeft;
  int32_t sourceTable = 0;  // not 0: a lookup column
  int32_t sourceField = 0;
  int32_t total = 0;   // summed into the totals row
  int32_t format = 0;  // shown with "," every three digits
  std::string formula;
  int32_t derive = 0;  // 1 derived column, 2 key column
  int32_t tree = 0;    // the lookup points into a coded tree
  int32_t var = 0;     // the lookup's text is kept beside its id
  std::string group;   // caption of the doubled head
  int32_t alter = 0;   // a derived or formula column that may still be typed into
  int32_t decimals = 2;

  bool IsLookup() const { return sourceTable != 0; }
  // A mnemonic or barcode column: its value is stored as the row's help code too, and must be
  // no other row's.
  bool IsHelpCode() const { return caption == "助记符" || caption == "条形码"; }
};

struct FieldList {
  std::vector<FieldDef> fields;
  std::string title;          // the table's display name
  std::string tableName;      // its l_tablename
  int32_t declaredCount = 0;  // the definition's field count (L_tableCols)

  static FieldList FromGridHead(const PackedGrid& head);

  // The alignments of the fields, in field order.
  std::vector<int32_t> Aligns() const;
  // The field of grid column c (c ≥ 2), or nullptr when the column has none.
  const FieldDef* ForColumn(int gridColumn) const;
  int Count() const { return static_cast<int>(fields.size()); }
};

}  // namespace koval::client::master
