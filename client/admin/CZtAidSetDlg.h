#pragma once
// The account-set information dialog (账套信息设置): the view of ZtAidModel. The unit name, the
// set name and the log, alarm and hidden boxes, locked until 修改.
#include "client/admin/AdminDialog.h"
#include "client/admin/ZtAidModel.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace koval::client {

class CXPButton;

class CZtAidSetDlg : public AdminDialog {
  Q_OBJECT

 public:
  // The model outlives the dialog: its caller reads it afterwards.
  explicit CZtAidSetDlg(ZtAidModel& model, QWidget* parent = nullptr);

  void OnInitDialog() override;
  void OnModify();
  void OnGiveUp();
  void OnOK();
  void OnShowHideCheck();

  ZtAidModel& Model() { return model_; }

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

 private:
  // The stored values into the five controls, which are then locked.
  void ShowStoredValues();
  void EnableFields(bool on);

  ZtAidModel& model_;
};

}  // namespace koval::client
