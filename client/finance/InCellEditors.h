#pragma once
// The in-cell editors of the finance windows' grids are hidden with the focus handed to the grid
// first: a hidden editor that held the focus would pass it on as a Tab does, and the grid would
// take that for a move to the next cell.
#include <QWidget>
#include <initializer_list>

namespace koval::client {

inline void HideInCellEditors(QWidget& grid, std::initializer_list<QWidget*> editors) {
  for (QWidget* editor : editors)
    if (editor->hasFocus()) grid.setFocus();
  for (QWidget* editor : editors) editor->hide();
}

}  // namespace koval::client
