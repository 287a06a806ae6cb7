/*
 * Lays out and edits the designers' field grids and runs the editors that float over their cells.
 * Row 0 is the caption row, so data starts at row 1, and column 1 numbers each field row by its
 * grid row; appending and removing field rows both keep to that. An editor is added once, placed
 * over a cell, and on losing the focus is handed to commit, which can find the cell through
 * grid(), row() and col().
 */
#include "designer/shell/DesignerGrid.h"

#include <QEvent>
#include <QFocusEvent>
#include <QWidget>

namespace koval::designer {
namespace {

constexpr int kRowTwips = 300;

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

int TwipsToPixels(const QWidget& widget, int twips) {
  // 300 twips at 96 dpi give 300 * 96 / 1440 = 20 pixels; the integer division drops any fraction.
  return twips * widget.logicalDpiX() / 1440;
}

void LayOutGrid(FlexGrid& grid, std::span<const GridColumn> columns, int rows) {
  grid.SetRedraw(false);
  grid.SetFixedRows(1);
  grid.SetFixedCols(1);
  grid.SetRows(rows);
  grid.SetCols(static_cast<int>(columns.size()));
  for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
    grid.SetTextMatrix(0, c, QString::fromUtf8(columns[c].caption));
    grid.SetColWidth(c, TwipsToPixels(grid, columns[c].twips));
    grid.SetColAlignment(c, columns[c].align);
  }
  grid.SetMergeCol(0, true);
  for (int r = 0; r < rows; ++r) grid.SetRowHeight(r, TwipsToPixels(grid, kRowTwips));
  grid.SetRedraw(true);
}

void CutToCaptionRow(FlexGrid& grid) {
  grid.SetRows(1);
}

GridRow RowTexts(const FlexGrid& grid, int row) {
  GridRow texts(grid.Cols());
  for (int c = 0; c < grid.Cols(); ++c) texts[c] = grid.TextMatrix(row, c).toStdString();
  return texts;
}

void SetRowTexts(FlexGrid& grid, int row, const GridRow& texts) {
  // Compares before writing, so unchanged cells are left alone; the shorter of the grid row and
  // texts sets how many cells are handled.
  for (int c = 0; c < grid.Cols() && c < static_cast<int>(texts.size()); ++c)
    if (grid.TextMatrix(row, c) != Q(texts[c])) grid.SetTextMatrix(row, c, Q(texts[c]));
}

std::vector<GridRow> DataRows(const FlexGrid& grid) {
  std::vector<GridRow> rows;
  for (int r = 1; r < grid.Rows(); ++r) rows.push_back(RowTexts(grid, r));
  return rows;
}

int AppendRow(FlexGrid& grid, const GridRow& texts) {
  grid.AddItem(QString());
  const int row = grid.Rows() - 1;
  SetRowTexts(grid, row, texts);
  grid.SetRowHeight(row, TwipsToPixels(grid, kRowTwips));
  return row;
}

void AppendFieldRow(FlexGrid& grid) {
  const int above = grid.Rows() - 1;
  GridRow row(grid.Cols());
  // With a caption and two data rows, above is 2 and the new row gets "3"; with only the caption,
  // above is 0, so the number is "1" and nothing is copied.
  row[1] = std::to_string(above + 1);
  if (above >= 1)
    for (int c = 3; c <= 5 && c < grid.Cols(); ++c)
      row[c] = grid.TextMatrix(above, c).toStdString();
  AppendRow(grid, row);
}

void RemoveCurrentRow(FlexGrid& grid) {
  const int row = grid.Row();
  if (grid.Rows() <= 1 || row < 1) return;
  if (grid.Rows() == 2) {
    CutToCaptionRow(grid);
    return;
  }
  grid.RemoveItem(row);
  // The rows below have moved up by one, so each takes its new grid row as its number; those above
  // keep theirs.
  for (int r = row; r < grid.Rows(); ++r) grid.SetTextMatrix(r, 1, QString::number(r));
}

void MarkCurrentRow(FlexGrid& grid, const QString& blank) {
  const int current = grid.Row();
  for (int r = 0; r < grid.Rows(); ++r) grid.SetTextMatrix(r, 0, blank);
  // Row 0 is the caption row and never gets the star.
  if (current > 0) grid.SetTextMatrix(current, 0, QStringLiteral("★"));
}

InPlaceEditors::InPlaceEditors(QWidget& owner) : QObject(&owner), owner_(owner) {}

void InPlaceEditors::Add(QWidget* control) {
  control->hide();
  control->installEventFilter(this);
  controls_.emplace_back(control);
}

void InPlaceEditors::HideAll() {
  for (const QPointer<QWidget>& control : controls_)
    if (control && control->isVisible()) control->hide();
}

void InPlaceEditors::Place(QWidget* control, FlexGrid* grid, int row, int col) {
  grid_ = grid;
  row_ = row;
  col_ = col;
  const QRect cell = grid->CellRect(row, col);
  // The cell rectangle is in the grid's coordinates, so it is mapped to the owner; that needs the
  // grid to lie inside the owner and the control to be the owner's direct child.
  control->setGeometry(QRect(grid->mapTo(&owner_, cell.topLeft()), cell.size()));
  control->show();
  control->setFocus();
  control->raise();
}

bool InPlaceEditors::IsOpenOn(const QWidget* control, const FlexGrid* grid, int row,
                              int col) const {
  return control->isVisible() && grid_ == grid && row_ == row && col_ == col;
}

bool InPlaceEditors::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
    // Hiding the control that has the focus commits it too, as moving away from it does.
    auto* control = static_cast<QWidget*>(watched);
    // Without a commit function, or when it returns false, the editor is not hidden here.
    if (commit && commit(control)) control->hide();
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace koval::designer
