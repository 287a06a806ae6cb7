#include "client/widgets/WholeLabels.h"

#include <QHeaderView>
#include <QTreeView>

namespace koval::client {

void ShowWholeLabels(QTreeView& tree) {
  QHeaderView* header = tree.header();
  // The column takes its labels' width (measured over the rows in view and a thousand more),
  // not the pane's.
  header->setStretchLastSection(false);
  header->setSectionResizeMode(QHeaderView::ResizeToContents);
  tree.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  tree.setTextElideMode(Qt::ElideNone);
}

}  // namespace koval::client
