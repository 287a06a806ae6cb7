#pragma once
// The conditions of clearing bills (清除单据): the view of BillClearModel. Every bill at once, or
// the bills of one type (or of every type) within a range of dates and of bill numbers.
#include <cstdint>

#include "client/admin/AdminDialog.h"
#include "client/admin/BillClearModel.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QRadioButton;
class QSpinBox;

namespace koval::client {

class CXPButton;

class CDelBillFilterDlg : public AdminDialog {
  Q_OBJECT

 public:
  explicit CDelBillFilterDlg(QWidget* parent = nullptr);

  void OnInitDialog() override;
  void OnDeleteAll();
  void OnDeleteByCondition();
  void EnableConditions(int mode);
  void OnBillTypeChange();
  void OnDateRangeCheck();
  void OnNumberRangeCheck();
  void OnNumberEditUpdate();
  void OnOK();

  BillClearModel& Model() { return model_; }
  // Read by the caller after IDOK.
  BillClearRequest Request;

  QRadioButton* AllButton;        // 1053 "删除全部单据"
  QRadioButton* ConditionButton;  // 1054 "条件删除单据"
  QComboBox* BillTypeBox;         // 1110
  QSpinBox* FromNumber;           // 12046 with spin 12041
  QSpinBox* ToNumber;             // 12047 with spin 12042
  QCheckBox* NumberBox;           // 1010
  QDateEdit* FromDate;            // 1020
  QDateEdit* ToDate;              // 1021
  QCheckBox* DateBox;             // 1009
  CXPButton* OkButton;            // 1 "确   定(&O)"
  CXPButton* CancelButton;        // 2 "取   消(&C)"

 private:
  // The state of the conditions into the controls.
  void ShowControls();
  void ShowNumbers();

  AppSession session_;
  BillClearModel model_{session_};
  QButtonGroup* modes_;
};

}  // namespace koval::client
