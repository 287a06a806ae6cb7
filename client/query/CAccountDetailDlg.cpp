/*
 * Connects the account-book widgets to an AccountDetailModel, which holds the state and does the
 * work. Most handlers run in one order: ReadControls copies the widgets into the model, the model
 * acts, and ShowModel writes the condition and the ledger back. A handler that skipped the first
 * step would let ShowModel overwrite what the operator has just entered. The first set-up runs
 * once, from ApplyModule or FirstShown, whichever comes first; a later change of table goes
 * through ReloadForTable instead.
 */
#include "client/query/CAccountDetailDlg.h"

#include <QButtonGroup>
#include <QDate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "client/query/FocusWatch.h"
#include "client/query/GridDisplay.h"
#include "client/query/OtherWindows.h"
#include "client/query/QueryViewCommands.h"
#include "client/widgets/FieldLabel.h"
#include "client/widgets/TitleBand.h"

namespace koval::client {
namespace {

const QColor kBackground(240, 236, 240);

}  // namespace

using query::WaitCursor;

CAccountDetailDlg::CAccountDetailDlg(QWidget* parent)
    : QueryWindow(parent),
      m_dtBegin(new CFlatDatetime1(this)),
      m_dtEnd(new CFlatDatetime1(this)),
      m_radioSummary(new QRadioButton(QStringLiteral("总账"), this)),
      m_radioDetail(new QRadioButton(QStringLiteral("明细"), this)),
      m_gridLedger(new ui::FlexGrid(this)),
      m_gridSecond(new ui::FlexGrid(this)),
      conditions_(new QWidget(this)) {
  setAutoFillBackground(true);
  QPalette look = palette();
  look.setColor(QPalette::Window, kBackground);
  setPalette(look);
  m_dtBegin->setDate(QDate::currentDate());
  m_dtEnd->setDate(QDate::currentDate());
  auto* kinds = new QButtonGroup(this);
  kinds->addButton(m_radioSummary, 0);
  kinds->addButton(m_radioDetail, 1);
  m_radioSummary->setChecked(true);
  auto* line = new QHBoxLayout(conditions_);
  auto* period = new QLabel(QStringLiteral("显示期间段:"), conditions_);
  NameRange(*m_dtBegin, *m_dtEnd, CaptionName(period->text()));
  line->addWidget(period);
  line->addWidget(m_dtBegin);
  line->addWidget(new QLabel(QStringLiteral("至"), conditions_));
  line->addWidget(m_dtEnd);
  line->addWidget(m_radioSummary);
  line->addWidget(m_radioDetail);
  line->addStretch();
  m_gridSecond->hide();
  auto* layout = new QVBoxLayout(this);
  // The top margin keeps the controls clear of the title band that paintEvent draws.
  layout->setContentsMargins(20, 50, 10, 10);
  layout->addWidget(conditions_);
  layout->addWidget(m_gridLedger, 1);
  layout->addWidget(m_gridSecond, 1);

  // idClicked answers to clicks and not to setChecked, so checking a button in code does not reach
  // OnBookKindChanged. The id is dropped because ReadControls reads the radio button itself.
  connect(kinds, &QButtonGroup::idClicked, this, [this](int) { OnBookKindChanged(); });
  OfferMenuOn(*m_gridLedger);
  OfferMenuOn(*m_gridSecond);
  connect(m_gridLedger, &QTableWidget::cellDoubleClicked, this,
          [this](int, int) { OnGridDblClick(); });
  connect(m_gridLedger, &QTableWidget::currentCellChanged, this,
          [this](int, int, int, int) { OnGridRowColChange(); });
}

void CAccountDetailDlg::ApplyModule(const ModuleRecord& record, Moment moment) {
  if (moment == Moment::EveryTime) {
    // Compared before the next line overwrites the old table id. Until the first set-up has run
    // there is nothing to reload, so a new id then waits for OnInitDialog.
    const bool otherTable = initialised_ && record.TableId != model_.m_nTableID;
    model_.m_nTableID = record.TableId;
    model_.m_strTitle = record.Name;
    NameList(*m_gridLedger, QString::fromStdString(record.Name), QStringLiteral("账目"));
    NameList(*m_gridSecond, QString::fromStdString(record.Name), QStringLiteral("明细"));
    if (otherTable) ReloadForTable();
    // The title is painted, not held by a widget, so a new name appears only after a repaint.
    update();
  } else if (moment == Moment::AfterCreation) {
    OnInitDialog();
  }
}

void CAccountDetailDlg::FirstShown() {
  OnInitDialog();
}

std::optional<bool> CAccountDetailDlg::CommandAvailable(int commandId) const {
  return query::SharedCommandAvailable(commandId);
}

bool CAccountDetailDlg::HandleCommand(int commandId) {
  // A command for which the shared routing gives no answer is reported as not handled.
  return query::RouteSharedCommand(*this, model_, commandId).value_or(false);
}

void CAccountDetailDlg::OnInitDialog() {
  // Both ApplyModule and FirstShown lead here. The second call must do nothing, or it would create
  // the condition controls again and reset a period the operator has changed.
  if (initialised_) return;
  initialised_ = true;
  model_.OnInitDialog(QDate::currentDate());
  m_dtBegin->setDate(model_.m_dtBegin);
  m_dtEnd->setDate(model_.m_dtEnd);
  CreateConditionControls();
  ShowModel();
}

void CAccountDetailDlg::ReloadForTable() {
  // The widths on screen belong to the ledger still in the model, so they are taken before the
  // model loads the new table. The old condition controls go before the new ones are made, because
  // m_condition holds one set.
  query::TakeWidths(model_.Ledger(), *m_gridLedger);
  model_.ReloadForTable();
  m_condition.Destroy();
  CreateConditionControls();
  ShowModel();
}

void CAccountDetailDlg::CreateConditionControls() {
  if (!query::CreateConditionControls(m_condition, model_.Conditions(), 0, conditions_)) return;
  auto* line = static_cast<QHBoxLayout*>(conditions_->layout());
  for (QWidget* w :
       {static_cast<QWidget*>(m_condition.label), static_cast<QWidget*>(m_condition.edit),
        static_cast<QWidget*>(m_condition.combo), static_cast<QWidget*>(m_condition.button)})
    if (w) {
      // The stretch is the last item of the line, and count() - 1 inserts just before it. On the
      // first call the line has six widgets and the stretch, so count() is 7 and the first control
      // lands at index 6, the next at 7.
      line->insertWidget(line->count() - 1, w);
      w->show();
    }
  if (m_condition.edit)
    m_condition.watch = query::FocusWatch(m_condition.edit, [this] { OnConditionEditKillFocus(); });
  if (m_condition.button)
    connect(m_condition.button, &QPushButton::clicked, this, &CAccountDetailDlg::OnPickCondition);
  if (m_condition.combo)
    m_condition.watch =
        query::FocusWatch(m_condition.combo, [this] { OnConditionComboKillFocus(); });
}

void CAccountDetailDlg::ReadControls() {
  model_.m_dtBegin = m_dtBegin->date();
  model_.m_dtEnd = m_dtEnd->date();
  model_.m_nBookKind = m_radioDetail->isChecked() ? 1 : 0;
  query::TakeConditionText(m_condition, model_.Conditions(), 0);
  // With a combo the model settles the choice first, and the row is shown again from the result,
  // so control and model agree before the caller goes on.
  if (m_condition.combo) {
    model_.TakeConditionChoice();
    query::ShowConditionRow(m_condition, model_.Conditions(), 0);
  }
  // Columns the operator has dragged are handed to the model here, so the ShowGrid that follows in
  // most handlers works from the widths on screen.
  query::TakeWidths(model_.Ledger(), *m_gridLedger);
}

void CAccountDetailDlg::ShowModel() {
  if (m_condition.HasControl()) query::ShowConditionRow(m_condition, model_.Conditions(), 0);
  query::ShowGrid(model_.Ledger(), *m_gridLedger);
  m_gridLedger->show();
  m_gridSecond->hide();
}

void CAccountDetailDlg::OnQuery() {
  ReadControls();
  {
    // The inner block limits the wait cursor to the model's call; it is gone before the result is
    // shown.
    WaitCursor wait;
    model_.OnQuery();
  }
  ShowModel();
}

void CAccountDetailDlg::OnBookKindChanged() {
  ReadControls();
  // ReadControls has already stored the new kind, so the argument and m_nBookKind are equal in
  // this call.
  model_.OnBookKindChanged(model_.m_nBookKind);
  ShowModel();
}

void CAccountDetailDlg::OnRefresh() {
  ReadControls();
  {
    WaitCursor wait;
    model_.OnRefresh();
  }
  ShowModel();
}

void CAccountDetailDlg::OnConditionComboKillFocus() {
  ReadControls();
  model_.LeaveConditionCombo();
  ShowModel();
}

// Unlike the combo's handler, this one reads and shows the condition row alone and leaves the
// period and the ledger as they are.
void CAccountDetailDlg::OnConditionEditKillFocus() {
  query::TakeConditionText(m_condition, model_.Conditions(), 0);
  model_.LeaveConditionEdit();
  query::ShowConditionRow(m_condition, model_.Conditions(), 0);
}

void CAccountDetailDlg::OnPickCondition() {
  ReadControls();
  auto picked =
      query::PickItem(this, model_.Conditions().Fields().sourceTables[0], model_.m_nTableID);
  // Without a pick the model keeps its condition; the controls have been read by then, but nothing
  // is shown again.
  if (!picked) return;
  model_.PickCondition(*picked);
  ShowModel();
}

void CAccountDetailDlg::OnPrint(int preview) {
  // Read first, so the printout works from the period, condition and column widths now on screen.
  ReadControls();
  model_.OnPrint(preview);
}

void CAccountDetailDlg::OnPreview(int preview) {
  ReadControls();
  model_.OnPreview(preview);
}

void CAccountDetailDlg::OnExport() {
  ReadControls();
  query::ExportThroughDialog(this, model_);
}

void CAccountDetailDlg::SaveColumnWidths() {
  model_.SaveColumnWidths(query::ViewWidths(*m_gridLedger));
}

void CAccountDetailDlg::OnGridDblClick() {
  ReadControls();
  query::AccountDetailModel::BillCard card;
  // The card is used only when the model returns true for the row; otherwise the double click
  // opens nothing.
  if (model_.OnGridDblClick(m_gridLedger->Row(), card))
    query::ShowBillCard(this, card.headTable, card.billId, card.name);
}

void CAccountDetailDlg::OnGridRowColChange() {
  model_.OnGridRowColChange(m_gridLedger->Row());
  // Only column 0 is copied back, so moving through the ledger does not show the whole grid again.
  // The loop stops at the smaller row count, so neither side is read past its end if the two
  // differ.
  for (int r = 0; r < model_.Ledger().Rows() && r < m_gridLedger->Rows(); ++r)
    m_gridLedger->SetTextMatrix(r, 0, QString::fromStdString(model_.Ledger().Text(r, 0)));
}

void CAccountDetailDlg::paintEvent(QPaintEvent* event) {
  CModuleWindow::paintEvent(event);
  QPainter painter(this);
  PaintTitleBand(painter, width(), 45, QString::fromStdString(model_.m_strTitle));
}

}  // namespace koval::client
