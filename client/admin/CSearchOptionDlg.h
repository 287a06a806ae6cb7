#pragma once
// The conditions of a log search (查询条件): the view of SearchOptionModel. Operator, workstation,
// a part of the action text and a range of days; each box enables its controls.

#include "client/admin/AdminDialog.h"
#include "client/admin/SearchOptionModel.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;

namespace koval::client {

class CXPButton;

class CSearchOptionDlg : public AdminDialog {
  Q_OBJECT

 public:
  explicit CSearchOptionDlg(QWidget* parent = nullptr);

  void OnInitDialog() override;
  void OnOK();
  // The controls' values as they stand.
  LogSearchChoices Choices() const;

  // The conditions chosen, read by the caller after IDOK.
  LogSearchRecord Record;
  SearchOptionModel& Model() { return model_; }

  QCheckBox* OperatorCheck;  // 1009 "操作员"
  QCheckBox* ComputerCheck;  // 7011 "工作站"
  QCheckBox* ContentCheck;   // 1055 "执行内容"
  QCheckBox* ExecTimeCheck;  // 1056 "执行时间"
  QCheckBox* ExitTimeCheck;  // 1057 "退出时间", hidden
  QComboBox* OperatorBox;    // 1000
  QComboBox* ComputerBox;    // 1001
  QLineEdit* ContentEdit;    // 1002
  QDateEdit* ExecFromEdit;   // 1020
  QDateEdit* ExecToEdit;     // 1038
  QDateEdit* ExitFromEdit;   // 1021, hidden
  QDateEdit* ExitToEdit;     // 7010, hidden
  CXPButton* OkButton;       // 1 "确定(&O)"
  CXPButton* CancelButton;   // 2 "取消(&C)"

 private:
  SearchOptionModel model_;
};

}  // namespace koval::client
