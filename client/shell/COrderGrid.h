#pragma once
// The tree-query window's grid: it scrolls like CTamselGrid and offers a context menu that asks
// its owner to sort the grid up or down or to open the comparison chart. The chart item is
// offered only while the opened module allows the chart (theApp.ChartCompareFlag); once the grid
// has shown its menu without it, the item stays gone for the grid's life.
#include "client/widgets/CTamselGrid.h"

class QMenu;

namespace koval::client {

class COrderGrid : public CTamselGrid {
  Q_OBJECT

 public:
  explicit COrderGrid(QWidget* parent = nullptr);

  // The menu as it shows at `globalPos` (commands come back to OnCommand).
  void OnContextMenu(const QPoint& globalPos);
  // Takes the chart item out when the module has no chart; answers the menu to show.
  QMenu* PrepareContextMenu();
  void OnCommand(int commandId);

  QMenu* ContextMenu() const { return menu_; }

 signals:
  void GridSortAsc();   // WM_GRID_SORT_ASC
  void GridSortDesc();  // WM_GRID_SORT_DESC
  void GridChart();     // WM_GRID_CHART

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  QMenu* menu_;
};

}  // namespace koval::client
