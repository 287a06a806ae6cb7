#pragma once
// The accessibility tree as a screen reader reads it, for the view tests: the name a control is
// announced by, the objects that say they have the keyboard, and the object the focus leads to
// from a window down.
//
//   EXPECT_EQ(test::AccessibleName(bill.m_cellEdit), "数量 第1行");
//   EXPECT_EQ(test::FocusedObjects(window), (Lines{"QLineEdit: 数量 第1行"}));
//   EXPECT_EQ(test::FocusAstray(window), Lines{});
//   EXPECT_EQ(test::RowHeadings(*grid), (Lines{"第1行", "第2行，当前行", "合计"}));
//   EXPECT_EQ(test::ColumnHeadings(*grid), (Lines{"制证日期", "摘要"}));
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

namespace koval::test {

inline QString AccessibleName(QObject* object) {
  QAccessibleInterface* read = QAccessible::queryAccessibleInterface(object);
  return read ? read->text(QAccessible::Name) : QString();
}

inline void AddFocusedObjects(QAccessibleInterface* root, std::vector<std::string>& found) {
  if (!root) return;
  // An entry of a list or grid rightly says so while it is current in a view on show that has
  // the keyboard itself; one out of sight, or under an editor that has the keyboard, is counted.
  const bool item = !root->object();
  const QAccessibleInterface* view = item ? root->parent() : nullptr;
  const auto* shown = view ? qobject_cast<const QWidget*>(view->object()) : nullptr;
  const bool viewsKeyboard =
      item && shown && shown->isVisible() && QApplication::focusWidget() == shown;
  if (root->state().focused && !viewsKeyboard)
    found.push_back(
        (QString::fromLatin1(item ? "item" : root->object()->metaObject()->className()) +
         QStringLiteral(": ") + root->text(QAccessible::Name))
            .toStdString());
  for (int i = 0; i < root->childCount(); ++i) AddFocusedObjects(root->child(i), found);
}

// Every object of the window's tree that says it has the keyboard: "<class>: <name>" for a
// control, "item: <name>" for an entry of a list or grid that has not the keyboard itself.
inline std::vector<std::string> FocusedObjects(QWidget& window) {
  std::vector<std::string> found;
  AddFocusedObjects(QAccessible::queryAccessibleInterface(&window), found);
  return found;
}

// Where the focus a reader hears and the keyboard part in the window's tree: each object that says
// it has the keyboard without having it ("item: 螺丝" of a tree the operator has left), and the
// control with the keyboard when its object does not say so ("not heard: QLineEdit: 数量 第1行").
// Empty when exactly one control is heard with the keyboard, the one that has it (with the current
// entry of a list, tree or grid that has the keyboard itself).
inline std::vector<std::string> FocusAstray(QWidget& window) {
  std::vector<std::string> astray = FocusedObjects(window);
  QWidget* keyboard = QApplication::focusWidget();
  if (!keyboard || (keyboard->window() != &window && !window.isAncestorOf(keyboard)))
    return astray;
  auto told = [](QWidget* control) {
    return (QString::fromLatin1(control->metaObject()->className()) + QStringLiteral(": ") +
            AccessibleName(control))
        .toStdString();
  };
  // The control with the keyboard is heard as itself, or as a control that hands it the keyboard
  // (a spin box's or a date's own text is the box's, a tab widget's bar the tab widget's).
  std::vector<QWidget*> holders{keyboard};
  for (QWidget* control : window.findChildren<QWidget*>())
    if (control != keyboard && control->hasFocus()) holders.push_back(control);
  bool heard = false;
  for (QWidget* holder : holders) {
    const auto found = std::find(astray.begin(), astray.end(), told(holder));
    if (found == astray.end()) continue;
    astray.erase(found);
    heard = true;
  }
  if (!heard) astray.push_back("not heard: " + told(keyboard));
  return astray;
}

// What a reader hears of each row's heading of `view` through the accessibility tree, in the order
// of the rows: its name, and its description after "，" where it has one ("第2行，当前行").
inline std::vector<std::string> RowHeadings(QAbstractItemView& view) {
  std::vector<std::string> heard;
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&view);
  for (int i = 0; table && i < table->childCount(); ++i) {
    QAccessibleInterface* child = table->child(i);
    if (!child || child->role() != QAccessible::RowHeader) continue;
    QString said = child->text(QAccessible::Name);
    const QString description = child->text(QAccessible::Description);
    if (!description.isEmpty()) said += QStringLiteral("，") + description;
    heard.push_back(said.toStdString());
  }
  return heard;
}

// What a reader hears of the column headings of `view` through the accessibility tree, in the
// order of the columns; the corner over the rows' headings first where it heads a column.
inline std::vector<std::string> ColumnHeadings(QAbstractItemView& view) {
  std::vector<std::string> heard;
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&view);
  for (int i = 0; table && i < table->childCount(); ++i) {
    QAccessibleInterface* child = table->child(i);
    if (child && child->role() == QAccessible::ColumnHeader)
      heard.push_back(child->text(QAccessible::Name).toStdString());
  }
  return heard;
}

// What a reader hears of a cell of `view` through the accessibility tree: its name, and its
// description after "，" where it has one.
inline std::string CellHeard(QAbstractItemView& view, int row, int col) {
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&view);
  QAccessibleTableInterface* cells = table ? table->tableInterface() : nullptr;
  QAccessibleInterface* cell = cells ? cells->cellAt(row, col) : nullptr;
  if (!cell) return "(no cell)";
  QString said = cell->text(QAccessible::Name);
  const QString description = cell->text(QAccessible::Description);
  if (!description.isEmpty()) said += QStringLiteral("，") + description;
  return said.toStdString();
}

// The object a reader lands on following the focus down from the window.
inline QObject* FocusFollowed(QWidget& window) {
  QAccessibleInterface* at = QAccessible::queryAccessibleInterface(&window);
  while (at) {
    QAccessibleInterface* next = at->focusChild();
    if (!next || next == at || next->object() == at->object()) break;
    at = next;
  }
  return at ? at->object() : nullptr;
}

}  // namespace koval::test
