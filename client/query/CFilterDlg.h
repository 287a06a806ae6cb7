#pragma once
// "定位条件" on screen: the date, number and recorder controls and the condition rows of
// FilterModel, which does the work; OK ends the dialog when the model found bills.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <array>
#include <cstdint>
#include <vector>

#include "client/query/ConditionControls.h"
#include "client/query/FilterModel.h"
#include "client/widgets/CFlatDatetime1.h"

namespace koval::client {

class CXPButton;

class CFilterDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CFilterDlg(QWidget* parent = nullptr);

  int exec() override;
  void OnInitDialog();
  void OnPickCondition(int k);
  void OnConditionComboKillFocus(int k);
  void OnConditionEditKillFocus(int k);
  void OnOK();

  query::FilterModel& Model() { return model_; }
  // Set by the opener before the dialog runs; read after OK.
  int32_t m_nBillTableID = 0;
  std::vector<int32_t> m_arrFoundBillIds;

  std::array<query::ConditionRow, 8> m_rows;
  CFlatDatetime1* FromDate;  // 1093
  CFlatDatetime1* ToDate;    // 1094
  QLineEdit* FromNumber;     // 1092
  QLineEdit* ToNumber;       // 1095
  QComboBox* RecorderCombo;  // 1000
  QComboBox* AuditorCombo;   // 1001, filled and never shown
  CXPButton* OkButton;
  CXPButton* CancelButton;

 private:
  void CreateConditionRows();
  void ReadControls();

  AppSession session_;
  query::FilterModel model_{session_};
  bool initialised_ = false;
};

}  // namespace koval::client
