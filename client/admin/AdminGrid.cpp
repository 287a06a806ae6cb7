#include "client/admin/AdminGrid.h"

#include <QFileDialog>

namespace koval::client {

void SetUpGrid(ui::FlexGrid& grid, std::initializer_list<GridColumn> columns) {
  grid.SetRows(1);
  grid.SetCols(static_cast<int>(columns.size()));
  grid.SetFixedRows(1);
  int col = 0;
  for (const GridColumn& column : columns) {
    grid.SetTextMatrix(0, col, QString::fromUtf8(column.heading));
    grid.SetColWidth(col, Twips(column.widthTwips));
    grid.SetColAlignment(col, column.align);
    ++col;
  }
  grid.SetRowHeight(0, Twips(300));
}

void SetRowHeights(ui::FlexGrid& grid) {
  for (int row = 0; row < grid.Rows(); ++row) grid.SetRowHeight(row, Twips(300));
}

void ShowFilledRows(ui::FlexGrid& grid) {
  SetRowHeights(grid);
  grid.FitColumnsToTexts();
}

void MoveMarker(ui::FlexGrid& grid, int row) {
  for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
    grid.SetTextMatrix(r, 0, QStringLiteral(" "));
  if (row >= grid.FixedRows() && row < grid.Rows()) grid.SetTextMatrix(row, 0, QStringLiteral("★"));
}

int RowAfterRemoval(int row, int dataRows) {
  return row == dataRows ? row - 1 : row;
}

void RemoveGridRow(ui::FlexGrid& grid, int row) {
  if (grid.Rows() - grid.FixedRows() == 1)
    grid.SetRows(grid.FixedRows());
  else
    grid.RemoveItem(row);
}

std::optional<std::string> ChooseExportFile(QWidget* parent) {
  QFileDialog box(parent, QStringLiteral("存放文件夹"));
  box.setAcceptMode(QFileDialog::AcceptSave);
  box.setOption(QFileDialog::DontUseNativeDialog);
  box.setOption(QFileDialog::DontConfirmOverwrite);
  box.setNameFilter(QStringLiteral("Text files(*.xls)"));
  box.setDefaultSuffix(QStringLiteral("xls"));
  box.selectFile(QStringLiteral("*.xls"));
  if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return std::nullopt;
  return box.selectedFiles().first().toStdString();
}

}  // namespace koval::client
