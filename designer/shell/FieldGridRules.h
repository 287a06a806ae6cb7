#pragma once
// The rules of the designers' field grids, apart from any widget: where a key moves the current
// cell, which cell of a new row must be filled first, what an in-place editor's choice writes
// into its row, how the flag cells change on a click, and how a stored definition reads back
// into grid rows. Rows hold every column of their grid as text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/widgets/GridKeys.h"
#include "common/PackedGrid.h"
#include "designer/shell/FieldDefTexts.h"

namespace koval::designer {

// --- Keys ---
using client::GridKey;

struct KeyRules {
  // Enter on this column jumps three columns, over the two hidden id columns (-1: none).
  int enterSkipsFrom = -1;
  // Enter on the last cell of the last row appends a row (else it stays).
  bool enterAppendsRow = true;
};

struct KeyMove {
  enum class Kind { Stay, Move, AppendRow };
  Kind kind = Kind::Stay;
  int row = 0;
  int col = 0;
  bool operator==(const KeyMove&) const = default;
};

// The move of a key on a grid of R rows (caption row included) and C columns from the current
// cell (r, c); a key that would leave the grid stays (the editor is opened again).
KeyMove NavigateKey(GridKey key, int r, int c, int R, int C, const KeyRules& rules = {});

// --- New rows and the confirmation's checks ---
struct RequiredGap {
  int column;
  std::string text;
};
// The first empty cell among 字段名称, 字段属性, 宽度 and 位置 (columns 2 to 5) with its message.
std::optional<RequiredGap> FirstEmptyRequired(const GridRow& row);

// --- In-place editors ---
// An editor's text into the cell when it differs; false when the cell held it already.
bool CommitPlain(GridRow& row, int col, const std::string& text);
// The tree designer's detail grid. `itemData` is the chosen entry's id in a pick list, -1 for
// none: a source table (column 6) sets t_id and the integer type and drops the source field; a
// source field (7) sets l_id; a type other than 整数型 (3) drops the whole lookup.
bool CommitTreeDetail(GridRow& row, int col, const std::string& text, int itemData);
// The bill designer's head grid: a control kind other than 组合框 (4) drops the lookup; a table
// (5) sets t_id (7), a field (6) sets l_id (8).
bool CommitBillHead(GridRow& row, int col, const std::string& text, int itemData);
// The bill designer's detail grid: as the tree's, with t_id and l_id in columns 10 and 11.
bool CommitBillDetail(GridRow& row, int col, const std::string& text, int itemData);

// --- Rows named by number ---
// The row numbers a formula names ("[n]"), in order.
std::vector<int> FormulaRows(std::string_view formula);
// The formula with every "[n]" above `removed` lowered by one, the rest as it stands.
std::string FormulaWithoutRow(std::string_view formula, int removed);

// --- Flag cells ---
// Empty becomes "√" and "√" becomes empty.
std::string ToggleTick(const std::string& cell);
// 派生列: empty, "√", "主" and back to empty.
std::string CycleDerive(const std::string& cell);

// --- Stored definitions read back ---
// "varchar" 字符型, "int" 整数型, "float" 浮点型, "datetime" 日期型; other texts as they are.
std::string TypeWordOf(std::string_view sqlType);
// "1" 居左, "4" 居中, "7" 居右; other texts as they are.
std::string AlignWordOf(std::string_view code);

// Grid rows from an IShowTable::GridHead answer row `r` given the row number `number`:
// a basic table's or a tree's main field (6 columns), a tree's detail field (11 columns),
// a bill's body column (18 columns).
GridRow BasicRowFromGridHead(const PackedGrid& head, int r, int number);
GridRow TreeDetailRowFromGridHead(const PackedGrid& head, int r, int number);
GridRow BillDetailRowFromGridHead(const PackedGrid& head, int r, int number);
// A bill head-grid row (10 columns) from an IBillTable::BillHead answer row, at its position.
GridRow BillHeadRowFromBillHead(const PackedGrid& head, int r, std::string_view position);

// The positions of the four head rows, 上左 上右 下左 下右.
inline constexpr std::string_view kHeadPositions[4] = {"上左", "上右", "下左", "下右"};

}  // namespace koval::designer
