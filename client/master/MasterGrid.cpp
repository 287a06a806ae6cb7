/*
 * Applies a field list to a FlexGrid widget, converting sizes from twips to pixels at the widget's
 * own resolution, and finds where an in-place editor belongs.
 */
#include "client/master/MasterGrid.h"

#include <QWidget>

#include "client/master/MasterFields.h"
#include "client/master/MasterLook.h"
#include "client/widgets/ColumnAlignment.h"

namespace koval::client::master {

// The lookup source counts beside the type because a lookup column shows a text in place of the id
// it stores.
ui::FlexGrid::Align ShownAlignOf(const FieldDef& field) {
  return GridAlign(ColumnAlignment(field.typeCode, field.sourceTable, field.align));
}

void SetRowHeight(ui::FlexGrid& grid, int row, int twips) {
  grid.SetRowHeight(row, TwipsToPixelsY(grid, twips));
}

void SetRowHeights(ui::FlexGrid& grid, int twips) {
  for (int r = 0; r < grid.Rows(); ++r) SetRowHeight(grid, r, twips);
}

void SetColWidth(ui::FlexGrid& grid, int col, int twips) {
  grid.SetColWidth(col, TwipsToPixelsX(grid, twips));
}

// The column count is set before widths, captions and alignments, which address columns by index.
// A field width of 80 is 1200 twips, or 80 pixels at 96 dpi. Fitting to the texts comes last, once
// captions and defined widths are in place.
void ShapeFieldGrid(ui::FlexGrid& grid, const FieldList& fields) {
  SetRowHeights(grid, kRowTwips);
  grid.SetCols(fields.Count() + 2);
  SetColWidth(grid, 0, kMarkerTwips);
  SetColWidth(grid, 1, kNumberTwips);
  grid.SetTextMatrix(0, 1, QStringLiteral("序号"));
  for (int k = 0; k < fields.Count(); ++k) {
    const FieldDef& field = fields.fields[static_cast<size_t>(k)];
    grid.SetTextMatrix(0, k + 2, QString::fromStdString(field.caption));
    SetColWidth(grid, k + 2, field.width * kTwipsPerWidthUnit);
    grid.SetColAlignment(k + 2, ShownAlignOf(field));
  }
  grid.SetColAlignment(1, ui::FlexGrid::Align::Center);
  SetRowHeight(grid, 0, kRowTwips);
  grid.FitColumnsToTexts();
}

// QWidget::mapTo needs `window` to be an ancestor of the grid.
QRect EditorRect(const ui::FlexGrid& grid, int row, int col, const QWidget& window) {
  const QRect cell = grid.CellRect(row, col);
  return QRect(grid.mapTo(&window, cell.topLeft()), cell.size());
}

}  // namespace koval::client::master
