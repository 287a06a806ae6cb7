/*
 * Filters keys before the base window sees them, and gives a grid and both its headers one
 * context-menu handler that ends in PopUpHostMenu.
 */
#include "client/query/QueryWindow.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>

namespace koval::client {

void QueryWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    focusNextChild();
    return;
  }
  // Returning here leaves the event accepted, so neither the base class nor a parent widget gets
  // the Escape.
  if (event->key() == Qt::Key_Escape) return;
  CModuleWindow::keyPressEvent(event);
}

void QueryWindow::OfferMenuOn(QTableView& grid, std::function<QList<QAction*>()> own) {
  for (QAbstractScrollArea* area : {static_cast<QAbstractScrollArea*>(&grid),
                                    static_cast<QAbstractScrollArea*>(grid.horizontalHeader()),
                                    static_cast<QAbstractScrollArea*>(grid.verticalHeader())}) {
    area->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area tells where in its viewport it was clicked.
    connect(area, &QWidget::customContextMenuRequested, this, [this, area, own](const QPoint& at) {
      // `own` runs at each click, so its items match the state at that moment; an empty function
      // adds none.
      PopUpHostMenu(area->viewport()->mapToGlobal(at), own ? own() : QList<QAction*>{});
    });
  }
}

}  // namespace koval::client
