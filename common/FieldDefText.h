#pragma once
// FieldDefText: the field lists the designers send to the definition creators, one TabRowText row
// per field, read cell by cell with the TabRowText rule. Words are mapped as the creators store
// them: type words to SQL type words, alignment words to grid codes, flag words to 0 or 1.
#include <string>
#include <string_view>
#include <vector>

namespace koval {

// 字符型 "varchar", 整数型 "int", 浮点型 "float", 日期型 "datetime"; any other word "varchar".
std::string FieldTypeToSql(std::string_view word);
// 居左 1, 居中 4, 居右 7; any other word 1.
int AlignWordToCode(std::string_view word);
// 编辑框 "varchar", 日期 "datetime", 数字 "int", 组合框 "int"; any other word "varchar".
std::string ControlTypeToSql(std::string_view word);

// A column of a basic table, a tree or a simple tree: cells 1 to 4.
struct BasicFieldRow {
  std::string name;
  std::string dataType;  // FieldTypeToSql of the type word
  int width = 0;
  int align = 1;  // AlignWordToCode of the alignment word
};

// A column of a tree's detail table: cells 1 to 8.
struct TreeFieldRow : BasicFieldRow {
  int sourceTable = 0;
  int sourceField = 0;
  int treeShow = 0;
  int thousands = 0;
};

// A head or tail control of a bill: cells 1 to 7.
struct BillHeadRow {
  int state = 0;
  int station = 0;
  std::string caption;
  std::string controlWord;  // stored as sent
  int sourceTable = 0;
  int sourceField = 0;
  int notNull = 0;  // 1 when the cell reads 不允许为空
  // Cell 6 came as "0" or empty: only then does an edit box keep a text column ("00" is a field
  // id of 0 all the same, yet its column holds integers).
  bool noSourceField = true;
};

// A body column of a bill (and of a bill-of-materials table): cells 1 to 16.
struct BillDetailRow : BasicFieldRow {
  int total = 0;
  int thousands = 0;
  int sourceTable = 0;
  int sourceField = 0;
  std::string formula;
  int derive = 0;
  int tree = 0;
  int notNull = 0;    // 不允许为空
  int unchanged = 0;  // 不改变: the detail table also gets the companion column Al_<field id>
  int discount = 0;   // 是
  int alter = 0;      // 允许
  std::string doubleHeadName;  // the field name when the cell is empty
};

std::vector<BasicFieldRow> ReadBasicFieldRows(std::string_view text);
std::vector<TreeFieldRow> ReadTreeFieldRows(std::string_view text);
std::vector<BillHeadRow> ReadBillHeadRows(std::string_view text);
std::vector<BillDetailRow> ReadBillDetailRows(std::string_view text);

}  // namespace koval
