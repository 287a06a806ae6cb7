/*
 * Lets the user choose which bills to clear and returns the choice in Request. The model holds the
 * state: each handler reports the user's change to it and then copies the result back through
 * ShowControls(), ShowNumbers() or both. Since that copying could itself look like a user's
 * change, the number edits and the type list are written with their signals blocked. OnOK() fills
 * Request and accepts the dialog if the model returns a request.
 */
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

#include "client/widgets/CXPButton.h"
#include "client/widgets/ClientToolTip.h"
#include "client/widgets/DateField.h"
#include "client/widgets/FieldLabel.h"

namespace koval::client {
namespace {

QSpinBox* MakeNumberEdit(QWidget* parent) {
  auto* edit = new QSpinBox(parent);
  // Holds nothing but 0 until ShowNumbers() sets the real limits.
  edit->setRange(0, 0);
  // The value is reported when editing ends, not at each key. Otherwise typing 125 would report 1,
  // 12 and 125, and OnNumberEditUpdate() would write the model's numbers back into the edit in the
  // middle of typing.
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
      FromDate(new DateField(QDate::currentDate(), this)),
      ToDate(new DateField(QDate::currentDate(), this)),
      DateBox(new QCheckBox(this)),
      OkButton(new CXPButton(QStringLiteral("确   定(&O)"), this)),
      CancelButton(new CXPButton(QStringLiteral("取   消(&C)"), this)),
      modes_(new QButtonGroup(this)) {
  // The ids equal the modes that OnDeleteAll() and OnDeleteByCondition() pass to
  // EnableConditions().
  modes_->addButton(AllButton, 0);
  modes_->addButton(ConditionButton, 1);
  AllButton->setChecked(true);

  auto* conditions = new QGroupBox(QStringLiteral("删除条件"), this);
  auto* grid = new QGridLayout(conditions);
  auto* typeCaption = new QLabel(QStringLiteral("单据类型："), this);
  auto* numberCaption = new QLabel(QStringLiteral("单据范围："), this);
  auto* dateCaption = new QLabel(QStringLiteral("时间范围："), this);
  grid->addWidget(typeCaption, 0, 0);
  grid->addWidget(BillTypeBox, 0, 1, 1, 3);
  grid->addWidget(numberCaption, 1, 0);
  grid->addWidget(FromNumber, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("至"), this), 1, 2);
  grid->addWidget(ToNumber, 1, 3);
  grid->addWidget(NumberBox, 1, 4);
  grid->addWidget(dateCaption, 2, 0);
  grid->addWidget(FromDate, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("至"), this), 2, 2);
  grid->addWidget(ToDate, 2, 3);
  grid->addWidget(DateBox, 2, 4);
  // A range's ends are heard by its caption as its first and last, the box that ticks it as the
  // caption itself.
  NameByCaption(*BillTypeBox, *typeCaption);
  NameByCaption(*NumberBox, *numberCaption);
  NameRange(*FromNumber, *ToNumber, NumberBox->accessibleName());
  NameByCaption(*DateBox, *dateCaption);
  NameRange(*FromDate, *ToDate, DateBox->accessibleName());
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

  // The radio buttons and check boxes are heard through clicked, which setChecked() does not emit,
  // so ShowControls() can set the ticks without calling the handlers back.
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
  SetClientToolTip(OkButton, QStringLiteral("确定"), QStringLiteral("确定"));
  SetClientToolTip(CancelButton, QStringLiteral("取消"), QStringLiteral("取消"));
  model_.OnInitDialog();
  {
    // Adding the first item to an empty box makes it current. Unblocked, that would run
    // OnBillTypeChange() and select type 0 in the model before SelectedType() is read below. The
    // inner block ends the silence once the box is filled.
    const QSignalBlocker quiet(BillTypeBox);
    BillTypeBox->clear();
    for (const BillTypeItem& type : model_.BillTypes())
      BillTypeBox->addItem(QString::fromStdString(type.name), type.headId);
    BillTypeBox->setCurrentIndex(model_.SelectedType());
  }
  ShowControls();
  ShowNumbers();
}

void CDelBillFilterDlg::ShowControls() {
  const BillClearControls& controls = model_.Controls();
  for (QWidget* date : {static_cast<QWidget*>(FromDate), static_cast<QWidget*>(ToDate)})
    date->setEnabled(controls.datesEnabled);
  DateBox->setEnabled(controls.dateBoxEnabled);
  DateBox->setChecked(controls.dateBoxChecked);
  FromNumber->setEnabled(controls.numbersEnabled);
  ToNumber->setEnabled(controls.numbersEnabled);
  NumberBox->setEnabled(controls.numberBoxEnabled);
  NumberBox->setChecked(controls.numberBoxChecked);
  BillTypeBox->setEnabled(controls.typeListEnabled);
}

void CDelBillFilterDlg::ShowNumbers() {
  const BillNumberRange& numbers = model_.Numbers();
  // Both edits are silenced before either changes, because setRange() can alter a value too. A
  // signal in between would hand the model one new number and one old one.
  const QSignalBlocker quietFrom(FromNumber);
  const QSignalBlocker quietTo(ToNumber);
  // The limits come before the values, since a spin box forces a value into its current range:
  // with the initial 0 to 0, setting 50 would leave 0.
  FromNumber->setRange(numbers.fromLow, numbers.fromHigh);
  ToNumber->setRange(numbers.toLow, numbers.toHigh);
  FromNumber->setValue(numbers.from);
  ToNumber->setValue(numbers.to);
}

// Refreshes the state of the controls alone; the number limits are not touched by a change of
// mode.
void CDelBillFilterDlg::EnableConditions(int mode) {
  model_.SetMode(mode);
  ShowControls();
}

void CDelBillFilterDlg::OnDeleteAll() {
  EnableConditions(0);
}

void CDelBillFilterDlg::OnDeleteByCondition() {
  EnableConditions(1);
}

void CDelBillFilterDlg::OnBillTypeChange() {
  // The position in the list identifies the type, so the box must keep the order of
  // model_.BillTypes().
  model_.SelectType(BillTypeBox->currentIndex());
  ShowControls();
  ShowNumbers();
}

void CDelBillFilterDlg::OnDateRangeCheck() {
  model_.DateBoxClicked(DateBox->isChecked());
  ShowControls();
}

void CDelBillFilterDlg::OnNumberRangeCheck() {
  model_.NumberBoxClicked(NumberBox->isChecked());
  ShowControls();
}

void CDelBillFilterDlg::OnNumberEditUpdate() {
  model_.NumbersEdited(FromNumber->value(), ToNumber->value());
  // Shows the numbers as the model holds them after the edit, which may differ from what was
  // entered.
  ShowNumbers();
}

void CDelBillFilterDlg::OnOK() {
  // Both dates are passed whether or not the date box is ticked; the model has been told of the
  // tick by OnDateRangeCheck().
  std::optional<BillClearRequest> request = model_.OnOK(DayOf(FromDate), DayOf(ToDate));
  // Without a request the dialog stays open and Request keeps its former content.
  if (!request) return;
  // Stored before accept(), as the caller reads it once exec() has returned.
  Request = *request;
  accept();
}

}  // namespace koval::client
