#include "client/finance/CSelSubjectDlg.h"

#include <QHBoxLayout>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "client/admin/WaitCursor.h"
#include "client/finance/DialogGround.h"
#include "client/widgets/CXPButton.h"
#include "client/widgets/FieldLabel.h"

namespace koval::client {
namespace {

constexpr int kNodeRole = Qt::UserRole + 1;

void AddChildren(QTreeWidgetItem* item, const SubjectNode& node) {
  for (const std::unique_ptr<SubjectNode>& child : node.children) {
    auto* childItem = new QTreeWidgetItem(item, {QString::fromStdString(child->text)});
    childItem->setData(0, Qt::UserRole, child->id);
    childItem->setData(0, kNodeRole, QVariant::fromValue(static_cast<const void*>(child.get())));
    AddChildren(childItem, *child);
  }
}

}  // namespace

CSelSubjectDlg::CSelSubjectDlg(int32_t mode, QWidget* parent)
    : QDialog(parent),
      Tree(new QTreeWidget(this)),
      OkButton(new CXPButton(QStringLiteral("确定(&O)"), this)),
      CancelButton(new CXPButton(QStringLiteral("取消(&C)"), this)) {
  model_.Mode = mode;
  setWindowTitle(QStringLiteral("选择会计科目"));
  NameList(*Tree, windowTitle(), QStringLiteral("科目"));
  SetDialogGround(*this);
  QPalette treeGround = Tree->palette();
  treeGround.setColor(QPalette::Base, palette().color(QPalette::Window));
  Tree->setPalette(treeGround);
  Tree->setHeaderHidden(true);
  Tree->setRootIsDecorated(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Tree);
  layout->addLayout(buttons);
  resize(360, 420);
  connect(OkButton, &QPushButton::clicked, this, &CSelSubjectDlg::OnOK);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(Tree, &QTreeWidget::itemDoubleClicked, this, [this] { OnOK(); });
}

int CSelSubjectDlg::DoModal() {
  OnInitDialog();
  return exec();
}

void CSelSubjectDlg::OnInitDialog() {
  WaitCursor cursor;
  Tree->clear();
  model_.LoadSubjectTree();
  const SubjectNode& root = model_.Root();
  auto* rootItem = new QTreeWidgetItem(Tree, {QString::fromStdString(root.text)});
  rootItem->setData(0, Qt::UserRole, root.id);
  rootItem->setData(0, kNodeRole, QVariant::fromValue(static_cast<const void*>(&root)));
  AddChildren(rootItem, root);
  rootItem->setExpanded(true);
}

const SubjectNode* CSelSubjectDlg::NodeOf(QTreeWidgetItem* item) const {
  if (!item) return nullptr;
  return static_cast<const SubjectNode*>(item->data(0, kNodeRole).value<const void*>());
}

void CSelSubjectDlg::OnOK() {
  if (model_.OnOK(NodeOf(Tree->currentItem()))) accept();
}

}  // namespace koval::client
