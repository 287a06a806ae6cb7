#pragma once
// The in-cell editors of the finance windows' grids. They are hidden with the focus handed to the
// grid first: a hidden editor that held the focus would pass it on as a Tab does, and the grid
// would take that for a move to the next cell. They pass Enter and the arrows to their window,
// which moves the current cell (TakeGridKey).
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QWidget>
#include <functional>
#include <initializer_list>

#include "client/admin/GridKeyMoves.h"
#include "platform/ui/qt/FlexGrid.h"

namespace koval::client {

inline void HideInCellEditors(QWidget& grid, std::initializer_list<QWidget*> editors) {
  for (QWidget* editor : editors)
    if (editor->hasFocus()) grid.setFocus();
  for (QWidget* editor : editors) editor->hide();
}

// A list box that opens in the cells of `column` (its entries added) shows them whole: the column
// is as wide as the box needs, and the list it opens as wide as its entries ask.
inline void FitListBoxColumn(ui::FlexGrid& grid, int column, QComboBox& box) {
  // The box takes the cell less its grid line.
  const int needed = box.sizeHint().width() + 1;
  if (grid.ColWidth(column) < needed) grid.SetColWidth(column, needed);
  box.view()->setMinimumWidth(box.view()->sizeHintForColumn(0));
}

// What a window does around a key of its grid.
struct GridKeyActions {
  std::function<void()> endEdit;
  // Whether an editor is still open after endEdit: it keeps its cell (a code that names no
  // detail subject), and the keys stay there.
  std::function<bool()> stillEditing;
  std::function<void()> beginEdit;
  std::function<void()> addLine;  // empty: Enter in the last cell does nothing
};

// A key the window got while the grid or one of its in-cell editors has the focus (the editors
// pass Enter and the arrows on, and the grid leaves Enter to its window): Enter, an arrow, Home
// or End move the current cell and open its editor (EditGridStep); true when the key was taken.
// Keys from elsewhere in the window go their own way (Enter in the password presses 连接).
inline bool TakeGridKey(const QKeyEvent& event, ui::FlexGrid& grid, const GridKeyActions& act) {
  const NavKey key = NavKeyOf(event.key());
  if (key == NavKey::Other || (event.modifiers() & ~Qt::KeypadModifier)) return false;
  QWidget* focus = QApplication::focusWidget();
  if (focus != &grid && !grid.isAncestorOf(focus)) return false;
  if (grid.Rows() <= grid.FixedRows()) return true;
  act.endEdit();
  if (act.stillEditing()) return true;
  const CellStep step = EditGridStep(key, grid.Row(), grid.Col(), grid.Rows(), grid.Cols(),
                                     static_cast<bool>(act.addLine));
  if (step.moves) grid.SetCurrent(step.row, step.col);
  if (step.then == CellStep::Then::AddRow)
    act.addLine();
  else if (step.moves || step.then == CellStep::Then::ShowEditor)
    act.beginEdit();
  return true;
}

}  // namespace koval::client
