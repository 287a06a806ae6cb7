#pragma once
// The client's tree (product picker, tree-query window, rights dialog): it tells its owner where
// the left button was released and where the right button was pressed, in the tree's own
// coordinates, before it handles the click itself; the owner hit-tests the point against an
// item's check picture and toggles it.
#include <QTreeWidget>

namespace koval::client {

class CMytree : public QTreeWidget {
  Q_OBJECT

 public:
  explicit CMytree(QWidget* parent = nullptr);

 signals:
  void TreeLButtonUp(QPoint point);    // WM_TREE_LBUTTONUP
  void TreeRButtonDown(QPoint point);  // WM_TREE_RBUTTONDOWN

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace koval::client
