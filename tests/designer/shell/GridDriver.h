#pragma once
// Drives a designer's field grid as an implementer does: a click on a cell (which opens its
// in-place editor), typing into the editor or choosing an entry of its list, keys on the open
// editor, and the grid's rows read back as lines.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <string>
#include <vector>

#include "platform/ui/qt/FlexGrid.h"

namespace koval::designer::test {

inline void ClickCell(ui::FlexGrid* grid, int row, int col) {
  const QRect cell = grid->CellRect(row, col);
  const QPoint at = cell.center() - grid->viewport()->geometry().topLeft();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
}

// The in-place editor that has the focus.
inline QWidget* OpenEditor() {
  return QApplication::focusWidget();
}

// Types into the open edit, or chooses the entry of that text in the open list.
inline void Choose(const QString& text) {
  QWidget* editor = OpenEditor();
  if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
    edit->setText(text);
  } else if (auto* list = qobject_cast<QComboBox*>(editor)) {
    const int entry = list->findText(text);
    ASSERT_GE(entry, 0) << text.toStdString() << " is not offered";
    list->setCurrentIndex(entry);
  } else {
    FAIL() << "no editor is open for " << text.toStdString();
  }
}

// A cell filled through its editor; the next click or key commits it.
inline void Fill(ui::FlexGrid* grid, int row, int col, const QString& text) {
  ClickCell(grid, row, col);
  Choose(text);
}

// A field row appended with the button (增加 or 增加明细) and typed cell by cell.
inline void AddFieldRow(QAbstractButton* add, ui::FlexGrid* grid, const QString& name,
                        const QString& type, const QString& width, const QString& position) {
  add->click();
  const int row = grid->Rows() - 1;
  Fill(grid, row, 2, name);
  Fill(grid, row, 3, type);
  Fill(grid, row, 4, width);
  Fill(grid, row, 5, position);
  grid->setFocus();
}

// A key on whatever has the focus (the open editor passes it to the designer).
inline void Press(Qt::Key key) {
  QWidget* focus = QApplication::focusWidget();
  ASSERT_TRUE(focus);
  QTest::keyClick(focus, key);
}

// The grid's rows as lines, cells from `firstCol` on joined by "|".
inline std::vector<std::string> GridLines(const ui::FlexGrid& grid, int firstCol = 1) {
  std::vector<std::string> lines;
  for (int r = 1; r < grid.Rows(); ++r) {
    std::string line;
    for (int c = firstCol; c < grid.Cols(); ++c)
      line += (c > firstCol ? "|" : "") + grid.TextMatrix(r, c).toStdString();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace koval::designer::test
