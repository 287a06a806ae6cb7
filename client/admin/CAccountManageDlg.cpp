#include "client/admin/CAccountManageDlg.h"

#include <QGroupBox>

#include "client/admin/AccountSetList.h"
#include "client/admin/AdminGrid.h"
#include "client/admin/CZtAidSetDlg.h"
#include "client/admin/FineRight.h"
#include "client/admin/WaitCursor.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/CXPButton.h"
#include "client/shell/ClientToolTip.h"
#include "client/shell/Prompt.h"
#include "client/shell/ServerObject.h"
#include "platform/text/Trim.h"
#include "server/session/IEnter.h"

namespace koval::client {
namespace {

using ui::MessageIcon;

constexpr int32_t kAccountSetsFunction = 10004;

ModuleWindowRegistration registration(SystemWindow::AccountSets, [](QWidget* parent) {
  return new CAccountManageDlg(parent);
});

com::Ref<IEnter> CreateEnter() {
  return CreateServerObject<IEnter>("gatehouse.Enter");
}

}  // namespace

CAccountManageDlg::CAccountManageDlg(QWidget* parent)
    : SystemPanel(QStringLiteral("账套管理"), parent),
      Grid(new CTamselGrid(this)),
      DeleteButton(new CXPButton(QStringLiteral("删除账套(&D)"), this)),
      ReloadButton(new CXPButton(QStringLiteral("刷    新(&X)"), this)),
      ModifyButton(new CXPButton(QStringLiteral("修改账套(&F)"), this)),
      ExitButton(new CXPButton(QStringLiteral("退   出"), this)),
      ShowAllButton(new CXPButton(QStringLiteral("全部弹出(&Z)"), this)),
      RefreshButton(new CXPButton(QStringLiteral("刷新"), this)),
      ExportButton(new CXPButton(QStringLiteral("(&I)"), this)),
      Frame(new QGroupBox(QStringLiteral("账套列表"), this)) {
  Frame->lower();
  for (CXPButton* hidden : {ExitButton, ShowAllButton, RefreshButton, ExportButton}) hidden->hide();
  connect(DeleteButton, &QPushButton::clicked, this, &CAccountManageDlg::OnDeleteSet);
  connect(ReloadButton, &QPushButton::clicked, this, &CAccountManageDlg::OnRefresh);
  connect(ModifyButton, &QPushButton::clicked, this, &CAccountManageDlg::OnModifySet);
  connect(ShowAllButton, &QPushButton::clicked, this, &CAccountManageDlg::OnShowAll);
  connect(RefreshButton, &QPushButton::clicked, this, &CAccountManageDlg::OnRefresh);
  connect(ExportButton, &QPushButton::clicked, this, &CAccountManageDlg::OnExport);
  connect(Grid, &QTableWidget::currentCellChanged, this, [this] { OnCurrentRowChange(); });
  connect(Grid, &QTableWidget::cellClicked, this, [this] { OnCurrentRowChange(); });
  connect(Grid, &QTableWidget::cellDoubleClicked, this, [this] { OnModifySet(); });
  OnInitDialog();
}

bool CAccountManageDlg::HandleCommand(int commandId) {
  switch (PanelCommandOf(commandId)) {
    case PanelCommand::Refresh:
      OnRefresh();
      return true;
    case PanelCommand::Export:
      OnExport();
      return true;
    default:
      return false;
  }
}

void CAccountManageDlg::OnInitDialog() {
  SetClientToolTip(DeleteButton, QStringLiteral("删除账套"), QStringLiteral("删除一个选定的账套"));
  SetClientToolTip(ReloadButton, QStringLiteral("刷    新"), QStringLiteral("刷新账套列表"));
  SetClientToolTip(ModifyButton, QStringLiteral("修改账套"), QStringLiteral("修改账套基本信息"));
  SetClientToolTip(ExitButton, QStringLiteral("退   出"), QStringLiteral("退出账套管理"));
  FillGrid();
  LoadList(0);
  ReadFineRights(kAccountSetsFunction,
                 {{"导出", &ExportRight}, {"删除", &DeleteRight}, {"修改", &ModifyRight}});
}

void CAccountManageDlg::FillGrid() {
  SetUpGrid(*Grid, {{"", 300},
                    {"账套编码", 1200},
                    {"单位名称", 2250},
                    {"账套名称", 3000},
                    {"所在服务器", 2250},
                    {"创建日期", 1500}});
}

void CAccountManageDlg::LoadList(int flag) {
  WaitCursor cursor;
  Grid->SetRows(1);
  auto enter = CreateEnter();
  if (!enter) return;
  const Variant answer = flag == 1 ? enter->NewAccount() : enter->NewAccountIsUse();
  if (auto sets = PackedGrid::FromVariant(answer))
    for (const AccountSetRow& set : AccountSetRowsOf(*sets)) {
      const int row = Grid->Rows();
      Grid->AddItem(QString::fromStdString("\t" + set.number + "\t" + set.unitName + "\t" +
                                           set.name + "\t" + set.server + "\t" + set.startDate),
                    row);
      Grid->SetRowData(row, set.ztId);
    }
  SetRowHeights(*Grid);
  if (Grid->Rows() > 1) Grid->SetCurrent(1, 1);
}

int CAccountManageDlg::CurrentDataRow() const {
  const int row = Grid->Row();
  return row >= 1 && row < Grid->Rows() ? row : 0;
}

void CAccountManageDlg::OnCurrentRowChange() {
  MoveMarker(*Grid, Grid->Row());
}

void CAccountManageDlg::OnDeleteSet() {
  if (!CheckFineRight(DeleteRight)) return;
  const int row = CurrentDataRow();
  if (row == 0) return;
  auto enter = CreateEnter();
  if (!enter) return;
  if (enter->ZtTotal().asInt() == 1) {
    Prompt("最后一个账套不能删除!否则您将无法登录程序!", MessageIcon::Warning);
    return;
  }
  WaitCursor cursor;
  const int col = Grid->Col();
  if (Prompt("您确认删除此账套吗,一旦删除,此账套将永远消失,请慎重!", MessageIcon::Question,
             ui::MessageButtons::OkCancel) != ui::MessageResult::Ok)
    return;
  const auto ztId = static_cast<int32_t>(Grid->RowData(row));
  enter->Delete(ztId);
  // The service keeps a set whose database it cannot drop, and says nothing: the list shows the
  // directory as it is then.
  if (auto left = PackedGrid::FromVariant(enter->SingleZtInformation(ztId));
      !left || left->Rows() > 0) {
    cursor.End();
    Prompt("删除账套失败!", MessageIcon::Error);
    LoadList(0);
    return;
  }
  const std::string number = Grid->TextMatrix(row, 1).toStdString();
  const std::string unitName = Grid->TextMatrix(row, 2).toStdString();
  const int next = RowAfterRemoval(row, Grid->Rows() - 1);
  RemoveGridRow(*Grid, row);
  Grid->SetCurrent(next, std::max(col, 1));
  OnCurrentRowChange();
  theApp.WriteOperationLog(AccountSetLogText("删除", number, unitName), 1);
}

void CAccountManageDlg::OnModifySet() {
  if (!CheckFineRight(ModifyRight)) return;
  const int row = CurrentDataRow();
  if (row == 0) return;
  const std::string number = Grid->TextMatrix(row, 1).toStdString();
  const std::string unitName = Grid->TextMatrix(row, 2).toStdString();
  CZtAidSetDlg information(this);
  information.ZtID = static_cast<int32_t>(Grid->RowData(row));
  auto enter = CreateEnter();
  if (!enter) return;
  if (auto set = PackedGrid::FromVariant(enter->SingleZtInformation(information.ZtID)))
    for (int r = 0; r < set->Rows(); ++r) {
      information.ZtName = set->CellString(r, 0);
      information.Extern = set->CellString(r, 2);
      information.IsUse = text::LeadingInt(set->Cell(r, 3));
      information.Warn = text::LeadingInt(set->Cell(r, 4));
      information.Property = text::LeadingInt(set->Cell(r, 5));
    }
  information.exec();
  LoadList(0);
  theApp.WriteOperationLog(AccountSetLogText("修改", number, unitName), 1);
}

void CAccountManageDlg::OnRefresh() {
  LoadList(0);
}

void CAccountManageDlg::OnShowAll() {
  LoadList(1);
}

void CAccountManageDlg::OnExport() {
  if (!CheckFineRight(ExportRight)) return;
  ExportGrid(this, *Grid, "账套管理", 1, 5);
}

void CAccountManageDlg::resizeEvent(QResizeEvent* event) {
  SystemPanel::resizeEvent(event);
  PlaceList(*Grid, *Frame, {{DeleteButton, 65}, {ReloadButton, 135}, {ModifyButton, 205}});
}

}  // namespace koval::client
