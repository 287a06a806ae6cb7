#pragma once
// The accessibility tree as a screen reader reads it, for the view tests: the name a control is
// announced by, the objects that say they have the keyboard, and the object the focus leads to
// from a window down.
//
//   EXPECT_EQ(test::AccessibleName(bill.m_cellEdit), "数量 第1行");
//   EXPECT_EQ(test::FocusedObjects(window), (Lines{"QLineEdit: 数量 第1行"}));
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>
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
