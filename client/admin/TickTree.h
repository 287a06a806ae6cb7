#pragma once
// The rights window's tree: items show an empty or a ticked box as their picture, in the 16
// pixels left of their text.
#include <QIcon>

#include "client/widgets/CMytree.h"

namespace koval::client {

class TickTree : public CMytree {
 public:
  explicit TickTree(QWidget* parent = nullptr);

  // The item's text rectangle in viewport coordinates.
  QRect TextRect(QTreeWidgetItem* item) const;
  // Whether a point lies in the 16-pixel band left of the item's text that the tick box takes
  // (ends included).
  bool InTickBand(QTreeWidgetItem* item, const QPoint& point) const;

  static const QIcon& TickIcon(bool ticked);
};

}  // namespace koval::client
