#include "client/query/CAccountDetailDlg.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "client/query/FocusWatch.h"
#include "client/query/GridDisplay.h"
#include "client/query/LayoutFiles.h"
#include "client/query/OtherWindows.h"
#include "client/query/QueryCommands.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/Prompt.h"
#include "client/shell/ServerObject.h"
#include "client/shell/WaitingProgram.h"
#include "platform/text/Trim.h"
#include "server/base/IAccountDetail.h"
#include "server/base/ICreateTable.h"
#include "server/base/IShowTable.h"
#include "server/base/IShowTitle.h"
#include "server/bills/IBillTable.h"

namespace koval::client {
namespace {

const QColor kBackground(240, 236, 240);
constexpr char kMiddleTierFailed[] = "创建中间层失败!";

std::string DateOf(const QDate& date) {
  return query::DateText(date.year(), date.month(), date.day());
}

}  // namespace

CAccountDetailDlg::CAccountDetailDlg(QWidget* parent)
    : CModuleWindow(parent),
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
  line->addWidget(new QLabel(QStringLiteral("显示期间段:"), conditions_));
  line->addWidget(m_dtBegin);
  line->addWidget(new QLabel(QStringLiteral("至"), conditions_));
  line->addWidget(m_dtEnd);
  line->addWidget(m_radioSummary);
  line->addWidget(m_radioDetail);
  m_condition.label = new QLabel(conditions_);
  m_condition.label->hide();
  line->addWidget(m_condition.label);
  line->addStretch();
  m_gridSecond->hide();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 50, 10, 10);
  layout->addWidget(conditions_);
  layout->addWidget(m_gridLedger, 1);
  layout->addWidget(m_gridSecond, 1);

  connect(kinds, &QButtonGroup::idClicked, this, [this](int) { OnBookKindChanged(); });
  connect(m_gridLedger, &QTableWidget::cellDoubleClicked, this,
          [this](int, int) { OnGridDblClick(); });
  connect(m_gridLedger, &QTableWidget::currentCellChanged, this,
          [this](int, int, int, int) { OnGridRowColChange(); });
}

void CAccountDetailDlg::ApplyModule(const ModuleRecord& record, Moment moment) {
  if (moment == Moment::EveryTime) {
    const bool otherTable = initialised_ && record.TableId != m_nTableID;
    m_nTableID = record.TableId;
    m_strTitle = record.Name;
    if (otherTable) ReloadForTable();
    update();
  } else if (moment == Moment::AfterCreation) {
    OnInitDialog();
  }
}

void CAccountDetailDlg::FirstShown() {
  OnInitDialog();
}

bool CAccountDetailDlg::HandleCommand(int commandId) {
  using query::command::Shared;
  switch (query::command::SharedCommand(commandId)) {
    case Shared::Print:
      OnPrint(0);
      return true;
    case Shared::Preview:
      OnPreview(1);
      return true;
    case Shared::Refresh:
      OnRefresh();
      return true;
    case Shared::Export:
      OnExport();
      return true;
    case Shared::Query:
      OnQuery();
      return true;
    case Shared::None:
      return false;
  }
  return false;
}

bool CAccountDetailDlg::twoHeaderRows() const {
  return theApp.TwoHeaderRows != 0;
}

void CAccountDetailDlg::OnInitDialog() {
  if (initialised_) return;
  initialised_ = true;
  const QDate today = QDate::currentDate();
  m_dtBegin->setDate(QDate(today.year(), today.month(), 1));
  m_dtEnd->setDate(today);
  m_nConditionID = 0;
  BuildGrid();
  LoadHeadFields();
  CreateConditionControls();
  auto titles = CreateServerObject<IShowTitle>("Billcore.ShowTitle");
  if (!titles) return;
  m_heads.texts.resize(std::max<size_t>(m_heads.texts.size(), 4));
  m_nQueryRightID = titles->SingleSmallPurview(m_nTableID, "查询").asInt();
  m_nPrintRightID = titles->SingleSmallPurview(m_nTableID, "打印").asInt();
  m_nExportRightID = titles->SingleSmallPurview(m_nTableID, "导出").asInt();
}

void CAccountDetailDlg::LoadHeadFields() {
  auto bills = CreateServerObject<IBillTable>("Billcore.BillTable",
                                              CreationFailure::Text(kMiddleTierFailed));
  if (!bills) return;
  m_heads.Load(bills->BillHead(m_nTableID));
  for (int i = 0; i < 4; ++i) m_heads.states.push_back(0);
  m_heads.chosenIds.push_back(0);
  m_heads.chosenDetail.push_back(0);
}

void CAccountDetailDlg::BuildGrid() {
  auto tables = CreateServerObject<IShowTable>("Billcore.ShowTable",
                                               CreationFailure::Text(kMiddleTierFailed));
  if (!tables) return;
  m_columns = query::ReadLedgerColumns(tables->GridHead(m_nTableID, 1));
  query::LayOutLedgerGrid(m_ledger, m_columns, twoHeaderRows());
  const query::LayoutFiles files = query::LayoutFiles::OfSession();
  if (files.ztId() > 0)
    query::ApplyWidths(m_ledger, query::ReadWidths(files.WidthFile(files.Name(m_nTableID))));
  query::ShowGrid(m_ledger, *m_gridLedger);
}

void CAccountDetailDlg::ReloadForTable() {
  BuildGrid();
}

void CAccountDetailDlg::CreateConditionControls() {
  if (m_heads.states.empty() || m_heads.states[0] == 0 || m_heads.Count() == 0) return;
  query::CreateConditionControls(m_condition, m_heads, 0, conditions_);
  m_condition.label->show();
  auto* line = static_cast<QHBoxLayout*>(conditions_->layout());
  for (QWidget* w :
       {static_cast<QWidget*>(m_condition.edit), static_cast<QWidget*>(m_condition.combo),
        static_cast<QWidget*>(m_condition.button)})
    if (w) {
      line->insertWidget(line->count() - 1, w);
      w->show();
    }
  if (m_condition.edit)
    query::OnFocusLost(m_condition.edit, [this] { OnConditionEditKillFocus(); });
  if (m_condition.button)
    connect(m_condition.button, &QPushButton::clicked, this, &CAccountDetailDlg::OnPickCondition);
  if (m_condition.combo) {
    query::OnFocusLost(m_condition.combo, [this] { OnConditionComboKillFocus(); });
    FillConditionCombo();
  }
}

void CAccountDetailDlg::FillConditionCombo() {
  if (!m_condition.combo) return;
  if (m_heads.Count() == 0) {
    m_condition.combo->clear();
    m_condition.combo->addItem(QString::fromUtf8("全部"), 0);
    return;
  }
  query::FillConditionCombo(*m_condition.combo, m_heads.sourceTables[0], m_heads.sourceFields[0],
                            kMiddleTierFailed);
}

void CAccountDetailDlg::OnConditionComboKillFocus() {
  if (!m_condition.combo) return;
  m_condition.combo->setEditText(QString::fromStdString(
      std::string(text::Trim(m_condition.combo->currentText().toStdString()))));
  if (query::ResolveConditionCombo(*m_condition.combo, m_heads, 0)) OnRefresh();
}

void CAccountDetailDlg::OnConditionEditKillFocus() {
  if (m_condition.edit) query::ResolveConditionEdit(*m_condition.edit, m_heads, 0);
}

void CAccountDetailDlg::OnPickCondition() {
  if (query::PickCondition(this, m_condition.edit, m_heads, 0, m_nTableID)) OnRefresh();
}

void CAccountDetailDlg::TakeConditionText(bool trimmed) {
  if (m_heads.chosenIds.empty() || m_heads.chosenIds[0] == 0 || m_heads.Count() == 0) return;
  std::string typed = m_condition.Text();
  if (trimmed) typed = std::string(text::Trim(typed));
  if (typed.empty()) m_heads.chosenIds[0] = 0;
}

void CAccountDetailDlg::OnQuery() {
  if (!query::CheckRight(m_nQueryRightID)) return;
  setFocus();
  if (m_dtBegin->date() > m_dtEnd->date()) {
    Prompt(std::string(query::kDatesReversed), ui::MessageIcon::Warning);
    return;
  }
  m_nBookKind = m_radioDetail->isChecked() ? 1 : 0;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TakeConditionText(true);
  if (!m_heads.chosenIds.empty()) {
    m_nConditionID = m_heads.chosenIds[0];
    FillData();
    m_gridLedger->show();
    m_gridLedger->raise();
    m_gridSecond->hide();
    theApp.WriteOperationLog("执行查询" + m_strTitle + "操作", 1);
  }
  QApplication::restoreOverrideCursor();
}

void CAccountDetailDlg::OnBookKindChanged() {
  if (!query::CheckRight(m_nQueryRightID)) return;
  if (m_heads.chosenIds.empty()) return;
  TakeConditionText(false);
  m_nConditionID = m_heads.chosenIds[0];
  m_nBookKind = m_radioDetail->isChecked() ? 1 : 0;
  FillData();
  theApp.WriteOperationLog("执行查询" + m_strTitle + "操作", 1);
}

void CAccountDetailDlg::FillData() {
  WaitingProgram waiting("装载数据");
  query::TakeWidths(m_ledger, *m_gridLedger);
  m_ledger.SetRows(m_ledger.FixedRows());
  query::ShowGrid(m_ledger, *m_gridLedger);
  auto ledgers = CreateServerObject<IAccountDetail>("Billcore.AccountDetail",
                                                    CreationFailure::Text(kMiddleTierFailed));
  if (!ledgers) return;
  const Variant answer =
      ledgers->FillData(m_nTableID, m_ledger.Cols() - 2, DateOf(m_dtBegin->date()),
                        DateOf(m_dtEnd->date()), m_nConditionID, m_nBookKind);
  if (!answer.isString()) return;
  query::FillLedgerGrid(m_ledger, m_columns, answer, m_nBookKind == 1, twoHeaderRows());
  query::ShowGrid(m_ledger, *m_gridLedger);
  waiting.End();
  activateWindow();
}

void CAccountDetailDlg::OnRefresh() {
  if (!query::CheckRight(m_nQueryRightID)) return;
  if (m_heads.Shown(0) && m_heads.kinds[0] == query::kComboKind) {
    if (!m_condition.combo) return;
    const int selected = m_condition.combo->currentIndex();
    FillConditionCombo();
    if (selected != -1) m_condition.combo->setCurrentIndex(selected);
  }
  OnQuery();
}

query::PrintRequest CAccountDetailDlg::MakePrintRequest(int preview) const {
  const query::LayoutFiles files = query::LayoutFiles::OfSession();
  query::LedgerPrintInput input;
  input.settingsPath = files.PrintSettings(m_nTableID);
  input.title = m_strTitle;
  input.start = DateOf(m_dtBegin->date());
  input.end = DateOf(m_dtEnd->date());
  const std::string label = m_condition.label ? m_condition.label->text().toStdString() : "";
  if (m_condition.edit)
    input.conditions.emplace_back(label, m_condition.edit->text().toStdString());
  if (m_condition.combo)
    input.conditions.emplace_back(label, m_condition.combo->currentText().toStdString());
  input.extern_ = query::SessionExtern();
  input.preview = preview;
  input.ztId = files.ztId();
  return query::MakeLedgerPrintRequest(m_ledger, m_columns, input);
}

void CAccountDetailDlg::OnPreview(int) {
  if (const std::string refusal = query::EditStateRefusal(theApp.EditState, "预览");
      !refusal.empty()) {
    Prompt(refusal, ui::MessageIcon::Warning);
    return;
  }
  m_bPreview = 1;
  if (!query::CheckRight(m_nPrintRightID)) return;
  OnPrint(1);
}

void CAccountDetailDlg::OnPrint(int preview) {
  if (const std::string refusal = query::EditStateRefusal(theApp.EditState, "打印");
      !refusal.empty()) {
    Prompt(refusal, ui::MessageIcon::Warning);
    return;
  }
  if (m_bPreview != 1) preview = 0;
  if (!query::CheckRight(m_nPrintRightID)) {
    m_bPreview = 0;
    return;
  }
  if (m_ledger.Rows() == 0) {
    Prompt("没有打印数据!", ui::MessageIcon::Warning);
    m_bPreview = 0;
    return;
  }
  WaitingProgram waiting("装载数据");
  const query::LayoutFiles files = query::LayoutFiles::OfSession();
  query::EnsureFolder(files.Folder());
  const std::string settings = files.PrintSettings(m_nTableID);
  if (!query::WriteFile(settings, "")) {
    waiting.End();
    Prompt(settings + "\nopen file failed.", ui::MessageIcon::Warning);
    m_bPreview = 0;
    return;
  }
  const query::PrintRequest request = MakePrintRequest(preview);
  waiting.End();
  if (query::SendPrintRequest(request, kMiddleTierFailed))
    theApp.WriteOperationLog((preview ? "执行预览" : "执行打印") + m_strTitle + "操作", 1);
  m_bPreview = 0;
}

void CAccountDetailDlg::OnExport() {
  if (!query::CheckRight(m_nExportRightID)) return;
  const std::string path = query::AskExportPath(this);
  if (path.empty()) return;
  query::WriteExport(path,
                     query::ExportText(m_strTitle, DateOf(m_dtBegin->date()),
                                       DateOf(m_dtEnd->date()), m_ledger.Lines(0, 1)),
                     m_strTitle, true);
}

void CAccountDetailDlg::SaveColumnWidths() {
  const query::LayoutFiles files = query::LayoutFiles::OfSession();
  if (files.ztId() <= 0) return;
  query::EnsureFolder(files.Folder());
  if (!query::WriteFile(files.WidthFile(files.Name(m_nTableID)),
                        query::WriteItems(query::ViewWidths(*m_gridLedger))))
    Prompt("创建文件失败!", ui::MessageIcon::Error);
}

void CAccountDetailDlg::OnGridDblClick() {
  m_nBookKind = m_radioDetail->isChecked() ? 1 : 0;
  if (m_nBookKind != 1) return;
  const int row = m_gridLedger->Row();
  const int32_t billId = static_cast<int32_t>(m_ledger.RowData(row));
  if (billId == 0) return;
  const std::string name(text::Trim(m_ledger.Text(row, 5)));
  auto tables = CreateServerObject<ICreateTable>("Billcore.CreateTable",
                                                 CreationFailure::Text(kMiddleTierFailed));
  if (!tables) return;
  const Variant table = tables->tableID(name, 4);
  if (!table.isInt() || table.asInt() == 0) return;
  query::ShowBillCard(this, table.asInt(), billId, name);
}

void CAccountDetailDlg::OnGridRowColChange() {
  const int row = m_gridLedger->Row();
  for (int r = 0; r < m_ledger.Rows(); ++r) {
    m_ledger.SetText(r, 0, "");
    m_gridLedger->SetTextMatrix(r, 0, QString());
  }
  if (row > 0 && row < m_ledger.Rows()) {
    m_ledger.SetText(row, 0, "★");
    m_gridLedger->SetTextMatrix(row, 0, QStringLiteral("★"));
  }
}

void CAccountDetailDlg::paintEvent(QPaintEvent* event) {
  CModuleWindow::paintEvent(event);
  QPainter painter(this);
  painter.fillRect(0, 0, width(), 45, Qt::white);
  QFont title(QStringLiteral("楷体_GB2312"));
  title.setPixelSize(30);
  title.setWeight(QFont::DemiBold);
  title.setItalic(true);
  painter.setFont(title);
  painter.drawText(QRect(0, 5, width(), 30), Qt::AlignCenter, QString::fromStdString(m_strTitle));
}

void CAccountDetailDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    focusNextChild();
    return;
  }
  if (event->key() == Qt::Key_Escape) return;
  CModuleWindow::keyPressEvent(event);
}

}  // namespace koval::client
