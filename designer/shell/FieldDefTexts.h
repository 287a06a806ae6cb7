#pragma once
// The texts a designer sends with a new definition, built from its field grids: one TabRowText
// row per grid row, every cell followed by a TAB, the row closed by TAB ";", cells as the grid
// shows them (not trimmed, not quoted). Rows are the grid's data rows, each holding every column
// of its grid (column 0 the marker, column 1 the row number).
#include <string>
#include <string_view>
#include <vector>

namespace koval::designer {

using GridRow = std::vector<std::string>;

// A flag cell as sent: "1" for "√", "0" for anything else.
std::string TickFlag(std::string_view cell);
// A bill body flag as sent: "1" for "√", "2" for "主", "0" for anything else.
std::string DeriveFlag(std::string_view cell);

// BasicFieldRow: columns 2 字段名称, 3 字段属性, 4 宽度, 5 位置.
std::string BasicFieldText(const std::vector<GridRow>& rows);
// TreeFieldRow: columns 2 to 5, 8 t_id, 9 l_id and the 树显示列 flag of column 10.
std::string TreeFieldText(const std::vector<GridRow>& rows);
// BillHeadRow, one per head-grid row in order (enabled or not): the 是否启用 flag, the row's
// position number 1 to 4, columns 3, 4, 7, 8 and 9.
std::string BillHeadText(const std::vector<GridRow>& rows);
// BillDetailRow: columns 2 to 17 without the lookup names of 6 and 7, flags as DeriveFlag.
std::string BillDetailText(const std::vector<GridRow>& rows);
// FormulaFieldList: columns 1 序号, 2 字段名称 and 3 字段属性 of every body row.
std::string FormulaFieldListText(const std::vector<GridRow>& rows);

}  // namespace koval::designer
