#pragma once
// Where a grid column's texts stand on screen, decided by what the column shows: a name (an entry
// of another table) or a text against the left edge (or centred, where its definition centres
// it), a figure against the right, a date as its definition aligned it. The definitions' own
// alignment is set by whoever designed the bill and would stand a product's name against the
// right edge like the figures beside it. Codes as the definitions store them: 1 left, 4 centre,
// 7 right.
#include <cstdint>

#include "platform/ui/qt/FlexGrid.h"

namespace koval::client {

// `typeCode` as a definition's field type reads (1 text, 2 integer, 3 real, 4 date), `sourceTable`
// the table whose entry the column shows (0: the column's own value).
int ColumnAlignment(int typeCode, int32_t sourceTable, int definedAlign);

// What a column a window lays out itself shows, for the same rule: a text or a name, a figure,
// or a short mark (借/贷, a line's number) centred.
enum class ColumnShows { Text, Figure, Mark };
ui::FlexGrid::Align ColumnAlignment(ColumnShows shows);

// The grid's alignment of a code: 3 to 5 centre, 6 to 8 right, the rest left.
ui::FlexGrid::Align GridAlign(int code);

}  // namespace koval::client
