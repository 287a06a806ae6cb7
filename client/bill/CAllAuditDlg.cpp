// The batch audit's widgets, bound to its model.
#include "client/bill/CAllAuditDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include "client/bill/CAuditStateDlg.h"
#include "client/widgets/CFlatDatetime1.h"
#include "client/widgets/CXPButton.h"
#include "client/widgets/ClientToolTip.h"
#include "client/widgets/DialogLook.h"
#include "client/widgets/FieldLabel.h"

namespace koval::client {
namespace {

QString Q(const char* text) {
  return QString::fromUtf8(text);
}

// The returned layout has no parent. The form or box layout it is added to takes ownership and
// reparents the row's widgets, so a row built here has to be added to one.
QHBoxLayout* Row(std::initializer_list<QWidget*> widgets) {
  auto* row = new QHBoxLayout;
  for (QWidget* widget : widgets) row->addWidget(widget);
  return row;
}

}  // namespace

CAllAuditDlg::CAllAuditDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(Q("批量审核"));
  SetDialogBackground(*this, QColor(212, 208, 220));
  m_dateFrom = new CFlatDatetime1(this);
  m_dateTo = new CFlatDatetime1(this);
  for (CFlatDatetime1* date : {m_dateFrom, m_dateTo}) {
    date->setDisplayFormat("yyyy-MM-dd");
    date->setDate(QDate::currentDate());
  }
  m_checkAllPeriod = new QCheckBox(Q("全部"), this);
  m_comboMaker = new QComboBox(this);
  m_checkAllMakers = new QCheckBox(Q("全部"), this);
  m_spinFirst = new QSpinBox(this);
  m_spinLast = new QSpinBox(this);
  for (QSpinBox* spin : {m_spinFirst, m_spinLast}) spin->setRange(0, 0);
  m_labelBillType = new QLabel(Q("单据类型："), this);
  m_comboBillType = new QComboBox(this);
  m_checkAllBillTypes = new QCheckBox(Q("全部"), this);
  m_btnAudit = new CXPButton(Q("审核(&A)"), this);
  m_btnState = new CXPButton(Q("审核情况(&S)"), this);
  m_btnExit = new CXPButton(Q("退出(&C)"), this);
  SetClientToolTip(m_btnAudit, "审核", "审核");
  SetClientToolTip(m_btnState, "审核情况", "审核情况");
  SetClientToolTip(m_btnExit, "取消", "取消");
  for (QWidget* typeRow :
       {static_cast<QWidget*>(m_labelBillType), static_cast<QWidget*>(m_comboBillType),
        static_cast<QWidget*>(m_checkAllBillTypes)})
    typeRow->hide();

  auto* group = new QGroupBox(Q("批量审核条件"), this);
  auto* form = new QFormLayout(group);
  auto* period = new QLabel(Q("期    间："), this);
  auto* maker = new QLabel(Q("制 单 人："), this);
  auto* numbers = new QLabel(Q("单据范围："), this);
  form->addRow(period, Row({m_dateFrom, new QLabel(Q("至"), this), m_dateTo, m_checkAllPeriod}));
  form->addRow(maker, Row({m_comboMaker, m_checkAllMakers}));
  form->addRow(numbers, Row({m_spinFirst, new QLabel(Q("至"), this), m_spinLast}));
  form->addRow(m_labelBillType, Row({m_comboBillType, m_checkAllBillTypes}));
  // Each line's fields and its 全部 box are heard by the line's caption.
  NameRange(*m_dateFrom, *m_dateTo, CaptionName(period->text()));
  m_checkAllPeriod->setAccessibleName(CaptionName(period->text()) + Q(" 全部"));
  NameByCaption(*m_comboMaker, *maker);
  m_checkAllMakers->setAccessibleName(m_comboMaker->accessibleName() + Q(" 全部"));
  NameRange(*m_spinFirst, *m_spinLast, CaptionName(numbers->text()));
  NameByCaption(*m_comboBillType, *m_labelBillType);
  m_checkAllBillTypes->setAccessibleName(m_comboBillType->accessibleName() + Q(" 全部"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addLayout(Row({m_btnAudit, m_btnState, m_btnExit}));
  // QDialog makes its push buttons auto-default, which would let Enter in a field press one;
  // switching this off keeps Enter from starting an audit.
  for (CXPButton* button : {m_btnAudit, m_btnState, m_btnExit}) button->setAutoDefault(false);

  connect(m_spinFirst, &QSpinBox::valueChanged, this, [this] { OnNumberChange(); });
  connect(m_spinLast, &QSpinBox::valueChanged, this, [this] { OnNumberChange(); });
  connect(m_checkAllPeriod, &QCheckBox::toggled, this, [this] { OnAllPeriod(); });
  connect(m_checkAllMakers, &QCheckBox::toggled, this, [this] { OnAllMakers(); });
  connect(m_checkAllBillTypes, &QCheckBox::toggled, this, [this] { OnAllBillTypes(); });
  // activated reports only the operator's choices, not the clear and setCurrentIndex calls Sync
  // makes.
  connect(m_comboBillType, &QComboBox::activated, this, [this] { OnBillTypeChange(); });
  connect(m_btnAudit, &QPushButton::clicked, this, [this] { OnAudit(); });
  connect(m_btnState, &QPushButton::clicked, this, [this] { OnAuditState(); });
  connect(m_btnExit, &QPushButton::clicked, this, [this] { reject(); });
}

// The opener sets m_nTableID and m_nMode before this call, because OnInitDialog copies both into
// the model before the dialog appears.
int CAllAuditDlg::DoModal() {
  OnInitDialog();
  return exec();
}

// Copies all input but the bill type, whose index OnBillTypeChange passes to the model itself. The
// maker goes over as a list position, -1 when nothing is selected, not as an id. While Sync runs
// nothing is copied, since half-filled widgets would overwrite the model.
void CAllAuditDlg::Push() {
  if (syncing_) return;
  model_.periodStart = m_dateFrom->date();
  model_.periodEnd = m_dateTo->date();
  model_.allPeriod = m_checkAllPeriod->isChecked();
  model_.allMakers = m_checkAllMakers->isChecked();
  model_.allBillTypes = m_checkAllBillTypes->isChecked();
  model_.maker = m_comboMaker->currentIndex();
  model_.firstNumber = m_spinFirst->value();
  model_.lastNumber = m_spinLast->value();
}

// Rebuilds both lists and rewrites dates and numbers from the model with syncing_ set, so the
// signals this raises do not call back into the model. The three check boxes are not written; Push
// only reads them.
void CAllAuditDlg::Sync() {
  syncing_ = true;
  m_dateFrom->setDate(model_.periodStart);
  m_dateTo->setDate(model_.periodEnd);
  m_comboMaker->clear();
  for (const ChoiceItem& item : model_.makers)
    m_comboMaker->addItem(QString::fromStdString(item.text), item.id);
  m_comboMaker->setCurrentIndex(model_.maker);
  m_comboBillType->clear();
  for (const ChoiceItem& item : model_.billTypes)
    m_comboBillType->addItem(QString::fromStdString(item.text), item.id);
  m_comboBillType->setCurrentIndex(model_.billType);
  // The ranges go in before the values because a spin box clamps to its range. The last number's
  // minimum is the first number: if the model holds 20 and 15 with a highest of 50, the last spin
  // runs from 20 to 50 and shows 20.
  m_spinFirst->setRange(model_.lowest, model_.highest);
  m_spinLast->setRange(model_.firstNumber, model_.highest);
  m_spinFirst->setValue(model_.firstNumber);
  m_spinLast->setValue(model_.lastNumber);
  m_nTableID = model_.m_nTableID;
  syncing_ = false;
}

// Mode and table id go into the model first so that its own OnInitDialog can use them; Sync then
// shows the result.
bool CAllAuditDlg::OnInitDialog() {
  model_.m_nTableID = m_nTableID;
  model_.m_nMode = m_nMode;
  if (m_nMode == 1) {
    m_labelBillType->show();
    m_comboBillType->show();
    m_checkAllBillTypes->show();
  }
  model_.OnInitDialog();
  Sync();
  return true;
}

// There is no Push here, so Sync replaces input the model has not yet received, such as a newly
// picked date.
int CAllAuditDlg::FillMakers() {
  const int filled = model_.FillMakers();
  Sync();
  return filled;
}

int CAllAuditDlg::FillBillTypes() {
  const int filled = model_.FillBillTypes();
  Sync();
  return filled;
}

int CAllAuditDlg::UpdateNumberRange() {
  Push();
  const int updated = model_.UpdateNumberRange();
  Sync();
  return updated;
}

void CAllAuditDlg::OnNumberChange() {
  // Without this return, a setValue inside Sync would start a nested Sync, which would clear
  // syncing_ while the outer one is still writing.
  if (syncing_) return;
  Push();
  model_.OnNumberChange();
  Sync();
}

// Changes only what can be edited. The disabled dates keep their values, and the flag reaches the
// model with the next Push.
void CAllAuditDlg::OnAllPeriod() {
  const bool all = m_checkAllPeriod->isChecked();
  m_dateFrom->setEnabled(!all);
  m_dateTo->setEnabled(!all);
}

void CAllAuditDlg::OnAllMakers() {
  m_comboMaker->setEnabled(!m_checkAllMakers->isChecked());
}

void CAllAuditDlg::OnAllBillTypes() {
  const bool all = m_checkAllBillTypes->isChecked();
  for (QWidget* input : {static_cast<QWidget*>(m_comboBillType), static_cast<QWidget*>(m_spinFirst),
                         static_cast<QWidget*>(m_spinLast)})
    input->setEnabled(!all);
}

void CAllAuditDlg::OnBillTypeChange() {
  if (syncing_) return;
  Push();
  model_.OnBillTypeChange(m_comboBillType->currentIndex());
  Sync();
}

// Changing a date, a maker or a check box does not notify the model, so this Push brings them in
// before the audit. The dialog stays open afterwards.
void CAllAuditDlg::OnAudit() {
  Push();
  model_.OnAudit();
  Sync();
}

void CAllAuditDlg::OnAuditState() {
  // The state list covers one bill type, so it does not open while all types are chosen.
  if (m_checkAllBillTypes->isChecked()) return;
  CAuditStateDlg state(this);
  // Has to be set before DoModal, as the list's buttons read it when pressed.
  state.m_nTableID = model_.m_nTableID;
  state.DoModal();
}

}  // namespace koval::client
