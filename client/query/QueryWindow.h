#pragma once
// What the query windows (bill query, tree query, account book) share: of their keys, Enter moves
// on to the next control and the window never closes itself (Escape does nothing); a right click
// on their grids opens the query's menu.
#include <QList>
#include <functional>

#include "client/shell/CModuleWindow.h"

class QAction;
class QKeyEvent;
class QTableView;

namespace koval::client {

class QueryWindow : public CModuleWindow {
 public:
  using CModuleWindow::CModuleWindow;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // A right click anywhere on `grid` (a cell, the heading, the empty area) opens the query's menu
  // at the pointer, followed by the items `own` gives; the grid takes the click itself, so that
  // nothing behind it opens a menu too.
  void OfferMenuOn(QTableView& grid, std::function<QList<QAction*>()> own = {});
};

}  // namespace koval::client
