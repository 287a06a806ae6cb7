/*
 * Shows one operator's rights as a tree of tick boxes and leaves the decision about a click to the
 * model. Each tree item stores its model index, and treeItems_ holds the items in that same order,
 * so either side finds the other directly. The ticks live in the model and the icons are only
 * drawn from it: ShowTicks repaints them in place, while ShowTree rebuilds everything when another
 * operator or another set of rights is to be shown. The combo box and the model's selected
 * operator must be kept in step, because the dialogs opened from here use both.
 */
#include "client/admin/CPurviewDlg.h"

#include <QLabel>
#include <QSignalBlocker>

#include "client/admin/CEmployeeWornSetDlg.h"
#include "client/admin/CMainControlSetDlg.h"
#include "client/admin/CSetEmployeeDlg.h"
#include "client/admin/TickTree.h"
#include "client/admin/WaitCursor.h"
#include "client/widgets/CMycombobox.h"
#include "client/widgets/CXPButton.h"
#include "client/widgets/ClientToolTip.h"
#include "client/widgets/FieldLabel.h"

namespace koval::client {
namespace {

ModuleWindowRegistration CPurviewDlgRegistration(SystemWindow::Rights, [](QWidget* parent) {
  return new CPurviewDlg(parent);
});

}  // namespace

CPurviewDlg::CPurviewDlg(QWidget* parent)
    : SystemPanel(QStringLiteral("权限设置"), parent),
      OperatorBox(new CMycombobox(this)),
      RightsTreeView(new TickTree(this)),
      OperatorsButton(new CXPButton(QStringLiteral("操作员设置(&U)"), this)),
      ModifyButton(new CXPButton(QStringLiteral("修改权限(&G)"), this)),
      SaveButton(new CXPButton(QStringLiteral("确    认(&O)"), this)),
      ConsoleButton(new CXPButton(QStringLiteral("主控台设置(&M)"), this)),
      AlarmButton(new CXPButton(QStringLiteral("报警设置(&W)"), this)),
      SubdivideButton(new CXPButton(QStringLiteral("权限细分(&F)"), this)),
      RefreshButton(new CXPButton(QStringLiteral("刷新(&x)"), this)),
      Note(MakeNote(
          QStringLiteral("请注意:如果权限或主控台设置被更改，则重新登录软件后设置才能生效"))) {
  RefreshButton->hide();
  NameList(*RightsTreeView, QStringLiteral("权限设置"), QStringLiteral("权限"));
  OperatorBox->setGeometry(20, 70, 200, 22);
  QPalette colours = RightsTreeView->palette();
  colours.setColor(QPalette::Base, QColor(218, 218, 233));
  colours.setColor(QPalette::Text, Qt::black);
  RightsTreeView->setPalette(colours);
  connect(OperatorBox, &QComboBox::currentIndexChanged, this, [this] { LoadOperatorRights(); });
  connect(OperatorsButton, &QPushButton::clicked, this, &CPurviewDlg::OnOperators);
  connect(ModifyButton, &QPushButton::clicked, this, &CPurviewDlg::OnModifyRights);
  connect(SaveButton, &QPushButton::clicked, this, &CPurviewDlg::OnSaveRights);
  connect(ConsoleButton, &QPushButton::clicked, this, &CPurviewDlg::OnMainConsole);
  connect(AlarmButton, &QPushButton::clicked, this, &CPurviewDlg::OnAlarmSettings);
  connect(SubdivideButton, &QPushButton::clicked, this, &CPurviewDlg::OnSubdivideRights);
  connect(RefreshButton, &QPushButton::clicked, this, &CPurviewDlg::OnRefresh);
  connect(RightsTreeView, &CMytree::TreeLButtonUp, this, &CPurviewDlg::OnTreeLButtonUp);
  connect(RightsTreeView, &CMytree::TreeRButtonDown, this, &CPurviewDlg::OnTreeRButtonDown);
  // Comes after the connections, so FillOperators has to silence the combo box while it fills it.
  OnInitDialog();
}

// Refresh is the only command taken here; for others the caller gets false.
bool CPurviewDlg::HandleCommand(int commandId) {
  if (PanelCommandOf(commandId) != PanelCommand::Refresh) return false;
  OnRefresh();
  return true;
}

void CPurviewDlg::OnInitDialog() {
  SetClientToolTip(OperatorsButton, QStringLiteral("操作员设置"),
                   QStringLiteral("对操作员进行修改"));
  SetClientToolTip(ModifyButton, QStringLiteral("修改权限"), QStringLiteral("开始编辑权限"));
  SetClientToolTip(SaveButton, QStringLiteral("确认"), QStringLiteral("确认对权限的修改"));
  SetClientToolTip(ConsoleButton, QStringLiteral("主控台设置"), QStringLiteral("主控台设置"));
  SetClientToolTip(AlarmButton, QStringLiteral("报警功能设置"), QStringLiteral("报警功能设置"));
  SetClientToolTip(SubdivideButton, QStringLiteral("权限细分设置"), QStringLiteral("权限细分设置"));
  model_.OnInitDialog();
  FillOperators();
  // Drawn explicitly, since the silenced combo box started no loading.
  ShowTree();
}

void CPurviewDlg::FillOperators() {
  // An unblocked combo box would make the first added operator current and run LoadOperatorRights,
  // selecting index 0 in the model before Selected() is read.
  const QSignalBlocker quiet(OperatorBox);
  OperatorBox->clear();
  for (const OperatorItem& op : model_.Operators())
    OperatorBox->addItem(QString::fromStdString(op.name), op.id);
  OperatorBox->setCurrentIndex(model_.Selected());
}

void CPurviewDlg::LoadOperatorRights() {
  WaitCursor waiting;
  model_.SelectOperator(OperatorBox->currentIndex());
  ShowTree();
}

void CPurviewDlg::ShowTree() {
  RightsTreeView->setUpdatesEnabled(false);
  RightsTreeView->clear();
  // Clearing the tree has deleted its items, so the pointers kept here are dropped with them.
  treeItems_.clear();
  const RightsTree& rights = model_.Rights();
  for (int index = 0; index < rights.Count(); ++index) {
    const RightsItem& item = rights.Item(index);
    // A parent must come before its children in the model: item 5 with parent 2 is hung under
    // treeItems_[2], which has to be there already. A negative parent makes a top-level item.
    auto* node = item.parent < 0 ? new QTreeWidgetItem(RightsTreeView)
                                 : new QTreeWidgetItem(treeItems_[item.parent]);
    node->setText(0, QString::fromStdString(item.name));
    node->setData(0, Qt::UserRole, index);
    // What the logged-in operator may not give or take shows grey.
    if (!model_.MayChange(index)) node->setForeground(0, Qt::gray);
    treeItems_.push_back(node);
  }
  // Has to wait until the loop is done, because it expects an item for every model index.
  ShowTicks();
  if (!treeItems_.empty()) {
    treeItems_[RightsTree::kRoot]->setExpanded(true);
    RightsTreeView->setCurrentItem(treeItems_[RightsTree::kRoot]);
  }
  RightsTreeView->setUpdatesEnabled(true);
}

// Changes icons only, so the selection, the opened branches and the scroll position survive. It
// needs as many tree items as the model has rights; after a change in their number ShowTree is
// required.
void CPurviewDlg::ShowTicks() {
  for (int index = 0; index < model_.Rights().Count(); ++index)
    treeItems_[index]->setIcon(0, TickTree::TickIcon(model_.Rights().Item(index).ticked));
}

// An index outside the tree gives null.
QTreeWidgetItem* CPurviewDlg::TreeItem(int index) const {
  return index >= 0 && index < static_cast<int>(treeItems_.size()) ? treeItems_[index] : nullptr;
}

// No item gives -1, which callers pass on to the model as it is.
int CPurviewDlg::ModelIndex(QTreeWidgetItem* item) const {
  return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

// Works on the current item and tests the release point against its tick band, so letting go
// elsewhere changes nothing. Whether a tick may change is left to Toggle.
void CPurviewDlg::OnTreeLButtonUp(const QPoint& point) {
  QTreeWidgetItem* item = RightsTreeView->currentItem();
  if (!item || !RightsTreeView->InTickBand(item, point)) return;
  if (model_.Toggle(ModelIndex(item))) ShowTicks();
}

void CPurviewDlg::OnTreeRButtonDown(const QPoint& point) {
  if (model_.Editing != 1) return;
  // Unlike the left button, this looks up the item under the pointer and makes it current itself.
  QTreeWidgetItem* item = RightsTreeView->itemAt(point);
  if (!item || !RightsTreeView->InTickBand(item, point)) return;
  RightsTreeView->setCurrentItem(item);
  if (model_.ToggleAlone(ModelIndex(item))) ShowTicks();
}

void CPurviewDlg::OnSaveRights() {
  if (model_.SaveRights()) ShowTicks();
}

void CPurviewDlg::OnModifyRights() {
  model_.StartEditing();
}

void CPurviewDlg::OnOperators() {
  if (!model_.MayOpenOperators()) return;
  CSetEmployeeDlg operators(this);
  if (operators.exec() != QDialog::Accepted) return;
  // The id is remembered, not the position, because refilling can shift the list. If operator 7
  // moves from index 2 to index 1, the ids still match and the tree stays as it is, opened
  // branches included; only a different operator leads to a rebuild.
  const int32_t chosen = model_.SelectedOperatorId();
  model_.RefillOperators();
  FillOperators();
  if (model_.SelectedOperatorId() != chosen) ShowTree();
}

void CPurviewDlg::OnMainConsole() {
  if (!model_.MayOpenConsole()) return;
  CMainControlSetDlg console(this);
  console.exec();
}

void CPurviewDlg::OnAlarmSettings() {
  if (!model_.MayOpenAlarms()) return;
  // The id comes from the model and the name from the combo box; they describe one operator as
  // long as the two selections agree.
  CEmployeeWornSetDlg alarms(model_.SelectedOperatorId(), OperatorBox->currentText().toStdString(),
                             this);
  alarms.exec();
}

// Loads the rights of the selected operator again; the list of operators is not refilled.
void CPurviewDlg::OnRefresh() {
  WaitCursor waiting;
  model_.LoadOperatorRights();
  ShowTree();
}

void CPurviewDlg::OnSubdivideRights() {
  // Rebuilds the tree instead of repainting ticks, which also copes with a changed number of items
  // but sets the selection back to the root.
  if (model_.Subdivide(ModelIndex(RightsTreeView->currentItem()))) ShowTree();
}

void CPurviewDlg::resizeEvent(QResizeEvent* event) {
  SystemPanel::resizeEvent(event);
  // The margins leave room for the combo box above, the note below and the buttons on the right.
  // In a panel of 800 by 600 the tree spans x 20 to 649 and y 100 to 559, the note starts at y
  // 569, and the buttons stand at x 669, the last one at y 405.
  const QRect tree = rect().adjusted(20, 100, -150, -40);
  RightsTreeView->setGeometry(tree);
  Note->setGeometry(tree.left(), tree.bottom() + 10, tree.width(), 15);
  const int x = tree.right() + 20;
  const std::pair<CXPButton*, int> buttons[] = {{OperatorsButton, 0},   {ModifyButton, 65},
                                                {ConsoleButton, 125},   {AlarmButton, 185},
                                                {SubdivideButton, 245}, {SaveButton, 305}};
  for (const auto& [button, top] : buttons) button->setGeometry(x, tree.top() + top, 85, 20);
}

}  // namespace koval::client
