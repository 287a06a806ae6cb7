#pragma once
// What a person sees of a grid at a point of the screen.
//
//   EXPECT_EQ(test::ColumnSeenAt(grid, grid.mapToGlobal(at)), 1);
#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>

#include "platform/ui/qt/FlexGrid.h"

namespace koval::test {

// The grid column (its titles or its cells) shown at `global`, counted as the grid counts them
// with its row header as column 0; -1 where none of the grid's columns shows.
inline int ColumnSeenAt(const ui::FlexGrid& grid, QPoint global) {
  const int headerColumns = grid.FixedCols() > 0 ? 1 : 0;
  for (QWidget* at = QApplication::widgetAt(global); at; at = at->parentWidget()) {
    int column = -1;
    QWidget* view = at;
    if (auto* header = qobject_cast<QHeaderView*>(at)) {
      if (header->orientation() != Qt::Horizontal) return headerColumns > 0 ? 0 : -1;
      column = header->logicalIndexAt(header->mapFromGlobal(global));
      view = header->parentWidget();
    } else if (auto* cells = qobject_cast<QAbstractItemView*>(at)) {
      column = cells->indexAt(cells->viewport()->mapFromGlobal(global)).column();
    } else {
      continue;
    }
    const bool ours = view == &grid || (view && view->parentWidget() == &grid);
    return ours && column >= 0 ? column + headerColumns : -1;
  }
  return -1;
}

}  // namespace koval::test
