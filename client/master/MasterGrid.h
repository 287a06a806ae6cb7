#pragma once
// The grid of a master-data window: column 0 marks the current row with "★", column 1 is the
// number ("序号"), the table's fields follow from column 2. Sizes are given in twips, as the
// definitions give them, and turned into the screen's pixels here.
#include <QRect>
#include <vector>

#include "platform/ui/qt/FlexGrid.h"

class QWidget;

namespace koval::client::master {

struct FieldDef;
struct FieldList;

inline constexpr int kRowTwips = 300;
inline constexpr int kMarkerTwips = 300;
inline constexpr int kNumberTwips = 600;
inline constexpr int kTwipsPerWidthUnit = 15;

// Where a field's texts stand in a grid: names and texts left, figures right, as in the bill and
// query grids, whatever the definition's alignment says.
ui::FlexGrid::Align ShownAlignOf(const FieldDef& field);

// The heading row and the field columns of a code-table or product grid: one fixed row, the
// marker and number columns, then one column per field with its caption, width (wider when the
// caption needs it) and alignment.
void ShapeFieldGrid(ui::FlexGrid& grid, const FieldList& fields);

// Every row of the grid `twips` high.
void SetRowHeights(ui::FlexGrid& grid, int twips);
void SetRowHeight(ui::FlexGrid& grid, int row, int twips);
void SetColWidth(ui::FlexGrid& grid, int col, int twips);

// The cell's rectangle in the coordinates of `window`, where an in-place editor goes.
QRect EditorRect(const ui::FlexGrid& grid, int row, int col, const QWidget& window);

}  // namespace koval::client::master
