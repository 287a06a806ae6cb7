/*
 * Collects the conditions for finding bills and leaves the ids found in m_arrFoundBillIds. The
 * first exec loads the model, fills the operator names and adds a row for each condition shown,
 * below the three fixed rows. While the dialog is open, leaving or picking a condition updates the
 * model for that row; OnOK reads all the controls again, lets the model search and closes only if
 * it succeeds.
 */
#include "client/query/CFilterDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "client/query/FocusWatch.h"
#include "client/query/OtherWindows.h"
#include "client/widgets/CXPButton.h"
#include "client/widgets/DialogLook.h"
#include "client/widgets/FieldLabel.h"

namespace koval::client {
namespace {

QLineEdit* NumberEdit(QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setAlignment(Qt::AlignRight);
  // The pattern also matches an empty text, so a number may be left out; it then reaches the model
  // as an empty string.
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
  // An editable combo also takes a name that is not in the list; ReadControls passes on its text,
  // not an index.
  RecorderCombo->setEditable(true);
  AuditorCombo->setEditable(true);
  AuditorCombo->hide();
  auto* frame = new QGroupBox(QStringLiteral("条件"), this);
  auto* grid = new QGridLayout(frame);
  auto* dates = new QLabel(QStringLiteral("录入日期:"), frame);
  auto* numbers = new QLabel(QStringLiteral("单    号:"), frame);
  auto* recorder = new QLabel(QStringLiteral("录 入 人:"), frame);
  grid->addWidget(dates, 0, 0);
  grid->addWidget(FromDate, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("至"), frame), 0, 2);
  grid->addWidget(ToDate, 0, 3);
  grid->addWidget(numbers, 1, 0);
  grid->addWidget(FromNumber, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("至"), frame), 1, 2);
  grid->addWidget(ToNumber, 1, 3);
  grid->addWidget(recorder, 2, 0);
  grid->addWidget(RecorderCombo, 2, 1);
  NameRange(*FromDate, *ToDate, CaptionName(dates->text()));
  NameRange(*FromNumber, *ToNumber, CaptionName(numbers->text()));
  NameByCaption(*RecorderCombo, *recorder);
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
  // A dialog opened a second time keeps its conditions and rows. The model takes m_nBillTableID
  // only on the first pass, so the caller must set it before the first exec.
  if (initialised_) return;
  initialised_ = true;
  model_.m_nBillTableID = m_nBillTableID;
  model_.OnInitDialog(QDate::currentDate());
  FromDate->setDate(model_.m_dtFrom);
  ToDate->setDate(model_.m_dtTo);
  for (const std::string& name : model_.m_arrOperators) {
    AuditorCombo->addItem(QString::fromStdString(name));
    RecorderCombo->addItem(QString::fromStdString(name));
  }
  // Adding the first item to an empty combo selects it. Clearing the selection keeps the search
  // from starting out limited to the first operator.
  RecorderCombo->setCurrentIndex(-1);
  CreateConditionRows();
}

void CFilterDlg::CreateConditionRows() {
  // Finds the group box made in the constructor, the only one at this point; its layout is the
  // grid that holds the fixed rows.
  auto* rowsBox = static_cast<QGridLayout*>(findChild<QGroupBox*>()->layout());
  for (int k = 0; k < static_cast<int>(m_rows.size()); ++k) {
    if (!model_.Conditions().Shown(k)) continue;
    query::ConditionRow& row = m_rows[k];
    if (!query::CreateConditionControls(row, model_.Conditions(), k, this)) continue;
    // Grid rows 0 to 2 hold the dates, the numbers and the recorder, so condition k goes to row 3
    // + k: condition 2 stands in row 5, even when condition 1 is not shown.
    rowsBox->addWidget(row.label, 3 + k, 0);
    if (row.edit) {
      rowsBox->addWidget(row.edit, 3 + k, 1);
      // k is captured by value: the handler runs long after the loop, and each row must keep its
      // own index.
      row.watch = query::FocusWatch(row.edit, [this, k] { OnConditionEditKillFocus(k); });
    }
    if (row.button) {
      rowsBox->addWidget(row.button, 3 + k, 2);
      connect(row.button, &QPushButton::clicked, this, [this, k] { OnPickCondition(k); });
    }
    if (row.combo) {
      rowsBox->addWidget(row.combo, 3 + k, 1);
      row.watch = query::FocusWatch(row.combo, [this, k] { OnConditionComboKillFocus(k); });
    }
  }
}

void CFilterDlg::OnPickCondition(int k) {
  const query::HeadFieldList& heads = model_.Conditions().Fields();
  auto picked = query::PickItem(this, heads.sourceTables[k], m_nBillTableID);
  // Nothing picked leaves both the condition and its row unchanged.
  if (!picked) return;
  model_.Conditions().Pick(k, *picked);
  query::ShowConditionRow(m_rows[k], model_.Conditions(), k);
}

void CFilterDlg::OnConditionComboKillFocus(int k) {
  query::TakeComboChoice(m_rows[k], model_.Conditions(), k);
}

void CFilterDlg::OnConditionEditKillFocus(int k) {
  query::TakeConditionText(m_rows[k], model_.Conditions(), k);
  // The text must be in the model before LeaveEdit works on it; the row is then shown again, so
  // the edit holds what the model made of the entry.
  model_.Conditions().LeaveEdit(k);
  query::ShowConditionRow(m_rows[k], model_.Conditions(), k);
}

void CFilterDlg::ReadControls() {
  model_.m_dtFrom = FromDate->date();
  model_.m_dtTo = ToDate->date();
  model_.m_strRecorder = RecorderCombo->currentText().toStdString();
  model_.m_strNumberFrom = FromNumber->text().toStdString();
  model_.m_strNumberTo = ToNumber->text().toStdString();
  // Enter can press the default button while the focus stays in a condition, so its focus handler
  // may not have run yet; reading every row here catches that last entry. Rows without controls
  // pass through as well, so both helpers have to accept them.
  for (size_t k = 0; k < m_rows.size(); ++k) {
    query::TakeConditionText(m_rows[k], model_.Conditions(), k);
    query::TakeComboChoice(m_rows[k], model_.Conditions(), k);
  }
}

void CFilterDlg::OnOK() {
  ReadControls();
  // When the model refuses, the dialog stays open with the entries in place, and m_arrFoundBillIds
  // keeps its earlier content.
  if (!model_.OnOK()) return;
  m_arrFoundBillIds = model_.m_arrFoundBillIds;
  accept();
}

}  // namespace koval::client
