#include "client/admin/CZtAidSetDlg.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "client/admin/AccountSetList.h"
#include "client/shell/CXPButton.h"
#include "client/shell/ClientToolTip.h"
#include "client/shell/Prompt.h"
#include "client/shell/ServerObject.h"
#include "server/session/IEnter.h"

namespace koval::client {

CZtAidSetDlg::CZtAidSetDlg(QWidget* parent)
    : AdminDialog(QStringLiteral("账套信息设置"), parent),
      LogCheck(new QCheckBox(QStringLiteral("是否记录操作日志"), this)),
      AlarmCheck(new QCheckBox(QStringLiteral("是  否  报  警"), this)),
      HiddenCheck(new QCheckBox(QStringLiteral("是否隐藏该账套"), this)),
      NameEdit(new QLineEdit(this)),
      UnitEdit(new QLineEdit(this)),
      GiveUpButton(new CXPButton(QStringLiteral("放弃(&G)"), this)),
      OkButton(new CXPButton(QStringLiteral("确认修改(Q)"), this)),
      ExitButton(new CXPButton(QStringLiteral("退出(&C)"), this)),
      ModifyButton(new CXPButton(QStringLiteral("修改(&A)"), this)),
      ShowHideButton(new QPushButton(this)) {
  HiddenCheck->hide();
  ShowHideButton->hide();
  OkButton->setDefault(true);
  auto* fields = new QFormLayout;
  fields->addRow(QStringLiteral("单位名称:"), UnitEdit);
  fields->addRow(QStringLiteral("账套名称:"), NameEdit);
  fields->addRow(LogCheck);
  fields->addRow(AlarmCheck);
  fields->addRow(HiddenCheck);
  auto* buttons = new QHBoxLayout;
  for (CXPButton* button : {ModifyButton, OkButton, GiveUpButton, ExitButton})
    buttons->addWidget(button);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addLayout(buttons);
  connect(ModifyButton, &QPushButton::clicked, this, &CZtAidSetDlg::OnModify);
  connect(GiveUpButton, &QPushButton::clicked, this, &CZtAidSetDlg::OnGiveUp);
  connect(OkButton, &QPushButton::clicked, this, &CZtAidSetDlg::OnOK);
  connect(ExitButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(ShowHideButton, &QPushButton::clicked, this, &CZtAidSetDlg::OnShowHideCheck);
}

void CZtAidSetDlg::OnInitDialog() {
  SetClientToolTip(ModifyButton, QStringLiteral("修改"), QStringLiteral("修改账套信息"));
  SetClientToolTip(ExitButton, QStringLiteral("退出"), QStringLiteral("退出"));
  SetClientToolTip(OkButton, QStringLiteral("确认修改"), QStringLiteral("确认修改"));
  SetClientToolTip(GiveUpButton, QStringLiteral("放弃"), QStringLiteral("放弃修改"));
  ShowStoredValues();
}

void CZtAidSetDlg::EnableFields(bool on) {
  for (QWidget* field : {static_cast<QWidget*>(HiddenCheck), static_cast<QWidget*>(AlarmCheck),
                         static_cast<QWidget*>(LogCheck), static_cast<QWidget*>(UnitEdit),
                         static_cast<QWidget*>(NameEdit)})
    field->setEnabled(on);
}

void CZtAidSetDlg::ShowStoredValues() {
  const AidChecks checks = AidChecksOf(IsUse, Warn, Property);
  HiddenCheck->setChecked(checks.hidden);
  AlarmCheck->setChecked(checks.alarm);
  LogCheck->setChecked(checks.log);
  UnitEdit->setText(QString::fromStdString(Extern));
  NameEdit->setText(QString::fromStdString(ZtName));
  EnableFields(false);
}

void CZtAidSetDlg::OnModify() {
  EnableFields(true);
  EditFlag = 1;
}

void CZtAidSetDlg::OnGiveUp() {
  ShowStoredValues();
  EditFlag = 0;
}

void CZtAidSetDlg::OnOK() {
  if (EditFlag == 0) return;
  if (Prompt("您确认修改如下信息吗?一旦修改,以前的信息将被覆盖,请慎重!", ui::MessageIcon::Question,
             ui::MessageButtons::OkCancel) != ui::MessageResult::Ok)
    return;
  const std::string unitName = UnitEdit->text().toStdString();
  const std::string setName = NameEdit->text().toStdString();
  const AidChecks checks{HiddenCheck->isChecked(), AlarmCheck->isChecked(), LogCheck->isChecked()};
  const AidValues values = AidValuesOf(checks);
  auto enter = CreateServerObject<IEnter>("gatehouse.Enter");
  if (!enter) return;
  const Variant answer = enter->AlterAidInformation(ZtID, unitName, setName, values.isUse,
                                                    values.warn, values.property, "");
  if (!answer.isInt()) {
    Prompt("更新程序过程中出现问题,请关闭程序!", ui::MessageIcon::Error);
    return;
  }
  Prompt("修改账套信息成功,重新登录后设置将生效!", ui::MessageIcon::Warning);
  Extern = unitName;
  ZtName = setName;
  IsUse = values.isUse;
  Warn = std::stoi(values.warn);
  Property = std::stoi(values.property);
  EnableFields(false);
  EditFlag = 0;
}

void CZtAidSetDlg::OnShowHideCheck() {
  HiddenCheck->show();
}

}  // namespace koval::client
