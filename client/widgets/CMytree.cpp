/*
 * Emits each signal before the base class handles the button, so a directly connected slot runs
 * before the tree's own reaction to that click.
 */
#include "client/widgets/CMytree.h"

#include <QMouseEvent>

namespace koval::client {

CMytree::CMytree(QWidget* parent) : QTreeWidget(parent) {}

void CMytree::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit TreeLButtonUp(event->position().toPoint());
  QTreeWidget::mouseReleaseEvent(event);
}

void CMytree::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) emit TreeRButtonDown(event->position().toPoint());
  QTreeWidget::mousePressEvent(event);
}

}  // namespace koval::client
