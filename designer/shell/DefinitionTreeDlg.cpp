#include "designer/shell/DefinitionTreeDlg.h"

#include <QGroupBox>
#include <QTreeWidget>

#include "client/shell/ServerObject.h"
#include "common/PackedGrid.h"
#include "designer/shell/CFormsmithApp.h"
#include "designer/shell/CMainFrame.h"
#include "designer/shell/DesignState.h"
#include "platform/text/Trim.h"
#include "server/base/IShowTitle.h"

namespace koval::designer {

std::optional<std::vector<DefinitionGroup>> ReadDefinitionGroups() {
  auto titles = client::CreateServerObject<IShowTitle>(
      "billcore.ShowTitle",
      client::CreationFailure::Text("创建中间层组件失败!", ui::MessageIcon::Warning));
  if (!titles) return std::nullopt;
  std::vector<DefinitionGroup> groups;
  const std::optional<PackedGrid> names = PackedGrid::FromVariant(titles->Title());
  for (int g = 0; names && g < names->Rows(); ++g) {
    DefinitionGroup& group = groups.emplace_back(DefinitionGroup{names->CellString(g, 0), {}});
    const std::optional<PackedGrid> rows = PackedGrid::FromVariant(titles->ChileTitle(group.name));
    for (int r = 0; rows && r < rows->Rows(); ++r)
      group.items.push_back({group.name, rows->CellString(r, 1), text::LeadingInt(rows->Cell(r, 0)),
                             text::LeadingInt(rows->Cell(r, 2))});
  }
  return groups;
}

const TreeItemRecord* FindTreeItem(const std::vector<TreeItemRecord>& items,
                                   const std::string& definitionName,
                                   const std::string& groupName) {
  for (const TreeItemRecord& item : items)
    if (item.definitionName == definitionName && item.groupName == groupName) return &item;
  return nullptr;
}

DefinitionTreeDlg::DefinitionTreeDlg(int mode, int refreshMessage, const QString& frameTitle,
                                     QWidget* parent)
    : QWidget(parent), mode_(mode), refreshMessage_(refreshMessage) {
  Frame = new QGroupBox(frameTitle, this);
  Tree = new QTreeWidget(this);
  Tree->setHeaderHidden(true);
  Tree->setStyleSheet("QTreeWidget { background-color: rgb(90,90,90); color: rgb(255,255,255); }");
  connect(Tree, &QTreeWidget::itemDoubleClicked, this, &DefinitionTreeDlg::OnTreeDblClk);
  FillTree();
}

void DefinitionTreeDlg::FillTree() {
  Tree->setUpdatesEnabled(false);
  Tree->clear();
  Items.clear();
  auto* root = new QTreeWidgetItem(Tree, QStringList{"模块"});
  if (std::optional<std::vector<DefinitionGroup>> groups = ReadDefinitionGroups()) {
    for (const DefinitionGroup& group : *groups) {
      auto* groupItem = new QTreeWidgetItem(root, QStringList{QString::fromStdString(group.name)});
      for (const TreeItemRecord& item : group.items) {
        new QTreeWidgetItem(groupItem, QStringList{QString::fromStdString(item.definitionName)});
        Items.push_back(item);
      }
    }
  }
  root->setExpanded(true);
  Tree->setCurrentItem(root);
  Tree->setUpdatesEnabled(true);
}

void DefinitionTreeDlg::OnTreeDblClk() {
  if (RefusedWhileEditing()) return;
  QTreeWidgetItem* item = Tree->currentItem();
  if (!item || item->childCount() > 0) return;
  if (PageSwitched == 1) {
    SendDesignMessage(theApp.m_pMainWnd, FM_MODE_NEW);
    PageSwitched = 0;
  }
  const std::string parentText = item->parent() ? item->parent()->text(0).toStdString() : "";
  SelectedTableId = 0;
  if (const TreeItemRecord* found = FindTreeItem(Items, item->text(0).toStdString(), parentText)) {
    SelectedTableId = found->tableId;
    SelectedKind = found->kind;
  }
  if (SelectedTableId == 0) return;
  DesignMode = mode_;
  CurTableID = SelectedTableId;
  if (const int message = KindMessage(SelectedKind, mode_))
    SendDesignMessage(theApp.m_pMainWnd, message);
}

int DefinitionTreeDlg::KindMessage(int32_t kind, int mode) {
  switch (kind) {
    case 1:
      return FM_BASICTABLE;
    case 2:
    case 7:
      return FM_TREE;
    case 4:
      return FM_BILL;
    case 6:
      return FM_QUERYBILL;
    case 8:
      return FM_TREEQUERY;
    case 9:
      return VM_EASYTREEQUERY;
    case 10:
      return mode == 1 ? VM_DETAIL : 0;
    case 11:
      return mode == 1 ? FM_ORDER : 0;
    default:
      return 0;
  }
}

bool DefinitionTreeDlg::event(QEvent* event) {
  if (DesignMessageOf(event) == refreshMessage_) {
    OnRefresh();
    return true;
  }
  return QWidget::event(event);
}

void DefinitionTreeDlg::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const QRect client = rect();
  Tree->setGeometry(client.adjusted(10, 20, -10, -10));
  Frame->setGeometry(client.adjusted(5, 5, -5, -5));
}

}  // namespace koval::designer
