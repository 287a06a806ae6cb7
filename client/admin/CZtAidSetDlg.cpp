/*
 * Shows an account set's names and flags as stored and lets them be edited between two button
 * presses. The five fields start locked; OnModify unlocks them, OnGiveUp restores the stored
 * values and locks them again, and OnOK passes the typed values to the model and locks them when
 * it answers true. The stored values live in the caller's model, held by reference, and the dialog
 * has only what is on screen. OnOK does not itself close the window.
 */
#include "client/admin/CZtAidSetDlg.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "client/widgets/CXPButton.h"
#include "client/widgets/ClientToolTip.h"
#include "client/widgets/FieldLabel.h"

namespace koval::client {

CZtAidSetDlg::CZtAidSetDlg(ZtAidModel& model, QWidget* parent)
    : AdminDialog(QStringLiteral("账套信息设置"), parent),
      LogCheck(new QCheckBox(QStringLiteral("是否记录操作日志"), this)),
      AlarmCheck(new QCheckBox(QStringLiteral("是  否  报  警"), this)),
      HiddenCheck(new QCheckBox(QStringLiteral("是否隐藏该账套"), this)),
      NameEdit(new QLineEdit(this)),
      UnitEdit(new QLineEdit(this)),
      GiveUpButton(new CXPButton(QStringLiteral("放弃(&G)"), this)),
      OkButton(new CXPButton(QStringLiteral("确认修改(&Q)"), this)),
      ExitButton(new CXPButton(QStringLiteral("退出(&C)"), this)),
      ModifyButton(new CXPButton(QStringLiteral("修改(&A)"), this)),
      ShowHideButton(new QPushButton(this)),
      model_(model) {
  // Hidden explicitly, so showing the dialog does not bring it up with the other children.
  HiddenCheck->hide();
  ShowHideButton->hide();
  // Hidden, it is still in the tree a reader walks.
  ShowHideButton->setAccessibleName(QStringLiteral("显示是否隐藏该账套"));
  OkButton->setDefault(true);
  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("单位名称:"), UnitEdit);
  fields->addRow(QStringLiteral("账套名称:"), NameEdit);
  fields->addRow(LogCheck);
  fields->addRow(AlarmCheck);
  // The box has its place in the form from the start, so OnShowHideCheck need only show it.
  fields->addRow(HiddenCheck);
  NameFormFields(*fields);
  auto* buttons = new QHBoxLayout;
  for (CXPButton* button : {ModifyButton, OkButton, GiveUpButton, ExitButton})
    buttons->addWidget(button);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(buttons);
  TabInOrder({UnitEdit, NameEdit, LogCheck, AlarmCheck, HiddenCheck, ModifyButton, OkButton,
              GiveUpButton, ExitButton});
  connect(ModifyButton, &QPushButton::clicked, this, &CZtAidSetDlg::OnModify);
  connect(GiveUpButton, &QPushButton::clicked, this, &CZtAidSetDlg::OnGiveUp);
  connect(OkButton, &QPushButton::clicked, this, &CZtAidSetDlg::OnOK);
  // Leaves without asking: typed values not yet confirmed are dropped.
  connect(ExitButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(ShowHideButton, &QPushButton::clicked, this, &CZtAidSetDlg::OnShowHideCheck);
}

void CZtAidSetDlg::OnInitDialog() {
  SetClientToolTip(ModifyButton, QStringLiteral("修改"), QStringLiteral("修改账套信息"));
  SetClientToolTip(ExitButton, QStringLiteral("退出"), QStringLiteral("退出"));
  SetClientToolTip(OkButton, QStringLiteral("确认修改"), QStringLiteral("确认修改"));
  SetClientToolTip(GiveUpButton, QStringLiteral("放弃"), QStringLiteral("放弃修改"));
  // Reads the model, which must therefore hold the stored values before the dialog is initialised.
  ShowStoredValues();
}

void CZtAidSetDlg::EnableFields(bool on) {
  // The casts give the list one element type; a braced list of different pointer types would not
  // compile in this loop.
  for (QWidget* field : {static_cast<QWidget*>(HiddenCheck), static_cast<QWidget*>(AlarmCheck),
                         static_cast<QWidget*>(LogCheck), static_cast<QWidget*>(UnitEdit),
                         static_cast<QWidget*>(NameEdit)})
    field->setEnabled(on);
}

void CZtAidSetDlg::ShowStoredValues() {
  const AidChecks checks = model_.StoredChecks();
  HiddenCheck->setChecked(checks.hidden);
  AlarmCheck->setChecked(checks.alarm);
  LogCheck->setChecked(checks.log);
  UnitEdit->setText(QString::fromStdString(model_.Stored().unitName));
  NameEdit->setText(QString::fromStdString(model_.Stored().ztName));
  // Locking belongs to showing stored values, so start-up and giving up both end with locked
  // fields.
  EnableFields(false);
}

void CZtAidSetDlg::OnModify() {
  EnableFields(true);
  model_.OnModify();
}

void CZtAidSetDlg::OnGiveUp() {
  ShowStoredValues();
  model_.OnGiveUp();
}

void CZtAidSetDlg::OnOK() {
  // Filled by position: hidden, alarm, log. All are bools, so a changed order would swap flags
  // without a compile error. The hidden box is read even while it is not shown, which passes its
  // stored state on.
  const AidChecks checks{HiddenCheck->isChecked(), AlarmCheck->isChecked(), LogCheck->isChecked()};
  // On false the fields stay unlocked with the typed text, ready for another try.
  if (model_.OnOK(UnitEdit->text().toStdString(), NameEdit->text().toStdString(), checks))
    EnableFields(false);
}

void CZtAidSetDlg::OnShowHideCheck() {
  // One way only: nothing in the dialog hides the box again.
  HiddenCheck->show();
}

}  // namespace koval::client
