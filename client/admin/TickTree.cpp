/*
 * Draws the tick box as an item's icon and works out where it stands, so that a click on the box
 * can be told from one on the text. The 16 pixels of the picture, of the icon size and of the band
 * in InTickBand belong together: changing one means changing all three.
 */
#include "client/admin/TickTree.h"

#include <QPainter>
#include <QPixmap>
#include <QStyleOptionViewItem>

namespace koval::client {
namespace {

// The two 16 × 16 pictures: an empty box, and the same box with a tick.
QIcon DrawTickIcon(bool ticked) {
  QPixmap picture(16, 16);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::white);
  painter.drawRect(2, 2, 11, 11);
  if (ticked) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0, 128, 0), 2));
    painter.drawPolyline(QPolygon({QPoint(4, 8), QPoint(7, 11), QPoint(12, 4)}));
  }
  return QIcon(picture);
}

}  // namespace

TickTree::TickTree(QWidget* parent) : CMytree(parent) {
  setHeaderHidden(true);
  setColumnCount(1);
  setRootIsDecorated(true);
  setIconSize(QSize(16, 16));
  setDragDropMode(QAbstractItemView::NoDragDrop);
  setSelectionMode(QAbstractItemView::SingleSelection);
}

// Both icons are drawn at the first call and shared from then on. They are built from pixmaps, so
// the application object must exist by then.
const QIcon& TickTree::TickIcon(bool ticked) {
  static const QIcon empty = DrawTickIcon(false);
  static const QIcon tick = DrawTickIcon(true);
  return ticked ? tick : empty;
}

QRect TickTree::TextRect(QTreeWidgetItem* item) const {
  if (!item) return {};
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  const QModelIndex index = indexFromItem(item);
  option.rect = visualRect(index);
  // The style leaves room for the picture only when told that the item has one; without these
  // flags the text would be placed too far left.
  option.features |= QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
  option.text = item->text(0);
  option.icon = item->icon(0);
  option.decorationSize = iconSize();
  return style()->subElementRect(QStyle::SE_ItemViewItemText, &option, this);
}

bool TickTree::InTickBand(QTreeWidgetItem* item, const QPoint& point) const {
  const QRect text = TextRect(item);
  if (text.isNull()) return false;
  // With the text starting at x 40, the band covers x 24 to 40, both included.
  return point.x() >= text.left() - 16 && point.x() <= text.left() && point.y() >= text.top() &&
         point.y() <= text.bottom();
}

}  // namespace koval::client
