#pragma once
// The in-place editor's rule as each grid's test runs it, and its Escape rule for a list that is a
// field of its own: a cell clicked, a text typed into its
// editor, the cell left by a key or a click, and then the cell's text and where the editor is.
// The rule itself is client/widgets/InPlaceEditor's; every grid that uses it runs this table with
// its own cells, texts and steps.
//
//   test::RunEditorKeys(*window->m_grid, window->Editor(), {
//       {"Enter", {1, 2}, "箱", test::Key(Qt::Key_Return), "箱", {1, 3}},
//       {"Escape", {1, 2}, "箱", test::Key(Qt::Key_Escape), "个", {1, 2}, "个"}});
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "client/widgets/InPlaceEditor.h"
#include "platform/ui/qt/FlexGrid.h"
#include "tests/support/qt/Accessibility.h"
#include "tests/support/qt/MessageBoxes.h"
#include "tests/support/qt/UserInput.h"

namespace koval::test {

struct EditorKeyCase {
  std::string name;
  std::pair<int, int> from;  // the cell clicked (unless its editor is open), its text typed over
  QString typed;             // typed over the cell's text
  std::function<void()> leave;
  QString shown;             // the cell's text afterwards, blanks around it left out
  std::pair<int, int> to;    // where the editor is open afterwards; (0, 0): none is
  QString kept = QString();  // the editor's text afterwards; null: not looked at
};

// The cell left by a key.
inline std::function<void()> Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
  return [key, modifiers] { Press(key, modifiers); };
}
// The cell left by a click on another cell.
inline std::function<void()> ClickOn(ui::FlexGrid& grid, int row, int col) {
  return [&grid, row, col] { ClickCell(grid, row, col); };
}

// The cell left by Enter, which its window refuses, the box that tells why answered on a desktop
// that gives the keys back to no window; then a click on another cell, which reaches the window
// before the keys do.
inline std::function<void()> RefusedThenClickBeforeFocus(MessageBoxes& boxes, ui::FlexGrid& grid,
                                                         int row, int col) {
  return [&boxes, &grid, row, col] {
    boxes.GiveFocusBack(false);
    Press(Qt::Key_Return);
    ClickCellBeforeFocus(grid, row, col);
    boxes.GiveFocusBack(true);
  };
}

// The cell a control laid over the grid covers: the one under its centre; (0, 0) when it is
// hidden.
inline std::pair<int, int> CellUnder(const ui::FlexGrid& grid, const QWidget& control) {
  if (!control.isVisible()) return {0, 0};
  const QPoint centre = grid.mapFromGlobal(control.mapToGlobal(control.rect().center()));
  for (int r = 0; r < grid.Rows(); ++r)
    for (int c = 0; c < grid.Cols(); ++c)
      if (grid.CellRect(r, c).contains(centre)) return {r, c};
  return {0, 0};
}

inline std::pair<int, int> OpenAt(const client::InPlaceEditor& editor) {
  if (!editor.IsOpen()) return {0, 0};
  return {editor.Shown().row, editor.Shown().col};
}

inline void RunEditorKeys(ui::FlexGrid& grid, client::InPlaceEditor& editor,
                          const std::vector<EditorKeyCase>& cases) {
  for (const EditorKeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A click on the cell whose editor is open already would only place the caret in its text.
    if (OpenAt(editor) != c.from) ClickCell(grid, c.from.first, c.from.second);
    ASSERT_EQ(OpenAt(editor), c.from) << "no editor opened over the clicked cell";
    Type(c.typed);
    c.leave();
    EXPECT_EQ(grid.TextMatrix(c.from.first, c.from.second).trimmed(), c.shown);
    EXPECT_EQ(OpenAt(editor), c.to);
    if (!c.kept.isNull()) {
      EXPECT_EQ(editor.Current().text, c.kept);
    }
    if (editor.IsOpen()) {
      EXPECT_EQ(FocusWidget(), editor.Control()) << "the editor lost the keys";
    }
  }
}

// The list of the open cell opened by its arrow, and Escape pressed twice: the first closes the
// list alone, the second the editor, the grid keeping the keys; the window is still up.
inline void EscapeStepsOut(const QWidget& window, ui::FlexGrid& grid,
                           const client::InPlaceEditor& editor) {
  const std::pair<int, int> cell = OpenAt(editor);
  ASSERT_NE(cell, std::pair(0, 0)) << "no editor open";
  QWidget* control = editor.Control();
  ASSERT_TRUE(control);
  QAbstractItemView* list = OpenList(*control);
  ASSERT_TRUE(list);
  Press(Qt::Key_Escape);
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(list->isVisible()) << "the list stayed open";
  EXPECT_EQ(OpenAt(editor), cell) << "the first Escape closed more than the list";
  EXPECT_EQ(FocusWidget(), editor.Control()) << "the editor lost the keys";
  Press(Qt::Key_Escape);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(OpenAt(editor), std::pair(0, 0)) << "the second Escape left the editor open";
  EXPECT_EQ(FocusWidget(), &grid);
}

// Text typed into a cell and thrown away by Escape, one thing at a time: the first Escape brings
// back what the cell held, the second closes the editor (the grid keeping the keys, the window
// up). Then `go` (Enter, Tab) commits nothing thrown away and steps on from the cell to `next`,
// whose editor keeps what is typed there; two Escapes close it too, and the window is still up:
// the next Escape is the window's.
inline void EscapeThrowsTheTypingAway(const QWidget& window, ui::FlexGrid& grid,
                                      client::InPlaceEditor& editor, std::pair<int, int> cell,
                                      const QString& typed, Qt::Key go, std::pair<int, int> next,
                                      const QString& typedNext) {
  if (OpenAt(editor) != cell) ClickCell(grid, cell.first, cell.second);
  ASSERT_EQ(OpenAt(editor), cell) << "no editor opened over the clicked cell";
  const QString held = grid.TextMatrix(cell.first, cell.second).trimmed();
  Type(typed);
  Press(Qt::Key_Escape);
  EXPECT_EQ(OpenAt(editor), cell) << "the first Escape closed the editor";
  EXPECT_EQ(editor.Current().text.trimmed(), held) << "the first Escape kept the typing";
  Press(Qt::Key_Escape);
  ASSERT_TRUE(window.isVisible()) << "the second Escape left the window";
  EXPECT_EQ(OpenAt(editor), std::pair(0, 0)) << "the second Escape left the editor open";
  EXPECT_EQ(FocusWidget(), &grid) << "the grid has not the keys";
  Press(go);
  EXPECT_EQ(grid.TextMatrix(cell.first, cell.second).trimmed(), held)
      << "the text thrown away was committed";
  ASSERT_EQ(OpenAt(editor), next) << "the key did not step on from the cell";
  EXPECT_EQ(FocusWidget(), editor.Control()) << "the editor lost the keys";
  const QString nextHeld = editor.Current().text;
  Type(typedNext);
  EXPECT_EQ(editor.Current().text, typedNext) << "the typing was not kept";
  Press(Qt::Key_Escape);
  EXPECT_EQ(editor.Current().text, nextHeld);
  Press(Qt::Key_Escape);
  EXPECT_TRUE(window.isVisible()) << "an Escape of the editor's left the window";
  EXPECT_EQ(OpenAt(editor), std::pair(0, 0));
  EXPECT_EQ(FocusWidget(), &grid);
}

// The same rule for a list that stands on its own (a field of a window, no grid's editor): opened
// by its arrow, the list, its box and the box's text are heard by `name` (`whileOpen` runs then);
// Escape closes the list alone, the box keeping what it shows and the keys, the window staying up.
// Where the next Escape goes is the window's.
inline void FieldListStepsOut(const QWidget& window, QComboBox& box, const QString& name,
                              const std::function<void()>& whileOpen = {}) {
  const QString shown = box.currentText();
  QAbstractItemView* list = OpenList(box);
  ASSERT_TRUE(list);
  EXPECT_EQ(AccessibleName(&box), name);
  EXPECT_EQ(AccessibleName(box.lineEdit()), name);
  EXPECT_EQ(AccessibleName(list), name);
  if (whileOpen) whileOpen();
  Press(Qt::Key_Escape);
  EXPECT_TRUE(window.isVisible()) << "the first Escape left the window";
  EXPECT_FALSE(list->isVisible()) << "the list stayed open";
  EXPECT_EQ(FocusWidget(), &box) << "the box lost the keys";
  EXPECT_EQ(box.currentText(), shown);
}

}  // namespace koval::test
