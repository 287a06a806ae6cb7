/*
 * Turns a right click on the grid into a request to its owner: the event pops up the menu, the
 * chosen action's data comes back as a command id, and OnCommand emits the matching signal. No
 * sorting or charting happens here.
 */
#include "client/shell/COrderGrid.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>

#include "client/shell/CTradedeskApp.h"
#include "client/shell/CommandIds.h"
#include "client/shell/ContextMenus.h"

namespace koval::client {
namespace {

constexpr int kOrderGridPopup = 18;
constexpr int kChartPosition = 2;

}  // namespace

COrderGrid::COrderGrid(QWidget* parent)
    : CTamselGrid(parent), menu_(MakeContextPopup(kOrderGridPopup, this)) {
  connect(menu_, &QMenu::triggered, this,
          [this](QAction* action) { OnCommand(action->data().toInt()); });
}

QMenu* COrderGrid::PrepareContextMenu() {
  const QList<QAction*> actions = menu_->actions();
  // Positions count from zero. With three actions, 3 > 2 lets the third go; at the next call 2 > 2
  // fails, so the two before it stay.
  if (theApp.ChartCompareFlag == 0 && actions.size() > kChartPosition)
    menu_->removeAction(actions[kChartPosition]);
  return menu_;
}

void COrderGrid::OnContextMenu(const QPoint& globalPos) {
  PrepareContextMenu()->popup(globalPos);
}

void COrderGrid::contextMenuEvent(QContextMenuEvent* event) {
  OnContextMenu(event->globalPos());
  event->accept();
}

void COrderGrid::OnCommand(int commandId) {
  switch (commandId) {
    case command::kSortAscending:
      emit GridSortAsc();
      break;
    case command::kSortDescending:
      emit GridSortDesc();
      break;
    case command::kChartCompare:
      emit GridChart();
      break;
    default:
      break;
  }
}

}  // namespace koval::client
