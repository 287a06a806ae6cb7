/*
 * Lets the operator edit the database server, user and password, and closes as accepted once the
 * model has saved them. The constructor builds the controls and fills them from the model; OnOK
 * hands the typed values back and acts on the result. Cancel rejects without calling Save.
 */
#include "client/shell/CSettingDlg.h"

#include <QLineEdit>

#include "client/shell/CTradedeskApp.h"
#include "client/widgets/CXPButton.h"
#include "client/widgets/ClientToolTip.h"
#include "client/widgets/DialogLook.h"

namespace koval::client {

// theApp.SoftPath must be filled beforehand, because the model built from it is already read at
// the end of this constructor; InitInstance calls FetchSoftPath first.
CSettingDlg::CSettingDlg(QWidget* parent)
    : QDialog(parent),
      ServerEdit(new QLineEdit(this)),
      UserEdit(new QLineEdit(this)),
      PasswordEdit(new QLineEdit(this)),
      SaveButton(new CXPButton(QStringLiteral("确定(&O)"), this)),
      CancelButton(new CXPButton(QStringLiteral("取消(&C)"), this)),
      model_(theApp.SoftPath, theApp.WorkstationRow) {
  setWindowTitle(QStringLiteral("设置"));
  SetDialogBackground(*this, QColor(231, 232, 222));
  PasswordEdit->setEchoMode(QLineEdit::Password);
  // Enter saves nothing: only the save button does.
  for (CXPButton* button : {SaveButton, CancelButton}) {
    // Qt makes push buttons in a dialog auto-default, so Enter in a field would otherwise click
    // one.
    button->setAutoDefault(false);
    button->setDefault(false);
  }

  LayOutFieldsAndButtons(*this,
                         {{QStringLiteral("服务器名称："), ServerEdit},
                          {QStringLiteral("用      户："), UserEdit},
                          {QStringLiteral("密      码："), PasswordEdit}},
                         {SaveButton, CancelButton});

  connect(SaveButton, &QPushButton::clicked, this, &CSettingDlg::OnOK);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  OnInitDialog();
}

void CSettingDlg::OnInitDialog() {
  SetClientToolTip(SaveButton, QStringLiteral("确认"), QStringLiteral("确认设置且设置生效"));
  SetClientToolTip(CancelButton, QStringLiteral("取消"), QStringLiteral("取消设置"));
  const SettingModel::Values values = model_.Load();
  ServerEdit->setText(QString::fromStdString(values.service));
  UserEdit->setText(QString::fromStdString(values.user));
  PasswordEdit->setText(QString::fromStdString(values.password));
}

void CSettingDlg::OnOK() {
  const SettingModel::Values values{ServerEdit->text().toStdString(),
                                    UserEdit->text().toStdString(),
                                    PasswordEdit->text().toStdString()};
  // Any result but Saved leaves the dialog open with the typed text, so the operator can correct
  // it and try again.
  switch (model_.Save(values)) {
    case SettingModel::SaveResult::Saved:
      accept();
      return;
    case SettingModel::SaveResult::UserEmpty:
      UserEdit->setFocus();
      return;
    case SettingModel::SaveResult::Refused:
      return;
  }
}

}  // namespace koval::client
