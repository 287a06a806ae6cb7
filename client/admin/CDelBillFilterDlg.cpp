#include "client/admin/CDelBillFilterDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "client/shell/CTradedeskApp.h"
#include "client/shell/CXPButton.h"
#include "client/shell/ClientToolTip.h"
#include "client/shell/Prompt.h"
#include "client/shell/ServerObject.h"
#include "common/PackedGrid.h"
#include "platform/text/Trim.h"
#include "server/base/IShowTitle.h"
#include "server/bills/IBillTable.h"

namespace koval::client {
namespace {

QDateEdit* MakeDateEdit(QWidget* parent) {
  auto* edit = new QDateEdit(QDate::currentDate(), parent);
  edit->setCalendarPopup(true);
  edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  return edit;
}

QSpinBox* MakeNumberEdit(QWidget* parent) {
  auto* edit = new QSpinBox(parent);
  edit->setRange(0, 0);
  edit->setKeyboardTracking(false);
  return edit;
}

Day DayOf(const QDateEdit* edit) {
  const QDate date = edit->date();
  return {date.year(), date.month(), date.day()};
}

}  // namespace

CDelBillFilterDlg::CDelBillFilterDlg(QWidget* parent)
    : AdminDialog(QStringLiteral("清除单据"), parent),
      AllButton(new QRadioButton(QStringLiteral("删除全部单据"), this)),
      ConditionButton(new QRadioButton(QStringLiteral("条件删除单据"), this)),
      BillTypeBox(new QComboBox(this)),
      FromNumber(MakeNumberEdit(this)),
      ToNumber(MakeNumberEdit(this)),
      NumberBox(new QCheckBox(this)),
      FromDate(MakeDateEdit(this)),
      ToDate(MakeDateEdit(this)),
      DateBox(new QCheckBox(this)),
      OkButton(new CXPButton(QStringLiteral("确   定(&O)"), this)),
      CancelButton(new CXPButton(QStringLiteral("取   消(&C)"), this)),
      modes_(new QButtonGroup(this)) {
  modes_->addButton(AllButton, 0);
  modes_->addButton(ConditionButton, 1);
  AllButton->setChecked(true);

  auto* conditions = new QGroupBox(QStringLiteral("删除条件"), this);
  auto* grid = new QGridLayout(conditions);
  grid->addWidget(new QLabel(QStringLiteral("单据类型："), this), 0, 0);
  grid->addWidget(BillTypeBox, 0, 1, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("单据范围："), this), 1, 0);
  grid->addWidget(FromNumber, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("至"), this), 1, 2);
  grid->addWidget(ToNumber, 1, 3);
  grid->addWidget(NumberBox, 1, 4);
  grid->addWidget(new QLabel(QStringLiteral("时间范围："), this), 2, 0);
  grid->addWidget(FromDate, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("至"), this), 2, 2);
  grid->addWidget(ToDate, 2, 3);
  grid->addWidget(DateBox, 2, 4);
  auto* modes = new QHBoxLayout;
  modes->addWidget(AllButton);
  modes->addWidget(ConditionButton);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(modes);
  layout->addWidget(conditions);
  layout->addLayout(buttons);

  connect(AllButton, &QRadioButton::clicked, this, &CDelBillFilterDlg::OnDeleteAll);
  connect(ConditionButton, &QRadioButton::clicked, this, &CDelBillFilterDlg::OnDeleteByCondition);
  connect(BillTypeBox, &QComboBox::currentIndexChanged, this, [this] { OnBillTypeChange(); });
  connect(DateBox, &QCheckBox::clicked, this, &CDelBillFilterDlg::OnDateRangeCheck);
  connect(NumberBox, &QCheckBox::clicked, this, &CDelBillFilterDlg::OnNumberRangeCheck);
  connect(FromNumber, &QSpinBox::valueChanged, this, [this] { OnNumberEditUpdate(); });
  connect(ToNumber, &QSpinBox::valueChanged, this, [this] { OnNumberEditUpdate(); });
  OkButton->setDefault(true);
  connect(OkButton, &QPushButton::clicked, this, &CDelBillFilterDlg::OnOK);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void CDelBillFilterDlg::OnInitDialog() {
  EnableConditions(0);
  {
    const QSignalBlocker quiet(BillTypeBox);
    BillTypeBox->addItem(QStringLiteral("全部类型"), 0);
  }
  FillBillTypes();
  SetClientToolTip(OkButton, QStringLiteral("确定"), QStringLiteral("确定"));
  SetClientToolTip(CancelButton, QStringLiteral("取消"), QStringLiteral("取消"));
  numbers_ = BillNumberRange{};
  Initialised = 1;
  ShowNumbers();
}

int CDelBillFilterDlg::Mode() const {
  return modes_->checkedId() == 1 ? 1 : 0;
}

bool CDelBillFilterDlg::AllTypesSelected() const {
  return BillTypeBox->currentIndex() <= 0;
}

void CDelBillFilterDlg::FillBillTypes() {
  auto title = CreateServerObject<IShowTitle>(
      "billcore.ShowTitle", CreationFailure::Text("创建中间层组件失败", ui::MessageIcon::Warning));
  if (title) {
    const QSignalBlocker quiet(BillTypeBox);
    if (auto types = PackedGrid::FromVariant(title->FillComboxBill(5)))
      for (int r = 0; r < types->Rows(); ++r)
        BillTypeBox->addItem(QString::fromStdString(types->CellString(r, 1)),
                             text::LeadingInt(types->Cell(r, 0)) - 1);
  }
  const QSignalBlocker quiet(BillTypeBox);
  BillTypeBox->setCurrentIndex(0);
  BillTypeId = 0;
}

void CDelBillFilterDlg::ShowControls() {
  for (QWidget* date : {static_cast<QWidget*>(FromDate), static_cast<QWidget*>(ToDate)})
    date->setEnabled(controls_.datesEnabled);
  DateBox->setEnabled(controls_.dateBoxEnabled);
  DateBox->setChecked(controls_.dateBoxChecked);
  FromNumber->setEnabled(controls_.numbersEnabled);
  ToNumber->setEnabled(controls_.numbersEnabled);
  NumberBox->setEnabled(controls_.numberBoxEnabled);
  NumberBox->setChecked(controls_.numberBoxChecked);
  BillTypeBox->setEnabled(controls_.typeListEnabled);
}

void CDelBillFilterDlg::ShowNumbers() {
  const QSignalBlocker quietFrom(FromNumber);
  const QSignalBlocker quietTo(ToNumber);
  FromNumber->setRange(numbers_.fromLow, numbers_.fromHigh);
  ToNumber->setRange(numbers_.toLow, numbers_.toHigh);
  FromNumber->setValue(numbers_.from);
  ToNumber->setValue(numbers_.to);
}

void CDelBillFilterDlg::EnableConditions(int mode) {
  controls_.EnableConditions(mode, AllTypesSelected());
  ShowControls();
}

void CDelBillFilterDlg::OnDeleteAll() {
  EnableConditions(0);
}

void CDelBillFilterDlg::OnDeleteByCondition() {
  EnableConditions(1);
}

void CDelBillFilterDlg::OnBillTypeChange() {
  controls_.BillTypeChanged(AllTypesSelected());
  if (!AllTypesSelected()) {
    BillTypeId = BillTypeBox->currentData().toInt();
    UpdateNumberRange();
  }
  ShowControls();
}

void CDelBillFilterDlg::OnDateRangeCheck() {
  controls_.DateBoxClicked(DateBox->isChecked());
  ShowControls();
}

void CDelBillFilterDlg::OnNumberRangeCheck() {
  controls_.NumberBoxClicked(NumberBox->isChecked());
  ShowControls();
}

void CDelBillFilterDlg::UpdateNumberRange() {
  auto bills = CreateServerObject<IBillTable>("billcore.BillTable",
                                              CreationFailure::Text("创建中间层组件失败"));
  if (!bills) return;
  const int32_t lowest = bills->MaxMinNumber(BillTypeId, 0, theApp.LoginDate).asInt();
  const int32_t highest = bills->MaxMinNumber(BillTypeId, 1, theApp.LoginDate).asInt();
  numbers_.SetBills(lowest, highest);
  ShowNumbers();
}

void CDelBillFilterDlg::OnNumberEditUpdate() {
  if (!Initialised) return;
  numbers_.from = FromNumber->value();
  numbers_.to = ToNumber->value();
  numbers_.NumbersEdited();
  ShowNumbers();
}

void CDelBillFilterDlg::OnOK() {
  const int32_t typeId = BillTypeBox->currentIndex() < 0 ? 0 : BillTypeBox->currentData().toInt();
  std::optional<BillClearRequest> request =
      BillClearRequestOf(Mode(), typeId, controls_, numbers_, DayOf(FromDate), DayOf(ToDate));
  if (!request) {
    Prompt("请选择条件!", ui::MessageIcon::Warning);
    return;
  }
  Request = *request;
  accept();
}

}  // namespace koval::client
