#pragma once
// The account-set information dialog (账套信息设置): one set's unit name, set name and the flags
// that hide it, open the alarm window after login and write the operation log. 修改 unlocks the
// fields, 确认修改 stores them; they take effect at the next login.
#include <cstdint>
#include <string>
#include "client/admin/AdminDialog.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace koval::client {

class CXPButton;

class CZtAidSetDlg : public AdminDialog {
  Q_OBJECT

 public:
  explicit CZtAidSetDlg(QWidget* parent = nullptr);

  // Set by the caller from the directory before the dialog runs.
  int32_t ZtID = 0;
  int32_t Warn = 0;      // l_warn
  int32_t Property = 0;  // l_Property
  std::string ZtName;    // l_ZtName
  std::string Extern;    // l_Extern, the unit name
  int32_t IsUse = 0;     // l_IsUse
  int32_t EditFlag = 0;

  void OnInitDialog() override;
  void OnModify();
  void OnGiveUp();
  void OnOK();
  void OnShowHideCheck();

  QCheckBox* LogCheck;          // 1056 "是否记录操作日志"
  QCheckBox* AlarmCheck;        // 1055 "是  否  报  警"
  QCheckBox* HiddenCheck;       // 1009 "是否隐藏该账套", hidden
  QLineEdit* NameEdit;          // 1012
  QLineEdit* UnitEdit;          // 1002
  CXPButton* GiveUpButton;      // 1104 "放弃(&G)"
  CXPButton* OkButton;          // 1 "确认修改(Q)"
  CXPButton* ExitButton;        // 2 "退出(&C)"
  CXPButton* ModifyButton;      // 1103 "修改(&A)"
  QPushButton* ShowHideButton;  // 1016, hidden

 protected:
 private:
  // The stored values into the five controls, which are then locked.
  void ShowStoredValues();
  void EnableFields(bool on);
};

}  // namespace koval::client
