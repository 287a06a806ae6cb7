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
//   test::ChooseInMenuBar(*frame.menuBar(), "查询报表", "销售明细查询");
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QModelIndex>
#include <QPoint>
#include <QScreen>
#include <QSize>
#include <QString>
#include <QTabWidget>
#include <QTreeView>
#include <QWidget>

namespace koval::ui {
class FlexGrid;
}

namespace koval::test {

// Shows `window` (at `size` when given), waits until the X server has it on screen and gives it
// the focus, as a click on its title bar would. Fails the test when it never becomes active.
void ShowOnDesktop(QWidget& window, QSize size = {});
// Resizes a shown window, as a person drags its corner: returns once the window has the size (as
// far as its least and greatest sizes let it) and has laid itself out at it. Fails the test when
// it never gets it.
void ResizeOnDesktop(QWidget& window, QSize size);
// Waits until a window the program showed itself (a dialog it runs) is on screen with the focus,
// which a desktop gives a window as it opens (the test's X server has no window manager to do
// it), before a person types into it. Fails the test when it never gets it.
void AwaitActive(QWidget& window);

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
// The pointer moved onto the widget (it gets its enter event, the one it left its leave event).
void Hover(QWidget* widget, QPoint at = {-1, -1});
// The left button pressed at `from`, the pointer moved to `to` and the button released there (a
// column's edge dragged, a splitter moved), in the widget's coordinates.
void Drag(QWidget* widget, QPoint from, QPoint to);

// The mouse wheel turned over `widget` (at its centre, or at `at`) by `delta` eighths of a
// degree (120: one notch away from the user, negative: towards).
void Wheel(QWidget* widget, int delta, QPoint at = {-1, -1});
// A click on the box of a check box or radio button (its widget may be wider than what it draws).
void ClickBox(QAbstractButton& box);

// A cell of a grid as it is drawn: row and column as the grid counts them, heading rows and the
// marker column included. Fails the test when the cell is not in view.
void ClickCell(ui::FlexGrid& grid, int row, int col, Qt::KeyboardModifiers modifiers = {});
void DoubleClickCell(ui::FlexGrid& grid, int row, int col);
void RightClickCell(ui::FlexGrid& grid, int row, int col);
// A click on a cell of a window that has not the keys, as a desktop without a window manager
// delivers it: the press and the release reach the window before it is made the focus window,
// which it is once the click is over.
void ClickCellBeforeFocus(ui::FlexGrid& grid, int row, int col);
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
// Scrolls a view towards the far end of one of its scroll bars by dragging the bar's slider from
// where it is to the end of its trough and letting it go there.
void DragSliderToEnd(QAbstractScrollArea& view, Qt::Orientation orientation);
// Clicks the far arrow of the view's scroll bar once, as a person steps the view one line or
// column on; false when the bar is at its end already (or not shown).
bool ScrollOneStep(QAbstractScrollArea& view, Qt::Orientation orientation);

// Keys typed into the widget that has the focus; fails the test when nothing has it.
void Type(const QString& text);
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {});
// A key that presses a button (its mnemonic, Alt+O): the button shows itself pressed for a
// moment and acts as it comes up; this returns once it has acted.
void PressButtonKey(Qt::Key key, Qt::KeyboardModifiers modifiers);
// The widget the keys would reach.
QWidget* FocusWidget();
// The window a dialog or box came over, once it is closed, takes the focus again as a desktop
// gives it back, unless another modal dialog is still up.
void GiveFocusBackTo(QWidget* window);
// A click into the field, Ctrl+A and `text` typed over what it held (an edit, a spin box, an
// editable combo); a date field gets its first section double-clicked and the digits of `text`
// ("2024-02-29") typed section by section.
void ReplaceText(QWidget& field, const QString& text);

// A click into section `section` of a date field's text (0 the year, 1 the month, 2 the day of
// "yyyy-MM-dd"), between its first two digits, where a person aims at it.
void ClickDateSection(QWidget& field, int section);

// Opens the combo's list by clicking its arrow (an in-place cell combo as any other); fails the
// test when the list does not open. Answers the list.
QAbstractItemView* OpenList(QWidget& combo);
// Opens the combo's list by clicking its arrow and clicks the entry that reads `text`, or the
// entry at that place in the list (a list drawn by its owner, colour swatches, shows no texts).
void ChooseInCombo(QWidget& combo, const QString& text);
void ChooseInCombo(QWidget& combo, int entry);
// Clicks the title `text` on a menu bar and answers the menu that opened (null, failing the
// test, when none did).
QMenu* OpenMenuBarMenu(QMenuBar& bar, const QString& text);
// Clicks the item `text` of a menu that is open (a popup, or a submenu opened on the way).
void ChooseInMenu(QMenu& menu, const QString& text);
// Clicks the tab that reads `caption`.
void ChooseTab(QTabWidget& tabs, const QString& caption);
// The popup menu that is open now, or null.
QMenu* OpenMenu();
// Clicks the title `menu` on the window's menu bar, then the item `item` of the menu it opens.
void ChooseInMenuBar(QMenuBar& bar, const QString& menu, const QString& item);
// The item scrolled into view, as a person turns the wheel: only what the view shows changes.
void ScrollIntoView(QAbstractItemView& view, const QModelIndex& index);

// Until the calls the input so far queued (deferred calls, repaints) have run, with a deadline;
// fails the test when they never do. What they in turn queue later is waited for by what it does.
void AwaitInputHandled();

// The desktop's screen of 1024×768, the smallest the client is laid out for (the test's X server
// has one beside its larger main screen); null, failing the test, when there is none.
QScreen* SmallScreen();
// Shows `window` on that screen as it opens there (a main window filling the screen, any other
// window at its size in the middle) and gives it the focus. For what depends on the screen's own
// size: a dialog the window opens is moved to the main screen, which shares the coordinates of
// this one, and Qt loses it on the way.
void ShowOnSmallScreen(QWidget& window);

}  // namespace koval::test
