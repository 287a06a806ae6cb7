/*
 * Shows a definition tree in a framed QTreeWidget and hands its double clicks to
 * DefinitionTreeModel. Each fill makes the model read its groups again and then rebuilds all the
 * items from them. The items carry nothing but text, so the model finds a clicked definition again
 * by its text and that of its parent.
 */
#include "designer/shell/DefinitionTreeDlg.h"

#include <QGroupBox>
#include <QTreeWidget>

#include "client/widgets/FieldLabel.h"
#include "designer/shell/CFormsmithApp.h"
#include "designer/shell/CMainFrame.h"
#include "designer/shell/DesignMessages.h"
#include "designer/shell/FrameTitle.h"

namespace koval::designer {

// The main window is looked up when a message is sent, not when the dialog is built. FillTree runs
// last because it needs Tree.
DefinitionTreeDlg::DefinitionTreeDlg(int mode, const QString& frameTitle, QWidget* parent)
    : QWidget(parent),
      model_(mode, [](int message) { SendDesignMessage(theApp.m_pMainWnd, message); }) {
  Frame = new QGroupBox(frameTitle, this);
  Tree = new QTreeWidget(this);
  Tree->setAccessibleName(client::CaptionName(frameTitle));
  Tree->setHeaderHidden(true);
  Tree->setStyleSheet("QTreeWidget { background-color: rgb(90,90,90); color: rgb(255,255,255); }");
  connect(Tree, &QTreeWidget::itemDoubleClicked, this, &DefinitionTreeDlg::OnTreeDblClk);
  FillTree();
}

DefinitionTreeDlg::~DefinitionTreeDlg() = default;

void DefinitionTreeDlg::FillTree() {
  model_.FillTree();
  // Repainting stays off while the items are replaced, so no half-built tree shows; it must be
  // turned on again at the end.
  Tree->setUpdatesEnabled(false);
  Tree->clear();
  auto* root = new QTreeWidgetItem(Tree, QStringList{"模块"});
  for (const DefinitionGroup& group : model_.Groups()) {
    auto* groupItem = new QTreeWidgetItem(root, QStringList{QString::fromStdString(group.name)});
    for (const TreeItemRecord& item : group.items)
      new QTreeWidgetItem(groupItem, QStringList{QString::fromStdString(item.definitionName)});
  }
  root->setExpanded(true);
  Tree->setCurrentItem(root);
  Tree->setUpdatesEnabled(true);
}

void DefinitionTreeDlg::OnTreeDblClk() {
  QTreeWidgetItem* item = Tree->currentItem();
  if (!item) return;
  // A top-level item passes an empty parent text. A root without children gets past the model's
  // child test, but Items is empty then and nothing opens.
  const std::string parent = item->parent() ? item->parent()->text(0).toStdString() : "";
  model_.OnTreeDblClk(item->text(0).toStdString(), parent, item->childCount() > 0);
}

void DefinitionTreeDlg::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const QRect client = rect();
  Frame->setGeometry(client.adjusted(5, 5, -5, -5));
  Tree->setGeometry(BelowFrameTitle(*Frame, client.adjusted(10, 20, -10, -10)));
}

}  // namespace koval::designer
