#include "client/admin/CPurviewDlg.h"

#include <QLabel>
#include <QSignalBlocker>

#include "client/admin/CEmployeeWornSetDlg.h"
#include "client/admin/CMainControlSetDlg.h"
#include "client/admin/CSetEmployeeDlg.h"
#include "client/admin/FineRight.h"
#include "client/admin/FineRightRows.h"
#include "client/admin/TickTree.h"
#include "client/admin/WaitCursor.h"
#include "client/shell/CMycombobox.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/CXPButton.h"
#include "client/shell/ClientToolTip.h"
#include "client/shell/Prompt.h"
#include "client/shell/WaitingProgram.h"
#include "platform/text/Trim.h"
#include "server/admin/staffrights/ISetEmployee.h"
#include "server/base/IShowTitle.h"

namespace koval::client {
namespace {

using ui::MessageIcon;

constexpr int32_t kRightsFunction = 10001;
constexpr const char* kNoOperators = "你还没有设置操作员，请设置操作员";
constexpr const char* kSubdivided = "执行细分权限操作";

ModuleWindowRegistration registration(SystemWindow::Rights,
                                      [](QWidget* parent) { return new CPurviewDlg(parent); });

com::Ref<ISetEmployee> CreateStaffrights() {
  return CreateServerObject<ISetEmployee>("Staffrights.SetEmployee");
}

}  // namespace

CPurviewDlg::CPurviewDlg(QWidget* parent)
    : SystemPanel(QStringLiteral("权限设置"), parent),
      OperatorBox(new CMycombobox(this)),
      RightsTreeView(new TickTree(this)),
      OperatorsButton(new CXPButton(QStringLiteral("操作员设置(&E)"), this)),
      ModifyButton(new CXPButton(QStringLiteral("修改权限(&A)"), this)),
      SaveButton(new CXPButton(QStringLiteral("确    认(&O)"), this)),
      ConsoleButton(new CXPButton(QStringLiteral("主控台设置(&M)"), this)),
      AlarmButton(new CXPButton(QStringLiteral("报警设置(&W)"), this)),
      SubdivideButton(new CXPButton(QStringLiteral("权限细分(&P)"), this)),
      RefreshButton(new CXPButton(QStringLiteral("刷新(&x)"), this)),
      Note(MakeNote(
          QStringLiteral("请注意:如果权限或主控台设置被更改，则重新登录软件后设置才能生效"))) {
  RefreshButton->hide();
  OperatorBox->setGeometry(20, 70, 200, 22);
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
  OnInitDialog();
}

bool CPurviewDlg::HandleCommand(int commandId) {
  if (PanelCommandOf(commandId) != PanelCommand::Refresh) return false;
  OnRefresh();
  return true;
}

void CPurviewDlg::OnInitDialog() {
  WaitingProgram waiting("装载数据");
  SetClientToolTip(OperatorsButton, QStringLiteral("操作员设置"),
                   QStringLiteral("对操作员进行修改"));
  SetClientToolTip(ModifyButton, QStringLiteral("修改权限"), QStringLiteral("开始编辑权限"));
  SetClientToolTip(SaveButton, QStringLiteral("确认"), QStringLiteral("确认对权限的修改"));
  SetClientToolTip(ConsoleButton, QStringLiteral("主控台设置"), QStringLiteral("主控台设置"));
  SetClientToolTip(AlarmButton, QStringLiteral("报警功能设置"), QStringLiteral("报警功能设置"));
  SetClientToolTip(SubdivideButton, QStringLiteral("权限细分设置"), QStringLiteral("权限细分设置"));
  Editing = 0;
  FillOperators();
  if (OperatorBox->count() == 0) {
    waiting.End();
    Prompt(kNoOperators, MessageIcon::Warning);
  }
  LoadOperatorRights();
  waiting.End();
  QPalette colours = RightsTreeView->palette();
  colours.setColor(QPalette::Base, QColor(218, 218, 233));
  colours.setColor(QPalette::Text, Qt::black);
  RightsTreeView->setPalette(colours);
  ReadFineRights(kRightsFunction, {{"操作员设置", &OperatorRight},
                                   {"修改权限", &ModifyRight},
                                   {"控制台设置", &ConsoleRight},
                                   {"报警设置", &AlarmRight},
                                   {"权限细分", &SubdivideRight}});
}

void CPurviewDlg::FillOperators() {
  const QSignalBlocker quiet(OperatorBox);
  OperatorBox->clear();
  auto employee = CreateStaffrights();
  if (!employee) return;
  if (auto operators = PackedGrid::FromVariant(employee->Employee(theApp.HostID)))
    for (int r = 0; r < operators->Rows(); ++r)
      OperatorBox->addItem(QString::fromStdString(operators->CellString(r, 2)),
                           text::LeadingInt(operators->Cell(r, 0)));
  if (OperatorBox->count() == 0) return;
  const QString loggedIn =
      theApp.SessionHostInfo ? QString::fromStdString(theApp.SessionHostInfo->userName) : QString();
  const int own = OperatorBox->findText(loggedIn, Qt::MatchExactly);
  OperatorBox->setCurrentIndex(own >= 0 ? own : 0);
}

int32_t CPurviewDlg::SelectedOperator() const {
  return OperatorBox->currentIndex() < 0 ? -1 : OperatorBox->currentData().toInt();
}

void CPurviewDlg::LoadOperatorRights() {
  auto employee = CreateStaffrights();
  if (!employee) return;
  // An operator that is gone answers no row: the text read before stays.
  if (auto rows = PackedGrid::FromVariant(employee->Purview(theApp.HostID, SelectedOperator())))
    for (int r = 0; r < rows->Rows(); ++r) OperatorRights = rows->CellString(r, 0);
  FillRightsTree();
  if (!OperatorRights.empty()) ShowRights();
}

void CPurviewDlg::FillRightsTree() {
  WaitCursor waiting;
  auto title = CreateServerObject<IShowTitle>("Billcore.ShowTitle",
                                              CreationFailure::Text("创建中间层组件失败"));
  if (!title) return;
  RightsTreeView->setUpdatesEnabled(false);
  RightsTreeView->clear();
  treeItems_.clear();
  const Variant answer = title->NewTitle();
  if (answer.isString())
    rights_.Build(PackedGrid::FromVariant(answer));
  else
    rights_.Clear();
  for (int index = 0; index < rights_.Count(); ++index) {
    const RightsItem& item = rights_.Item(index);
    auto* node = item.parent < 0 ? new QTreeWidgetItem(RightsTreeView)
                                 : new QTreeWidgetItem(treeItems_[item.parent]);
    node->setText(0, QString::fromStdString(item.name));
    node->setData(0, Qt::UserRole, index);
    treeItems_.push_back(node);
  }
  ShowTicks();
  if (!treeItems_.empty()) {
    treeItems_[RightsTree::kRoot]->setExpanded(true);
    RightsTreeView->setCurrentItem(treeItems_[RightsTree::kRoot]);
  }
  RightsTreeView->setUpdatesEnabled(true);
}

void CPurviewDlg::ShowRights() {
  rights_.ShowRights(OperatorRights);
  ShowTicks();
}

void CPurviewDlg::ShowTicks() {
  for (int index = 0; index < rights_.Count(); ++index)
    treeItems_[index]->setIcon(0, TickTree::TickIcon(rights_.Item(index).ticked));
}

QTreeWidgetItem* CPurviewDlg::TreeItem(int index) const {
  return index >= 0 && index < static_cast<int>(treeItems_.size()) ? treeItems_[index] : nullptr;
}

int CPurviewDlg::ModelIndex(QTreeWidgetItem* item) const {
  return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

void CPurviewDlg::OnTreeLButtonUp(const QPoint& point) {
  if (Editing != 1) return;
  QTreeWidgetItem* item = RightsTreeView->currentItem();
  if (!item || !RightsTreeView->InTickBand(item, point)) return;
  rights_.Toggle(ModelIndex(item));
  ShowTicks();
}

void CPurviewDlg::OnTreeRButtonDown(const QPoint& point) {
  if (Editing != 1) return;
  QTreeWidgetItem* item = RightsTreeView->itemAt(point);
  if (!item || !RightsTreeView->InTickBand(item, point)) return;
  RightsTreeView->setCurrentItem(item);
  rights_.ToggleAlone(ModelIndex(item));
  ShowTicks();
}

void CPurviewDlg::OnSaveRights() {
  if (Editing != 1) return;
  const std::string rightsText = rights_.RightsText();
  auto employee = CreateStaffrights();
  if (!employee) return;
  employee->AddToPurview(theApp.HostID, SelectedOperator(), rightsText);
  Editing = 0;
  Prompt("修改成功!", MessageIcon::Warning);
  theApp.WriteOperationLog("执行修改权限操作", 1);
}

bool CPurviewDlg::OperatorsExist() {
  auto employee = CreateStaffrights();
  if (!employee) return false;
  auto operators = PackedGrid::FromVariant(employee->Employee(theApp.HostID));
  if (operators && operators->Rows() > 0) return true;
  Prompt(kNoOperators, MessageIcon::Warning);
  return false;
}

void CPurviewDlg::OnModifyRights() {
  if (!OperatorsExist() || !CheckFineRight(ModifyRight)) return;
  Editing = 1;
}

void CPurviewDlg::OnOperators() {
  if (!CheckFineRight(OperatorRight)) return;
  CSetEmployeeDlg operators(this);
  if (operators.exec() == QDialog::Accepted) FillOperators();
}

void CPurviewDlg::OnMainConsole() {
  if (!OperatorsExist() || !CheckFineRight(ConsoleRight)) return;
  CMainControlSetDlg console(this);
  console.exec();
}

void CPurviewDlg::OnAlarmSettings() {
  if (!OperatorsExist() || !CheckFineRight(AlarmRight)) return;
  CEmployeeWornSetDlg alarms(this);
  alarms.OperatorId = SelectedOperator();
  alarms.OperatorName = OperatorBox->currentText().toStdString();
  alarms.exec();
}

void CPurviewDlg::OnRefresh() {
  LoadOperatorRights();
}

void CPurviewDlg::OnSubdivideRights() {
  if (!OperatorsExist() || !CheckFineRight(SubdivideRight)) return;
  if (rights_.Modules().empty()) {
    Prompt("帐套内容为空,请使用设计平台进行设计!", MessageIcon::Warning);
    return;
  }
  const int selected = ModelIndex(RightsTreeView->currentItem());
  if (selected == RightsTree::kRoot) {
    if (Prompt("此功能将细分全部模块权限，一旦执行请您重新设置操作员的权限!是否要细分权限?",
               MessageIcon::Question, ui::MessageButtons::YesNo) != ui::MessageResult::Yes)
      return;
    WaitingProgram waiting("细分权限");
    const std::string rows = WholeSetFineRightRows(rights_.Modules());
    auto title = CreateServerObject<IShowTitle>("Billcore.ShowTitle", CreationFailure::Silent());
    if (!title) {
      waiting.End();
      TellCreationFailed({});
      return;
    }
    title->SetPurview(rows, 1);
    LoadOperatorRights();
    waiting.End();
    theApp.WriteOperationLog(kSubdivided, 1);
    return;
  }
  if (selected > 0 && rights_.Item(selected).name == "系统设置") {
    Prompt("您不能单独划分系统设置模块权限!", MessageIcon::Warning);
    return;
  }
  if (selected > 0 && rights_.Item(selected).parent == RightsTree::kRoot)
    SubdivideGroup(selected);
  else
    SubdivideModule(selected);
}

void CPurviewDlg::StoreFineRights(IShowTitle& title, const std::string& rows, int32_t flag) {
  title.SetPurview(rows, flag);
  LoadOperatorRights();
  theApp.WriteOperationLog(kSubdivided, 1);
}

void CPurviewDlg::SubdivideGroup(int groupIndex) {
  auto title = CreateServerObject<IShowTitle>("Billcore.ShowTitle");
  if (!title) return;
  int32_t nextId = title->GetMaxPurview().asInt() + 1;
  std::string rows;
  // Only the modules that have no fine rights yet.
  for (int child : rights_.Item(groupIndex).children) {
    const RightsItem& module = rights_.Item(child);
    if (module.children.empty())
      rows += ModuleFineRightRows(rights_.KindOf(module.id), module.id, nextId);
  }
  if (!rows.empty()) StoreFineRights(*title, rows, 0);
}

void CPurviewDlg::SubdivideModule(int moduleIndex) {
  auto title = CreateServerObject<IShowTitle>("Billcore.ShowTitle");
  if (!title) return;
  int32_t nextId = title->GetMaxPurview().asInt() + 1;
  const int32_t id = moduleIndex >= 0 ? rights_.Item(moduleIndex).id : 0;
  if (id <= 0 || id >= 5000) {
    Prompt("不能细分此权限!", MessageIcon::Warning);
    return;
  }
  if (!rights_.Item(moduleIndex).children.empty()) return;
  const std::string rows = ModuleFineRightRows(rights_.KindOf(id), id, nextId);
  if (!rows.empty()) StoreFineRights(*title, rows, 0);
}

void CPurviewDlg::resizeEvent(QResizeEvent* event) {
  SystemPanel::resizeEvent(event);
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
