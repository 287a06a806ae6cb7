#pragma once
// The server settings dialog: which database server holds the system database, and with which
// login (SysSet.DAT). It runs when the start-up finds the system database unreachable and from
// the login dialog's "设置(&S)".
#include <QDialog>

#include "client/shell/SettingModel.h"

class QLineEdit;

namespace koval::client {

class CXPButton;

class CSettingDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CSettingDlg(QWidget* parent = nullptr);

  // Saves when the typed server opens the system database; the dialog ends with OK then.
  void OnOK();

  QLineEdit* ServerEdit;    // "服务器名称："
  QLineEdit* UserEdit;      // "用      户："
  QLineEdit* PasswordEdit;  // "密      码："
  CXPButton* SaveButton;    // "确定(&O)"
  CXPButton* CancelButton;  // "取消(&C)"

 private:
  void OnInitDialog();

  SettingModel model_;
};

}  // namespace koval::client
