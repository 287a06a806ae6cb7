#include "client/query/QueryWindow.h"

#include <QKeyEvent>

namespace koval::client {

void QueryWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    focusNextChild();
    return;
  }
  if (event->key() == Qt::Key_Escape) return;
  CModuleWindow::keyPressEvent(event);
}

}  // namespace koval::client
