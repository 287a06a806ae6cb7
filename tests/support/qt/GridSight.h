#pragma once
// What a person sees of a grid at a point of the screen: the widget painted there (whether or not
// it takes the mouse) and the column of a table whose cell or title it paints.
//
//   EXPECT_EQ(test::ColumnSeenAt(grid, grid.mapToGlobal(at)), 1);
//   EXPECT_EQ(test::TableColumnSeenAt(title), test::TableColumnSeenAt(total));
#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QTableView>

#include "platform/ui/qt/FlexGrid.h"

namespace koval::test {

// The topmost widget painted at `global`: a widget laid over another is seen even where the
// mouse goes through it, except where its mask leaves room for what is under it.
inline QWidget* WidgetSeenAt(QPoint global) {
  QWidget* at = QApplication::topLevelAt(global);
  for (bool deeper = at != nullptr; deeper;) {
    deeper = false;
    const QObjectList& children = at->children();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
      auto* widget = qobject_cast<QWidget*>(*child);
      if (!widget || widget->isWindow() || !widget->isVisible()) continue;
      const QPoint local = widget->mapFromGlobal(global);
      if (!widget->rect().contains(local) ||
          (!widget->mask().isEmpty() && !widget->mask().contains(local)))
        continue;
      at = widget;
      deeper = true;
      break;
    }
  }
  return at;
}

// The table view whose cells or titles are painted at `global`, and the model column shown
// there; -1 where no table's column shows.
struct TableSeen {
  const QTableView* view = nullptr;
  int column = -1;
};
inline TableSeen TableColumnSeenAt(QPoint global) {
  for (QWidget* at = WidgetSeenAt(global); at; at = at->parentWidget()) {
    if (auto* header = qobject_cast<QHeaderView*>(at)) {
      auto* view = qobject_cast<const QTableView*>(header->parentWidget());
      if (header->orientation() != Qt::Horizontal || !view) return {view, -1};
      return {view, header->logicalIndexAt(header->mapFromGlobal(global))};
    }
    if (auto* view = qobject_cast<const QTableView*>(at)) {
      // The table's own idea of its point is left aside: only what its viewport paints counts.
      const QPoint local = view->viewport()->mapFromGlobal(global);
      return {view, view->QTableView::indexAt(local).column()};
    }
  }
  return {};
}

// The grid column (its titles or its cells) shown at `global`, counted as the grid counts them
// with its row header as column 0; -1 where none of the grid's columns shows.
inline int ColumnSeenAt(const ui::FlexGrid& grid, QPoint global) {
  const int headerColumns = grid.FixedCols() > 0 ? 1 : 0;
  for (QWidget* at = WidgetSeenAt(global); at; at = at->parentWidget())
    if (auto* header = qobject_cast<QHeaderView*>(at);
        header && header->orientation() == Qt::Vertical)
      return header->parentWidget() == &grid && headerColumns > 0 ? 0 : -1;
  const TableSeen seen = TableColumnSeenAt(global);
  const bool ours = seen.view == &grid || (seen.view && seen.view->parentWidget() == &grid);
  return ours && seen.column >= 0 ? seen.column + headerColumns : -1;
}

}  // namespace koval::test
