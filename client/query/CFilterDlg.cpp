#include "client/query/CFilterDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "client/query/FocusWatch.h"
#include "client/query/HeadFilter.h"
#include "client/query/QueryCommon.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/CXPButton.h"
#include "client/shell/DialogLook.h"
#include "client/shell/Prompt.h"
#include "client/shell/ServerObject.h"
#include "common/PackedGrid.h"
#include "platform/text/Trim.h"
#include "server/admin/staffrights/ISetEmployee.h"
#include "server/bills/IBillTable.h"
#include "server/trees/IQueryBill.h"

namespace koval::client {
namespace {

std::string DateOf(const QDate& date) {
  return query::DateText(date.year(), date.month(), date.day());
}

QLineEdit* NumberEdit(QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setAlignment(Qt::AlignRight);
  edit->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), parent));
  return edit;
}

}  // namespace

CFilterDlg::CFilterDlg(QWidget* parent)
    : QDialog(parent),
      FromDate(new CFlatDatetime1(this)),
      ToDate(new CFlatDatetime1(this)),
      FromNumber(NumberEdit(this)),
      ToNumber(NumberEdit(this)),
      RecorderCombo(new QComboBox(this)),
      AuditorCombo(new QComboBox(this)),
      OkButton(new CXPButton(QStringLiteral("确定(&O)"), this)),
      CancelButton(new CXPButton(QStringLiteral("取消(&C)"), this)) {
  setWindowTitle(QStringLiteral("定位条件"));
  SetDialogBackground(*this, QColor(212, 208, 220));
  const QDateTime now = QDateTime::currentDateTime();
  FromDate->setDate(now.date());
  ToDate->setDate(now.date());
  RecorderCombo->setEditable(true);
  AuditorCombo->setEditable(true);
  AuditorCombo->hide();
  auto* frame = new QGroupBox(QStringLiteral("条件"), this);
  auto* grid = new QGridLayout(frame);
  grid->addWidget(new QLabel(QStringLiteral("录入日期:"), frame), 0, 0);
  grid->addWidget(FromDate, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("至"), frame), 0, 2);
  grid->addWidget(ToDate, 0, 3);
  grid->addWidget(new QLabel(QStringLiteral("单    号:"), frame), 1, 0);
  grid->addWidget(FromNumber, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("至"), frame), 1, 2);
  grid->addWidget(ToNumber, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("录 入 人:"), frame), 2, 0);
  grid->addWidget(RecorderCombo, 2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(OkButton);
  buttons->addStretch();
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame);
  layout->addLayout(buttons);
  OkButton->setDefault(true);
  connect(OkButton, &QPushButton::clicked, this, &CFilterDlg::OnOK);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

int CFilterDlg::exec() {
  OnInitDialog();
  return QDialog::exec();
}

void CFilterDlg::OnInitDialog() {
  if (initialised_) return;
  initialised_ = true;
  const QDate from = FromDate->date();
  FromDate->setDate(QDate(from.year(), from.month(), 1));
  LoadHeadFields();
  LoadOperators();
  CreateConditionRows();
}

void CFilterDlg::LoadHeadFields() {
  auto bills = CreateServerObject<IBillTable>("Billcore.BillTable");
  if (!bills) return;
  m_heads.Load(bills->BillHead(m_nBillTableID));
}

void CFilterDlg::LoadOperators() {
  auto staff = CreateServerObject<ISetEmployee>("Staffrights.SetEmployee");
  if (!staff || !theApp.SessionHostInfo) return;
  const HostInfoRecord& host = *theApp.SessionHostInfo;
  char database[32];
  std::snprintf(database, sizeof database, "Nadrel%04d", host.ztId);
  auto operators = PackedGrid::FromVariant(
      staff->ZtOperate(host.server, host.serverUser, database, host.serverPassword));
  if (!operators) return;
  for (int r = 0; r < operators->Rows(); ++r) {
    const QString name = QString::fromStdString(operators->CellString(r, 1));
    AuditorCombo->addItem(name);
    RecorderCombo->addItem(name);
  }
  AuditorCombo->model()->sort(0);
  RecorderCombo->model()->sort(0);
  RecorderCombo->setCurrentIndex(-1);
}

void CFilterDlg::CreateConditionRows() {
  auto* rowsBox = static_cast<QGridLayout*>(findChild<QGroupBox*>()->layout());
  for (int k = 0; k < 8; ++k) {
    if (!m_heads.Shown(k)) continue;
    query::ConditionRow& row = m_rows[k];
    query::CreateConditionControls(row, m_heads, k, this);
    rowsBox->addWidget(row.label, 3 + k, 0);
    if (row.edit) {
      rowsBox->addWidget(row.edit, 3 + k, 1);
      query::OnFocusLost(row.edit, [this, k] { OnConditionEditKillFocus(k); });
    }
    if (row.button) {
      rowsBox->addWidget(row.button, 3 + k, 2);
      connect(row.button, &QPushButton::clicked, this, [this, k] { OnPickCondition(k); });
    }
    if (row.combo) {
      rowsBox->addWidget(row.combo, 3 + k, 1);
      query::OnFocusLost(row.combo, [this, k] { OnConditionComboKillFocus(k); });
      FillConditionCombo(k);
    }
  }
}

void CFilterDlg::FillConditionCombo(int k) {
  if (m_rows[k].combo)
    query::FillConditionCombo(*m_rows[k].combo, m_heads.sourceTables[k], m_heads.sourceFields[k],
                              k < 4 ? "创建中间层组件失败!" : "创建中间层组件失败");
}

void CFilterDlg::OnPickCondition(int k) {
  query::PickCondition(this, m_rows[k].edit, m_heads, k, m_nBillTableID);
}

void CFilterDlg::OnConditionComboKillFocus(int k) {
  if (m_rows[k].combo) query::ResolveConditionCombo(*m_rows[k].combo, m_heads, k);
}

void CFilterDlg::OnConditionEditKillFocus(int k) {
  if (m_rows[k].edit) query::ResolveConditionEdit(*m_rows[k].edit, m_heads, k);
}

std::string CFilterDlg::BuildLocateFilter() const {
  query::ConditionTexts texts;
  for (size_t k = 0; k < texts.size(); ++k)
    if (m_rows[k].edit) texts[k] = m_rows[k].edit->text().toStdString();
  return query::BuildHeadFilter(m_heads, texts, query::FilterFlavour::Locate);
}

void CFilterDlg::OnOK() {
  if (FromDate->date() > ToDate->date()) {
    Prompt(std::string(query::kDatesReversed), ui::MessageIcon::Warning);
    return;
  }
  auto bills = CreateServerObject<IQueryBill>("Billcore.QueryBill");
  if (!bills) return;
  const Variant answer = bills->FillDataID(
      DateOf(FromDate->date()), DateOf(ToDate->date()), RecorderCombo->currentText().toStdString(),
      text::LeadingInt(FromNumber->text().toStdString()),
      text::LeadingInt(ToNumber->text().toStdString()), m_nBillTableID + 1, BuildLocateFilter());
  auto found = PackedGrid::FromVariant(answer);
  if (!found) return;
  for (int r = 0; r < found->Rows(); ++r)
    m_arrFoundBillIds.push_back(text::LeadingInt(found->Cell(r, 0)));
  if (m_arrFoundBillIds.empty()) {
    Prompt("没有符合您要定位的项目!", ui::MessageIcon::Warning);
    return;
  }
  accept();
}

}  // namespace koval::client
