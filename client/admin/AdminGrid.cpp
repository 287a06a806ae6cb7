#include "client/admin/AdminGrid.h"

#include <QFileDialog>
#include <fstream>

#include "client/admin/WaitCursor.h"
#include "client/shell/Prompt.h"
#include "platform/text/Gbk.h"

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

std::vector<std::vector<std::string>> GridTexts(const ui::FlexGrid& grid, int first, int last) {
  std::vector<std::vector<std::string>> rows;
  for (int row = 0; row < grid.Rows(); ++row) {
    std::vector<std::string> cells;
    for (int col = first; col <= last; ++col)
      cells.push_back(grid.TextMatrix(row, col).toStdString());
    rows.push_back(std::move(cells));
  }
  return rows;
}

std::string ExportText(const std::string& title,
                       const std::vector<std::vector<std::string>>& rows) {
  std::string text = title + "\r\n";
  for (const std::vector<std::string>& cells : rows) {
    for (size_t i = 0; i < cells.size(); ++i) text += (i ? "\t" : "") + cells[i];
    text += "\r\n";
  }
  return text;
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

bool WriteGbkFile(const std::string& path, const std::string& utf8) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file << text::Utf8ToGbk(utf8);
  file.close();
  return static_cast<bool>(file);
}

void ExportGrid(QWidget* parent, const ui::FlexGrid& grid, const std::string& title, int first,
                int last) {
  std::optional<std::string> path = ChooseExportFile(parent);
  if (!path) return;
  WaitCursor waiting;
  if (!WriteGbkFile(*path, ExportText(title, GridTexts(grid, first, last)))) {
    waiting.End();
    Prompt("创建文件失败或文件正被使用!", ui::MessageIcon::Error);
    return;
  }
  waiting.End();
  Prompt("导出成功!", ui::MessageIcon::Warning);
}

}  // namespace koval::client
