#pragma once
// The rights tree as a person uses it: groups opened by a double click on their names, the tick
// box left of an item's name clicked (left: the item and all below it; right: the item alone).
//
//   QTreeWidgetItem* receipt = test::OpenTickPath(*dlg.RightsTreeView, {"采购管理", "采购入库单"});
//   test::ClickTickBox(*dlg.RightsTreeView, receipt);
#include <gtest/gtest.h>

#include <QStringList>
#include <QTreeWidgetItem>

#include "client/admin/TickTree.h"
#include "tests/support/qt/UserInput.h"

namespace koval::test {

// Where the item's tick box is drawn, in the viewport's coordinates, once the item is scrolled
// into view (as the wheel would).
inline QPoint TickBoxOf(client::TickTree& tree, QTreeWidgetItem* item) {
  ScrollIntoView(tree, tree.indexFromItem(item));
  const QRect text = tree.TextRect(item);
  return QPoint(text.left() - 8, text.center().y());
}

inline void ClickTickBox(client::TickTree& tree, QTreeWidgetItem* item) {
  Click(tree.viewport(), TickBoxOf(tree, item));
}

inline void RightClickTickBox(client::TickTree& tree, QTreeWidgetItem* item) {
  RightClick(tree.viewport(), TickBoxOf(tree, item));
}

// The item at `path` below the root ("模块"), each closed item on the way opened by a double
// click on its name; null, failing the test, when the path names no item.
inline QTreeWidgetItem* OpenTickPath(client::TickTree& tree, const QStringList& path) {
  QTreeWidgetItem* item = tree.topLevelItem(0);
  for (const QString& name : path) {
    if (!item) break;
    if (!item->isExpanded()) {
      ScrollIntoView(tree, tree.indexFromItem(item));
      DoubleClick(tree.viewport(), tree.TextRect(item).center());
    }
    QTreeWidgetItem* next = nullptr;
    for (int i = 0; i < item->childCount(); ++i)
      if (item->child(i)->text(0) == name) next = item->child(i);
    if (!next) ADD_FAILURE() << "no " << name.toStdString() << " in the rights tree";
    item = next;
  }
  return item;
}

}  // namespace koval::test
