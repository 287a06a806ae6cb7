#include "client/admin/CEmployeeWornSetDlg.h"

#include <QGroupBox>
#include <QKeyEvent>

#include "client/admin/AdminGrid.h"
#include "client/admin/AlarmTableText.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/CXPButton.h"
#include "client/shell/ClientToolTip.h"
#include "client/shell/Prompt.h"
#include "client/shell/ServerObject.h"
#include "common/PackedGrid.h"
#include "platform/text/Trim.h"
#include "server/admin/staffrights/ISetEmployeeWorn.h"

namespace koval::client {
namespace {

using ui::FlexGrid;

constexpr int kTickColumn = 2;
// The room the operator's alarm choice has where it is kept.
constexpr size_t kAlarmTextLimit = 300;
const QString kTick = QStringLiteral("√");

}  // namespace

CEmployeeWornSetDlg::CEmployeeWornSetDlg(QWidget* parent)
    : AdminDialog(QString(), parent),
      Grid(new CTamselGrid(this)),
      SaveButton(new CXPButton(QStringLiteral("保存(&A)"), this)),
      AllButton(new CXPButton(QStringLiteral("全选(&D)"), this)),
      ClearButton(new CXPButton(QStringLiteral("清除(&D)"), this)),
      RefreshButton(new CXPButton(QStringLiteral("刷新(R)"), this)),
      ExitButton(new CXPButton(QStringLiteral("退出(&C)"), this)),
      Frame(new QGroupBox(this)) {
  resize(480, 360);
  Frame->lower();
  connect(SaveButton, &QPushButton::clicked, this, &CEmployeeWornSetDlg::OnSave);
  connect(AllButton, &QPushButton::clicked, this, &CEmployeeWornSetDlg::OnSelectAll);
  connect(ClearButton, &QPushButton::clicked, this, &CEmployeeWornSetDlg::OnClearAll);
  connect(RefreshButton, &QPushButton::clicked, this, &CEmployeeWornSetDlg::FillGrid);
  connect(ExitButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(Grid, &QTableWidget::cellDoubleClicked, this, [this] { OnGridDblClick(); });
}

void CEmployeeWornSetDlg::OnInitDialog() {
  SetClientToolTip(SaveButton, QStringLiteral("保存"), QStringLiteral("保存操作员的报警设置"));
  SetClientToolTip(AllButton, QStringLiteral("全选"), QStringLiteral("选择全部报警"));
  SetClientToolTip(ClearButton, QStringLiteral("清除"), QStringLiteral("清除全部报警"));
  SetClientToolTip(ExitButton, QStringLiteral("退出"), QStringLiteral("退出操作员报警设置"));
  SetClientToolTip(RefreshButton, QStringLiteral("刷新"), QStringLiteral("刷新表格"));
  SetUpGrid(*Grid, {{"序号", 600, FlexGrid::Align::Center},
                    {"报警模块名称", 3240, FlexGrid::Align::Left},
                    {"是否报警", 1500, FlexGrid::Align::Center}});
  Grid->SetMergeCol(0, true);
  FillGrid();
  setWindowTitle(QString::fromStdString("操作员" + OperatorName + "报警设置"));
  resizeEvent(nullptr);
}

void CEmployeeWornSetDlg::FillGrid() {
  Grid->SetRows(1);
  auto worn = CreateServerObject<ISetEmployeeWorn>("Staffrights.SetEmployeeWorn");
  if (!worn) return;
  if (auto modules = PackedGrid::FromVariant(worn->FillWornTable()))
    for (int r = 0; r < modules->Rows(); ++r) {
      Grid->AddItem(QStringLiteral("%1\t%2\t")
                        .arg(Grid->Rows())
                        .arg(QString::fromStdString(modules->CellString(r, 1))),
                    Grid->Rows());
      Grid->SetRowData(Grid->Rows() - 1, text::LeadingInt(modules->Cell(r, 0)));
    }
  SetRowHeights(*Grid);
  if (Grid->Rows() > 1) Grid->SetCurrent(1, 1);
  std::string chosen;
  if (auto rows = PackedGrid::FromVariant(worn->EmployeeWorn(OperatorId)))
    for (int r = 0; r < rows->Rows(); ++r) chosen = rows->CellString(r, 0);
  for (int row = 1; row < Grid->Rows(); ++row)
    if (AlarmTableChosen(chosen, static_cast<int32_t>(Grid->RowData(row))))
      Grid->SetTextMatrix(row, kTickColumn, kTick);
}

void CEmployeeWornSetDlg::OnGridDblClick() {
  const int row = Grid->Row();
  if (row < 1 || Grid->Col() != kTickColumn) return;
  Grid->SetTextMatrix(row, kTickColumn, Grid->TextMatrix(row, kTickColumn).isEmpty() ? kTick : "");
}

void CEmployeeWornSetDlg::SetAllTicks(const QString& tick) {
  for (int row = 1; row < Grid->Rows(); ++row) Grid->SetTextMatrix(row, kTickColumn, tick);
}

void CEmployeeWornSetDlg::OnSelectAll() {
  SetAllTicks(kTick);
}

void CEmployeeWornSetDlg::OnClearAll() {
  SetAllTicks(QString());
}

std::vector<int32_t> CEmployeeWornSetDlg::ChosenIds() const {
  std::vector<int32_t> ids;
  for (int row = 1; row < Grid->Rows(); ++row)
    if (Grid->TextMatrix(row, kTickColumn) == kTick)
      ids.push_back(static_cast<int32_t>(Grid->RowData(row)));
  return ids;
}

void CEmployeeWornSetDlg::OnSave() {
  if (Grid->Rows() < 2) return;
  auto worn = CreateServerObject<ISetEmployeeWorn>("Staffrights.SetEmployeeWorn");
  if (!worn) return;
  const std::string chosen = AlarmTableText(ChosenIds());
  if (chosen.size() > kAlarmTextLimit) {
    Prompt("选择的报警模块太多,请减少后再保存!", ui::MessageIcon::Warning);
    return;
  }
  worn->SaveEmployeeWorm(OperatorId, chosen);
  Prompt("保存成功!", ui::MessageIcon::Warning);
  theApp.WriteOperationLog("执行更改报警设置操作", 1);
}

void CEmployeeWornSetDlg::keyPressEvent(QKeyEvent* event) {
  // Enter does nothing here; Escape closes.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
  QDialog::keyPressEvent(event);
}

void CEmployeeWornSetDlg::resizeEvent(QResizeEvent* event) {
  if (event) QDialog::resizeEvent(event);
  PlaceGrid(*Grid, *Frame, {SaveButton, AllButton, ClearButton, RefreshButton, ExitButton});
}

}  // namespace koval::client
