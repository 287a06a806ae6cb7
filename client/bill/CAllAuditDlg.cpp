#include "client/bill/CAllAuditDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cstdio>

#include "client/bill/CAuditStateDlg.h"
#include "client/shell/CFlatDatetime1.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/CXPButton.h"
#include "client/shell/ClientToolTip.h"
#include "client/shell/DialogLook.h"
#include "client/shell/Prompt.h"
#include "client/shell/ServerObject.h"
#include "common/PackedGrid.h"
#include "platform/text/Trim.h"
#include "server/admin/staffrights/ISetEmployee.h"
#include "server/base/IShowTitle.h"
#include "server/bills/IBillTable.h"

namespace koval::client {
namespace {

QString Q(const char* text) {
  return QString::fromUtf8(text);
}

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
  form->addRow(Q("期    间："),
               Row({m_dateFrom, new QLabel(Q("至"), this), m_dateTo, m_checkAllPeriod}));
  form->addRow(Q("制 单 人："), Row({m_comboMaker, m_checkAllMakers}));
  form->addRow(Q("单据范围："), Row({m_spinFirst, new QLabel(Q("至"), this), m_spinLast}));
  form->addRow(m_labelBillType, Row({m_comboBillType, m_checkAllBillTypes}));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addLayout(Row({m_btnAudit, m_btnState, m_btnExit}));
  for (CXPButton* button : {m_btnAudit, m_btnState, m_btnExit}) button->setAutoDefault(false);

  connect(m_spinFirst, &QSpinBox::valueChanged, this, [this] { OnNumberChange(); });
  connect(m_spinLast, &QSpinBox::valueChanged, this, [this] { OnNumberChange(); });
  connect(m_checkAllPeriod, &QCheckBox::toggled, this, [this] { OnAllPeriod(); });
  connect(m_checkAllMakers, &QCheckBox::toggled, this, [this] { OnAllMakers(); });
  connect(m_checkAllBillTypes, &QCheckBox::toggled, this, [this] { OnAllBillTypes(); });
  connect(m_comboBillType, &QComboBox::activated, this, [this] { OnBillTypeChange(); });
  connect(m_btnAudit, &QPushButton::clicked, this, [this] { OnAudit(); });
  connect(m_btnState, &QPushButton::clicked, this, [this] { OnAuditState(); });
  connect(m_btnExit, &QPushButton::clicked, this, [this] { reject(); });
}

int CAllAuditDlg::DoModal() {
  OnInitDialog();
  return exec();
}

bool CAllAuditDlg::OnInitDialog() {
  const QDate today = QDate::currentDate();
  m_dateFrom->setDate(QDate(today.year(), today.month(), 1));
  m_dateTo->setDate(today);
  if (!FillMakers()) return true;
  if (m_nMode == 1) {
    m_labelBillType->show();
    m_comboBillType->show();
    m_checkAllBillTypes->show();
    if (!FillBillTypes()) return true;
  }
  m_spinFirst->setRange(0, 0);
  m_spinLast->setRange(0, 0);
  UpdateNumberRange();
  initialised_ = true;
  return true;
}

int CAllAuditDlg::FillMakers() {
  auto employees =
      CreateServerObject<ISetEmployee>("staffrights.SetEmployee", CreationFailure::Silent());
  if (!employees || !theApp.SessionHostInfo) return 0;
  const HostInfoRecord& host = *theApp.SessionHostInfo;
  char database[32];
  std::snprintf(database, sizeof database, "Nadrel%04d", host.ztId);
  auto makers = PackedGrid::FromVariant(
      employees->ZtOperate(host.server, host.serverUser, database, host.serverPassword));
  if (!makers) return 0;
  for (int r = 0; r < makers->Rows(); ++r)
    m_comboMaker->addItem(QString::fromStdString(makers->CellString(r, 1)),
                          text::LeadingInt(makers->Cell(r, 0)));
  m_comboMaker->setCurrentIndex(m_comboMaker->count() > 0 ? 0 : -1);
  return 1;
}

int CAllAuditDlg::FillBillTypes() {
  m_comboBillType->clear();
  auto title = CreateServerObject<IShowTitle>(
      "billcore.ShowTitle", CreationFailure::Text("创建中间层组件失败", ui::MessageIcon::Warning));
  if (!title) return 0;
  auto types = PackedGrid::FromVariant(title->FillComboxBill(5));
  for (int r = 0; types && r < types->Rows(); ++r)
    m_comboBillType->addItem(QString::fromStdString(types->CellString(r, 1)),
                             text::LeadingInt(types->Cell(r, 0)) - 1);
  m_comboBillType->setCurrentIndex(m_comboBillType->count() > 0 ? 0 : -1);
  if (m_comboBillType->count() > 0) m_nTableID = m_comboBillType->itemData(0).toInt();
  return 1;
}

int CAllAuditDlg::UpdateNumberRange() {
  auto bills = CreateServerObject<IBillTable>("billcore.BillTable",
                                              CreationFailure::Text("创建中间层组件失败"));
  if (!bills) return 0;
  const int32_t lowest = bills->MaxMinNumber(m_nTableID, 0, theApp.LoginDate).asInt();
  const int32_t highest = bills->MaxMinNumber(m_nTableID, 1, theApp.LoginDate).asInt();
  const bool was = initialised_;
  initialised_ = false;
  m_spinFirst->setRange(lowest, highest);
  m_spinLast->setRange(lowest, highest);
  m_spinFirst->setValue(lowest);
  m_spinLast->setValue(highest);
  initialised_ = was;
  return 1;
}

void CAllAuditDlg::OnNumberChange() {
  if (!initialised_) return;
  initialised_ = false;
  const int upper = m_spinLast->maximum();
  int first = m_spinFirst->value();
  if (first > upper) first = upper;
  m_spinFirst->setValue(first);
  m_spinLast->setRange(first, upper);
  if (m_spinLast->value() < first) m_spinLast->setValue(first);
  initialised_ = true;
}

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
  m_nTableID = m_comboBillType->currentData().toInt();
  UpdateNumberRange();
}

void CAllAuditDlg::OnAudit() {
  std::string from, to;
  if (!m_checkAllPeriod->isChecked()) {
    from = m_dateFrom->date().toString("yyyy-MM-dd").toStdString();
    to = m_dateTo->date().toString("yyyy-MM-dd").toStdString();
  }
  int32_t lowest = m_spinFirst->value(), highest = m_spinLast->value();
  const std::string maker =
      m_checkAllMakers->isChecked() ? std::string() : m_comboMaker->currentText().toStdString();
  const int32_t kept = m_nTableID;
  int32_t table = m_nTableID;
  if (m_checkAllBillTypes->isChecked()) {
    table = 0;
    lowest = highest = 0;
  }
  auto bills = CreateServerObject<IBillTable>("billcore.BillTable",
                                              CreationFailure::Text("创建中间层组件失败"));
  if (!bills) return;
  const std::string auditor =
      theApp.SessionHostInfo ? theApp.SessionHostInfo->userName : std::string();
  bills->AllAudit(table, from, to, lowest, highest, maker, auditor, theApp.LoginDate);
  bills = {};
  Prompt("审核成功!", ui::MessageIcon::Warning);
  m_nTableID = kept;
  theApp.WriteOperationLog("执行批量审核操作", 1);
}

void CAllAuditDlg::OnAuditState() {
  if (m_checkAllBillTypes->isChecked()) return;
  CAuditStateDlg state(this);
  state.m_nTableID = m_nTableID;
  state.DoModal();
}

}  // namespace koval::client
