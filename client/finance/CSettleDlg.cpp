#include "client/finance/CSettleDlg.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "client/admin/TickTree.h"
#include "client/admin/WaitCursor.h"
#include "client/bill/CAllAuditDlg.h"
#include "client/finance/CTurnVoucherSetDlg.h"
#include "client/shell/CTradedeskApp.h"
#include "client/widgets/CMyListCtrl.h"
#include "client/widgets/CXPButton.h"
#include "client/widgets/ClientToolTip.h"

namespace koval::client {
namespace {

constexpr int kMarkColumn = 0;
constexpr int kPeriodColumn = 1;
constexpr int kStateColumn = 2;
constexpr int kButtonLeft = 120;  // from the right edge
constexpr int kButtonWidth = 85;
constexpr int kButtonHeight = 20;

ModuleWindowRegistration CSettleDlgRegistration(SystemWindow::Settle, [](QWidget* parent) {
  return new CSettleDlg(parent);
});

}  // namespace

CSettleDlg::CSettleDlg(QWidget* parent)
    : SystemPanel(QStringLiteral("月末结账"), parent),
      MonthList(new CMyListCtrl(this)),
      BatchAuditButton(new CXPButton(QStringLiteral("批量审核(&B)"), this)),
      SelectAllButton(new CXPButton(QStringLiteral("全部选择(&L)"), this)),
      ClearAllButton(new CXPButton(QStringLiteral("全部清空(&Q)"), this)),
      InvertButton(new CXPButton(QStringLiteral("反向选择(&F)"), this)),
      SettleButton(new CXPButton(QStringLiteral("结    账(&G)"), this)),
      UnSettleButton(new CXPButton(QStringLiteral("反结账(&U)"), this)),
      ToggleButton(new CXPButton(QStringLiteral("显示反结账(&Z)"), this)),
      VoucherButton(new CXPButton(QStringLiteral("转凭证设置(&T)"), this)),
      ComputeCostButton(new CXPButton(QStringLiteral("计算成本(&J)"), this)),
      RefreshButton(new CXPButton(QStringLiteral("刷新(&X)"), this)),
      CostAmountLabel(new QLabel(QStringLiteral("摊 分 费 用 ："), this)),
      CostAmountEdit(new QLineEdit(this)),
      Frame(new QGroupBox(QStringLiteral("结账情况"), this)) {
  Frame->lower();
  CostAmountEdit->setAlignment(Qt::AlignRight);
  // The mode switch is shown, so that a settlement can be reversed from this window.
  for (QWidget* hidden :
       {static_cast<QWidget*>(UnSettleButton), static_cast<QWidget*>(RefreshButton),
        static_cast<QWidget*>(CostAmountLabel), static_cast<QWidget*>(CostAmountEdit)})
    hidden->hide();
  MonthList->viewport()->installEventFilter(this);
  CostAmountEdit->installEventFilter(this);
  connect(MonthList, &QTreeWidget::itemClicked, this, [this] { OnClickMonthList(); });
  connect(BatchAuditButton, &QPushButton::clicked, this, &CSettleDlg::OnBatchAudit);
  connect(SelectAllButton, &QPushButton::clicked, this, &CSettleDlg::OnSelectAll);
  connect(ClearAllButton, &QPushButton::clicked, this, &CSettleDlg::OnClearAll);
  connect(InvertButton, &QPushButton::clicked, this, &CSettleDlg::OnInvertSelection);
  connect(SettleButton, &QPushButton::clicked, this, &CSettleDlg::OnSettle);
  connect(UnSettleButton, &QPushButton::clicked, this, &CSettleDlg::OnUnSettle);
  connect(ToggleButton, &QPushButton::clicked, this, &CSettleDlg::OnToggleUnsettleMode);
  connect(VoucherButton, &QPushButton::clicked, this, &CSettleDlg::OnVoucherSettings);
  connect(ComputeCostButton, &QPushButton::clicked, this, &CSettleDlg::OnComputeCost);
  connect(RefreshButton, &QPushButton::clicked, this, &CSettleDlg::OnRefresh);
  OnInitDialog();
}

bool CSettleDlg::HandleCommand(int commandId) {
  if (PanelCommandOf(commandId) != PanelCommand::Refresh) return false;
  OnRefresh();
  return true;
}

void CSettleDlg::OnInitDialog() {
  const std::pair<CXPButton*, const char*> tips[] = {
      {SettleButton, "结账"},         {BatchAuditButton, "批量审核"}, {SelectAllButton, "全部选择"},
      {ClearAllButton, "全部清空"},   {InvertButton, "反向选择"},     {UnSettleButton, "反结账"},
      {ComputeCostButton, "计算成本"}};
  for (const auto& [button, title] : tips)
    SetClientToolTip(button, QString::fromUtf8(title), QString::fromUtf8(title));
  MonthList->InitStyle();
  // The item borders of the shared style leave a selected row's text white on a pale ground.
  MonthList->setStyleSheet(MonthList->styleSheet() +
                           QStringLiteral(" QTreeView::item:selected { color: black; }"));
  MonthList->SetSmallImages({TickTree::TickIcon(false), TickTree::TickIcon(true)});
  MonthList->InsertColumn(kMarkColumn, QStringLiteral("选择标记"), 80);
  MonthList->InsertColumn(kPeriodColumn, QStringLiteral("月份"), 120);
  MonthList->InsertColumn(kStateColumn, QStringLiteral("是否结账"), 150);
  WaitCursor cursor;
  model_.OnInitDialog();
  ShowRows();
}

void CSettleDlg::ShowRows() {
  MonthList->DeleteAllItems();
  const std::vector<SettleRow>& rows = model_.Rows();
  for (size_t i = 0; i < rows.size(); ++i) {
    const int row = MonthList->InsertItem(static_cast<int>(i), QString());
    MonthList->SetItemText(row, kPeriodColumn, QString::fromStdString(rows[i].label));
    MonthList->SetItemText(row, kStateColumn,
                           rows[i].settled ? QStringLiteral("已结账") : QStringLiteral("未结账"));
    MonthList->SetItemData(row, rows[i].settled ? 1 : 0);
  }
  ShowMarks();
  const bool unsettle = model_.mode() == SettleModel::Mode::Unsettle;
  SettleButton->setVisible(!unsettle);
  UnSettleButton->setVisible(unsettle);
}

void CSettleDlg::ShowMarks() {
  const std::vector<SettleRow>& rows = model_.Rows();
  for (size_t i = 0; i < rows.size(); ++i)
    MonthList->SetItemImage(static_cast<int>(i), rows[i].marked ? 1 : 0);
  CostAmountEdit->setText(QString::fromStdString(model_.CostAmount));
}

void CSettleDlg::OnRefresh() {
  WaitCursor cursor;
  model_.OnRefresh();
  ShowRows();
}

void CSettleDlg::OnClickMonthList() {
  QTreeWidgetItem* item = MonthList->currentItem();
  if (!item) return;
  model_.OnClickMonthList(MonthList->indexOfTopLevelItem(item));
  ShowMarks();
}

void CSettleDlg::OnSelectAll() {
  model_.OnSelectAll();
  ShowMarks();
}

void CSettleDlg::OnClearAll() {
  model_.OnClearAll();
  ShowMarks();
}

void CSettleDlg::OnInvertSelection() {
  model_.OnInvertSelection();
  ShowMarks();
}

void CSettleDlg::OnSettle() {
  model_.CostAmount = CostAmountEdit->text().toStdString();
  if (model_.OnSettle()) ShowRows();
}

void CSettleDlg::OnUnSettle() {
  if (model_.OnUnSettle()) ShowRows();
}

void CSettleDlg::OnComputeCost() {
  model_.CostAmount = CostAmountEdit->text().toStdString();
  if (model_.OnComputeCost()) ShowRows();
}

void CSettleDlg::OnToggleUnsettleMode() {
  model_.OnToggleUnsettleMode();
  ShowRows();
}

void CSettleDlg::OnKillFocusCostAmount() {
  model_.CostAmount = CostAmountEdit->text().toStdString();
  const bool accepted = model_.OnKillFocusCostAmount();
  CostAmountEdit->setText(QString::fromStdString(model_.CostAmount));
  if (!accepted) CostAmountEdit->setFocus();
}

void CSettleDlg::OnBatchAudit() {
  if (!model_.OnBatchAudit()) return;
  CAllAuditDlg audit;
  audit.m_nTableID = 1;
  audit.m_nMode = 1;
  audit.DoModal();
}

void CSettleDlg::OnVoucherSettings() {
  if (!model_.OnVoucherSettings()) return;
  auto* window = qobject_cast<CTurnVoucherSetDlg*>(theApp.TurnVoucherSetWindow.data());
  if (!window) {
    window = new CTurnVoucherSetDlg(this);
    theApp.TurnVoucherSetWindow = window;
  }
  window->OpenForBillTypes();
}

bool CSettleDlg::eventFilter(QObject* watched, QEvent* event) {
  if (watched == CostAmountEdit && event->type() == QEvent::FocusOut) OnKillFocusCostAmount();
  return SystemPanel::eventFilter(watched, event);
}

void CSettleDlg::resizeEvent(QResizeEvent* event) {
  SystemPanel::resizeEvent(event);
  PlaceList(*MonthList, *Frame,
            {{BatchAuditButton, 65},
             {SelectAllButton, 115},
             {ClearAllButton, 165},
             {InvertButton, 215},
             {SettleButton, 265},
             {UnSettleButton, 265},
             {VoucherButton, 315},
             {ComputeCostButton, 365},
             {ToggleButton, 415}});
  const int left = width() - kButtonLeft;
  CostAmountLabel->setGeometry(left, 465, kButtonWidth, kButtonHeight);
  CostAmountEdit->setGeometry(left, 495, kButtonWidth, kButtonHeight);
}

}  // namespace koval::client
