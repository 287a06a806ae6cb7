#pragma once
// The change-password dialog of the operator chosen in the login dialog. The opener fills in
// whose password it is before running it.
#include <QDialog>
#include <cstdint>
#include <string>

#include "client/shell/AlterPasswordModel.h"

class QLineEdit;

namespace koval::client {

class CXPButton;

class CAlterPasswordDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAlterPasswordDlg(QWidget* parent = nullptr);

  // Ends the dialog with OK once the operator service has stored the new password.
  void OnOK();

  // Whose password: the account set's server, login and database, and the operator id (0 for
  // the super user).
  std::string Service;
  std::string ServiceUser;
  std::string DataName;
  std::string ServicePassword;
  int32_t UserID = 0;

  QLineEdit* OldPasswordEdit;      // "旧 密 码:"
  QLineEdit* NewPasswordEdit;      // "新 密 码:"
  QLineEdit* ConfirmPasswordEdit;  // "确认密码:"
  CXPButton* OkButton;             // "确认(&O)"
  CXPButton* CancelButton;         // "取消(&C)"

 private:
  void OnInitDialog();

  AppSession session_;
};

}  // namespace koval::client
