/*
 * Takes the old password, the new one and its confirmation, and hands them to an
 * AlterPasswordModel together with the account fields that the opener has set. The model's result
 * alone decides whether OK closes the dialog: OnOK accepts on Changed and otherwise leaves it open
 * with the typed text in place. Cancel rejects without asking the model.
 */
#include "client/shell/CAlterPasswordDlg.h"

#include <QLineEdit>

#include "client/widgets/CXPButton.h"
#include "client/widgets/ClientToolTip.h"
#include "client/widgets/DialogLook.h"

namespace koval::client {
namespace {

// The same limit as in the login dialog; with a higher one here, a new password could be typed
// that does not fit the login field.
constexpr int kPasswordLength = 10;

QLineEdit* PasswordBox(QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setEchoMode(QLineEdit::Password);
  edit->setMaxLength(kPasswordLength);
  return edit;
}

}  // namespace

CAlterPasswordDlg::CAlterPasswordDlg(QWidget* parent)
    : QDialog(parent),
      OldPasswordEdit(PasswordBox(this)),
      NewPasswordEdit(PasswordBox(this)),
      ConfirmPasswordEdit(PasswordBox(this)),
      OkButton(new CXPButton(QStringLiteral("确认(&O)"), this)),
      CancelButton(new CXPButton(QStringLiteral("取消(&C)"), this)) {
  setWindowTitle(QStringLiteral("修改密码"));
  SetDialogBackground(*this, QColor(231, 231, 222));
  OkButton->setDefault(true);

  LayOutFieldsAndButtons(*this,
                         {{QStringLiteral("旧 密 码:"), OldPasswordEdit},
                          {QStringLiteral("新 密 码:"), NewPasswordEdit},
                          {QStringLiteral("确认密码:"), ConfirmPasswordEdit}},
                         {OkButton, CancelButton}, true);

  connect(OkButton, &QPushButton::clicked, this, &CAlterPasswordDlg::OnOK);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  OnInitDialog();
}

void CAlterPasswordDlg::OnInitDialog() {
  SetClientToolTip(OkButton, QStringLiteral("确认"), QStringLiteral("确认修改密码"));
  SetClientToolTip(CancelButton, QStringLiteral("取消"), QStringLiteral("取消密码修改"));
}

// Copies the account fields at each click, not in the constructor, because the opener sets them
// after construction.
void CAlterPasswordDlg::OnOK() {
  AlterPasswordModel change(session_);
  change.Service = Service;
  change.ServiceUser = ServiceUser;
  change.DataName = DataName;
  change.ServicePassword = ServicePassword;
  change.UserID = UserID;
  if (change.Change(OldPasswordEdit->text().toStdString(), NewPasswordEdit->text().toStdString(),
                    ConfirmPasswordEdit->text().toStdString()) ==
      AlterPasswordModel::Result::Changed)
    accept();
}

}  // namespace koval::client
