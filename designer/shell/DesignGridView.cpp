/*
 * Copies a DesignGrid into the FlexGrid control and translates cell positions from the control
 * back to the model. LayOutGrid must come first, because ShowGrid adjusts the rows but relies on
 * the columns being there. Both block the control's signals, so that their writes are not taken
 * for edits by the user.
 */
#include "designer/shell/DesignGridView.h"

#include <QSignalBlocker>

namespace koval::designer {
namespace {

constexpr int kRowTwips = 300;

FlexGrid::Align AlignOf(ColumnAlign align) {
  switch (align) {
    case ColumnAlign::Center:
      return FlexGrid::Align::Center;
    case ColumnAlign::Right:
      return FlexGrid::Align::Right;
    case ColumnAlign::Left:
      break;
  }
  return FlexGrid::Align::Left;
}

}  // namespace

int TwipsToPixels(const QWidget& widget, int twips) {
  // At 96 dpi a column of 1500 twips becomes 100 pixels and a row of 300 twips 20; fractions are
  // cut off.
  return twips * widget.logicalDpiX() / 1440;
}

void LayOutGrid(FlexGrid& grid, const DesignGrid& model) {
  const QSignalBlocker quiet(grid);
  grid.SetRedraw(false);
  grid.SetFixedRows(1);
  grid.SetFixedCols(1);
  grid.SetRows(1);
  grid.SetCols(model.Cols());
  for (int c = 0; c < model.Cols(); ++c) {
    const GridColumn& column = model.Columns()[static_cast<size_t>(c)];
    grid.SetTextMatrix(0, c, QString::fromUtf8(column.caption));
    grid.SetColWidth(c, TwipsToPixels(grid, column.twips));
    grid.SetColAlignment(c, AlignOf(column.align));
  }
  grid.SetMergeCol(0, true);
  grid.SetRowHeight(0, TwipsToPixels(grid, kRowTwips));
  grid.SetRedraw(true);
}

void ShowGrid(const DesignGrid& model, FlexGrid& grid) {
  const QSignalBlocker quiet(grid);
  grid.SetRedraw(false);
  const int before = grid.Rows();
  if (before != model.Rows()) grid.SetRows(model.Rows());
  // Only rows the control has just gained need a height; if it had as many or more before, the
  // loop does not run.
  for (int r = before; r < model.Rows(); ++r) grid.SetRowHeight(r, TwipsToPixels(grid, kRowTwips));
  for (int r = 0; r < model.Rows(); ++r) {
    for (int c = 0; c < model.Cols(); ++c) {
      const QString text = QString::fromStdString(model.Text(r, c));
      if (grid.TextMatrix(r, c) != text) grid.SetTextMatrix(r, c, text);
    }
    if (grid.RowData(r) != model.RowData(r)) grid.SetRowData(r, model.RowData(r));
  }
  // Comes after the rows are adjusted, so the cell exists. Model row 0 means no current row, which
  // the control shows as (-1, -1).
  if (model.Row() > 0 && (grid.Row() != model.Row() || grid.Col() != model.Col()))
    grid.SetCurrent(model.Row(), model.Col());
  else if (model.Row() == 0)
    grid.setCurrentCell(-1, -1);
  grid.SetRedraw(true);
}

void PlaceOverCell(QWidget& control, const FlexGrid& grid, int row, int col) {
  const QRect cell = grid.CellRect(row, col);
  QWidget* owner = control.parentWidget();
  // setGeometry counts from the control's parent, so the cell is mapped there; mapTo requires that
  // parent to be an ancestor of the grid.
  control.setGeometry(QRect(grid.mapTo(owner, cell.topLeft()), cell.size()));
  control.show();
  control.raise();
}

ModelCell ModelCellOf(const FlexGrid& grid, int signalRow, int signalCol) {
  // With one fixed row and one fixed column, signal cell (0, 0) is model cell (1, 1).
  return {signalRow + grid.FixedRows(), signalCol + (grid.FixedCols() > 0 ? 1 : 0)};
}

}  // namespace koval::designer
