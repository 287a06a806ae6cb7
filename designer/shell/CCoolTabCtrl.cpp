/*
 * Turns actions in the navigation tree into design messages. An item's text is looked up in a
 * table and its message sent to the frame. Two shared flags steer this: PageSwitched makes the
 * next handled action send create mode first, and NavSelectionHandled lets only the first
 * selection act, after which items open by double click.
 */
#include "designer/shell/CCoolTabCtrl.h"

#include <QTreeWidget>

#include "designer/shell/DesignMessages.h"
#include "designer/shell/DesignState.h"

namespace koval::designer {

CCoolTabCtrl::CCoolTabCtrl(QWidget* frame, QWidget* parent) : QTabWidget(parent), frame_(frame) {
  setTabPosition(QTabWidget::South);
  // Only a change of page counts: choosing the active page again changes nothing.
  connect(this, &QTabWidget::currentChanged, this, [] { PageSwitched = 1; });
}

void CCoolTabCtrl::AddPage(QWidget* page, const QString& title, int iconId) {
  (void)iconId;
  // Adding the first page moves the current index from -1 to 0, which already sets PageSwitched.
  addTab(page, title);
}

void CCoolTabCtrl::SetNavTree(QTreeWidget* tree) {
  NavTree = tree;
  connect(tree, &QTreeWidget::itemDoubleClicked, this, &CCoolTabCtrl::OnNavTreeDblClk);
  connect(tree, &QTreeWidget::currentItemChanged, this, &CCoolTabCtrl::OnNavTreeSelChanged);
  connect(tree, &QTreeWidget::itemClicked, this, &CCoolTabCtrl::OnNavTreeClick);
}

int CCoolTabCtrl::NavMessageOf(const QString& itemText) {
  // Texts are compared whole, so they must equal the frame's item texts exactly; 创建树 does not
  // match 创建树查询.
  static const std::pair<const char*, int> kItems[] = {
      {"创建基本表", FM_BASICTABLE}, {"创建树", FM_TREE},
      {"创建单据", FM_BILL},         {"创建单据查询", FM_QUERYBILL},
      {"创建树查询", FM_TREEQUERY},  {"创建不带明细的树的查询", VM_EASYTREEQUERY},
      {"创建明细账", VM_DETAIL},     {"删除表", FM_DELETETABLE},
      {"创建单据订单", FM_ORDER},
  };
  for (const auto& [text, message] : kItems)
    if (itemText == QString::fromUtf8(text)) return message;
  return 0;
}

void CCoolTabCtrl::Dispatch(const QString& itemText, QWidget* target) {
  if (const int message = NavMessageOf(itemText)) SendDesignMessage(target, message);
}

void CCoolTabCtrl::OnNavTreeDblClk() {
  // Refused before the flag is touched, so a pending return to create mode survives until the next
  // double click.
  if (RefusedWhileEditing()) return;
  QTreeWidgetItem* item = NavTree ? NavTree->currentItem() : nullptr;
  if (!item || item->childCount() > 0) return;
  // The mode goes out before the item's own message, so the designer opens in create mode.
  if (PageSwitched == 1) {
    SendDesignMessage(NavTargetWnd, FM_MODE_NEW);
    PageSwitched = 0;
  }
  Dispatch(item->text(0), NavTargetWnd);
}

void CCoolTabCtrl::OnNavTreeSelChanged() {
  if (NavSelectionHandled == 1) return;
  // Sent to frame_, because the frame sets NavTargetWnd only after it has made the first
  // selection.
  if (PageSwitched == 1) {
    SendDesignMessage(frame_, FM_MODE_NEW);
    PageSwitched = 0;
  }
  if (QTreeWidgetItem* item = NavTree ? NavTree->currentItem() : nullptr)
    Dispatch(item->text(0), frame_);
  NavSelectionHandled = 1;
}

}  // namespace koval::designer
