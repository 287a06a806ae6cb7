#pragma once
// A person at the keyboard and mouse, for the view tests: windows shown and activated as on a
// desktop, widgets found by what they show (a caption, a label beside them, a cell of a grid as
// drawn), clicks and double-clicks at the place a person would aim, keys typed into whatever has
// the focus. Nothing here calls a slot or sets a widget's state: every change comes through Qt's
// own input handling, so a fault in how a window reacts to real input shows.
//
//   test::ShowOnDesktop(window);
//   test::ChooseInCombo(*test::FieldBeside(window, "购货单位:"), "乙公司");
//   test::Click(test::Button(window, "查询"));
//   test::DoubleClickCell(*grid, 2, 1);
//   test::Type("12"); test::Press(Qt::Key_Tab);
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QModelIndex>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QTreeView>
#include <QWidget>

namespace koval::ui {
class FlexGrid;
}

namespace koval::test {

// Shows `window` (at `size` when given), waits until the X server has it on screen and gives it
// the focus, as a click on its title bar would. Fails the test when it never becomes active.
void ShowOnDesktop(QWidget& window, QSize size = {});

// A caption as a person reads it: the mnemonic marks ("&", "(&O)") left out, blanks trimmed.
QString ReadableCaption(const QString& caption);

// The one visible widget under `root` whose caption reads `caption` (a button's, check box's,
// label's or group box's text, as ReadableCaption gives it). Fails the test when there is none
// or more than one; answers null then.
QWidget* Shown(QWidget& root, const QString& caption);
QAbstractButton* Button(QWidget& root, const QString& caption);
// The input widget a person fills in after the label `caption`: the nearest visible edit, combo
// or spin box to the label's right on its line (or just below it when none is on its line).
QWidget* FieldBeside(QWidget& root, const QString& caption);

// Mouse input at the centre of `widget` (or at `at`, in its coordinates).
void Click(QWidget* widget, QPoint at = {-1, -1}, Qt::KeyboardModifiers modifiers = {});
void DoubleClick(QWidget* widget, QPoint at = {-1, -1});
void RightClick(QWidget* widget, QPoint at = {-1, -1});

// A cell of a grid as it is drawn: row and column as the grid counts them, heading rows and the
// marker column included. Fails the test when the cell is not in view.
void ClickCell(ui::FlexGrid& grid, int row, int col, Qt::KeyboardModifiers modifiers = {});
void DoubleClickCell(ui::FlexGrid& grid, int row, int col);
void RightClickCell(ui::FlexGrid& grid, int row, int col);
// Opens a closed branch of a tree by a click on its branch sign.
void OpenBranch(QTreeView& tree, const QModelIndex& branch);
// Opens the closed branches above the item of a tree, each by a click on its branch sign, so
// that the item is shown.
void OpenBranches(QTreeView& tree, const QModelIndex& index);
// An item of any list, table or tree view, by its model index.
void ClickItem(QAbstractItemView& view, const QModelIndex& index);
void DoubleClickItem(QAbstractItemView& view, const QModelIndex& index);

// Scrolls a view to the far end of one of its scroll bars, by clicks into the bar's trough.
void ScrollToEnd(QAbstractScrollArea& view, Qt::Orientation orientation);

// Keys typed into the widget that has the focus; fails the test when nothing has it.
void Type(const QString& text);
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {});
// The widget the keys would reach.
QWidget* FocusWidget();

// Opens the combo's list by clicking its arrow (an in-place cell combo as any other); fails the
// test when the list does not open. Answers the list.
QAbstractItemView* OpenList(QWidget& combo);
// Opens the combo's list by clicking its arrow and clicks the entry that reads `text`.
void ChooseInCombo(QWidget& combo, const QString& text);
// Clicks the item `text` of a menu that is open (a popup, or a submenu opened on the way).
void ChooseInMenu(QMenu& menu, const QString& text);
// Clicks the menu bar's menu `menu` open and its item `text` ("采购管理", "采购入库单").
void ChooseInMenuBar(QMenuBar& bar, const QString& menu, const QString& text);
// The popup menu that is open now, or null.
QMenu* OpenMenu();

// Lets the events that the last input queued (deferred calls, repaints) run.
void Settle();

}  // namespace koval::test
