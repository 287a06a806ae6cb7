/*
 * Collects the conditions of a log search and turns them into the record its caller reads. Each
 * condition is a tick box with fields that can be used only while it is ticked. On OK, Choices
 * copies the widgets into a plain structure, and LogSearchConditions answers with either a
 * finished record or a text saying why not. Record is filled just before accept(), so a caller
 * should read it only after exec() has returned Accepted.
 */
#include "client/admin/CSearchOptionDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "client/widgets/CXPButton.h"
#include "client/widgets/ClientToolTip.h"
#include "client/widgets/DateField.h"
#include "client/widgets/FieldLabel.h"
#include "client/widgets/Prompt.h"

namespace koval::client {
namespace {

// A content of this many characters fits the condition record whatever they are.
constexpr int kContentLimit = 127;

// The braces fill the structure by position, so the order year, month, day has to match its
// members.
LogSearchChoices::Date DateOf(const QDateEdit* edit) {
  const QDate date = edit->date();
  return {date.year(), date.month(), date.day()};
}

}  // namespace

CSearchOptionDlg::CSearchOptionDlg(QWidget* parent)
    : AdminDialog(QStringLiteral("查询条件"), parent),
      OperatorCheck(new QCheckBox(QStringLiteral("操作员"), this)),
      ComputerCheck(new QCheckBox(QStringLiteral("工作站"), this)),
      ContentCheck(new QCheckBox(QStringLiteral("执行内容"), this)),
      ExecTimeCheck(new QCheckBox(QStringLiteral("执行时间"), this)),
      ExitTimeCheck(new QCheckBox(QStringLiteral("退出时间"), this)),
      OperatorBox(new QComboBox(this)),
      ComputerBox(new QComboBox(this)),
      ContentEdit(new QLineEdit(this)),
      ExecFromEdit(new DateField(QDate::currentDate(), this)),
      ExecToEdit(new DateField(QDate::currentDate(), this)),
      ExitFromEdit(new DateField(QDate::currentDate(), this)),
      ExitToEdit(new DateField(QDate::currentDate(), this)),
      OkButton(new CXPButton(QStringLiteral("确定(&O)"), this)),
      CancelButton(new CXPButton(QStringLiteral("取消(&C)"), this)) {
  ContentEdit->setMaxLength(kContentLimit);
  // The casts give the list one common element type, which the loop needs to deduce it. With its
  // box hidden and unticked from the start, the exit-time condition stays off for the operator.
  for (QWidget* hidden : {static_cast<QWidget*>(ExitTimeCheck), static_cast<QWidget*>(ExitFromEdit),
                          static_cast<QWidget*>(ExitToEdit)})
    hidden->hide();

  auto* fields = new QGridLayout;
  fields->addWidget(OperatorCheck, 0, 0);
  fields->addWidget(OperatorBox, 0, 1, 1, 2);
  fields->addWidget(ComputerCheck, 1, 0);
  fields->addWidget(ComputerBox, 1, 1, 1, 2);
  fields->addWidget(ContentCheck, 2, 0);
  fields->addWidget(ContentEdit, 2, 1, 1, 2);
  fields->addWidget(ExecTimeCheck, 3, 0);
  fields->addWidget(ExecFromEdit, 3, 1);
  fields->addWidget(ExecToEdit, 3, 2);
  fields->addWidget(ExitTimeCheck, 4, 0);
  fields->addWidget(ExitFromEdit, 4, 1);
  fields->addWidget(ExitToEdit, 4, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OkButton);
  buttons->addWidget(CancelButton);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(buttons);

  // Each box enables the controls of its condition while it is ticked.
  const auto enables = [this](QCheckBox* box, std::initializer_list<QWidget*> controls) {
    // The pointers are copied into a vector because the storage behind an initializer_list ends
    // with the call, while the handler below runs much later, at each toggle.
    std::vector<QWidget*> list(controls);
    connect(box, &QCheckBox::toggled, this, [list](bool on) {
      for (QWidget* control : list) control->setEnabled(on);
    });
  };
  enables(OperatorCheck, {OperatorBox});
  enables(ComputerCheck, {ComputerBox});
  enables(ContentCheck, {ContentEdit});
  enables(ExecTimeCheck, {ExecFromEdit, ExecToEdit});
  enables(ExitTimeCheck, {ExitFromEdit, ExitToEdit});
  // A reader hears each field by the box that ticks it, a range's two days as its first and last.
  OperatorBox->setAccessibleName(OperatorCheck->text());
  ComputerBox->setAccessibleName(ComputerCheck->text());
  ContentEdit->setAccessibleName(ContentCheck->text());
  NameRange(*ExecFromEdit, *ExecToEdit, ExecTimeCheck->text());
  NameRange(*ExitFromEdit, *ExitToEdit, ExitTimeCheck->text());
  OkButton->setDefault(true);
  connect(OkButton, &QPushButton::clicked, this, &CSearchOptionDlg::OnOK);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Expects the boxes to be unticked, as they are when newly made, because it disables the fields
// without looking at the boxes.
void CSearchOptionDlg::OnInitDialog() {
  SetClientToolTip(OkButton, QStringLiteral("确定"), QStringLiteral("确定"));
  SetClientToolTip(CancelButton, QStringLiteral("取消"), QStringLiteral("取消"));
  // Done by hand because toggled is sent only when a box changes: an unticked box sends nothing at
  // the start, and its fields would stay enabled.
  for (QWidget* control : {static_cast<QWidget*>(OperatorBox), static_cast<QWidget*>(ContentEdit),
                           static_cast<QWidget*>(ExecToEdit), static_cast<QWidget*>(ExecFromEdit),
                           static_cast<QWidget*>(ExitFromEdit), static_cast<QWidget*>(ExitToEdit),
                           static_cast<QWidget*>(ComputerBox)})
    control->setEnabled(false);
  model_.OnInitDialog();
  // Both lists are filled before their choice is cleared further down, since an empty combo box
  // makes the first item it receives current.
  for (const std::string& computer : model_.Computers())
    ComputerBox->addItem(QString::fromStdString(computer));
  for (const LogOperatorItem& op : model_.Operators())
    OperatorBox->addItem(QString::fromStdString(op.name), op.id);
  // Nothing is chosen until the operator chooses.
  ComputerBox->setCurrentIndex(-1);
  OperatorBox->setCurrentIndex(-1);
}

// Copies contents and dates whether or not their box is ticked; the by... flags tell which
// conditions count.
LogSearchChoices CSearchOptionDlg::Choices() const {
  LogSearchChoices choices;
  choices.byOperator = OperatorCheck->isChecked();
  // Without a chosen operator the id keeps its initial value. Reading the missing data would give
  // 0, which could not be told from a real id of 0. A ticked box with nothing chosen therefore
  // still sets byOperator, and judging that is left to LogSearchConditions.
  if (OperatorBox->currentIndex() >= 0) choices.operatorId = OperatorBox->currentData().toInt();
  choices.byContent = ContentCheck->isChecked();
  choices.content = ContentEdit->text().toStdString();
  choices.byComputer = ComputerCheck->isChecked();
  // Guarded in the same way, so the name is set only from an entry that was really picked.
  if (ComputerBox->currentIndex() >= 0)
    choices.computerName = ComputerBox->currentText().toStdString();
  choices.byExecuteTime = ExecTimeCheck->isChecked();
  choices.executeFrom = DateOf(ExecFromEdit);
  choices.executeTo = DateOf(ExecToEdit);
  choices.byExitTime = ExitTimeCheck->isChecked();
  choices.exitFrom = DateOf(ExitFromEdit);
  choices.exitTo = DateOf(ExitToEdit);
  return choices;
}

void CSearchOptionDlg::OnOK() {
  auto conditions = LogSearchConditions(Choices());
  // The pointer looks into conditions and is null when a record came back. A refusal shows its
  // text and returns with the dialog still open and the entries untouched, so the operator can
  // correct them.
  if (const std::string* refusal = std::get_if<std::string>(&conditions)) {
    Prompt(*refusal, ui::MessageIcon::Warning);
    return;
  }
  // The refusal has returned above, so the record is what is left to take; it must be stored
  // before accept() ends exec() and the caller goes on to read it.
  Record = std::get<LogSearchRecord>(conditions);
  accept();
}

}  // namespace koval::client
