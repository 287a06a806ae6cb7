#pragma once
// "定位条件": narrows a source-bill picker's list by entry date, bill number, recorder and up to
// eight head-field conditions of the bill type; OK asks the bill-list service for the matching
// bills (IQueryBill::FillDataID) and gives their numbers back.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "client/query/ConditionControls.h"
#include "client/shell/CFlatDatetime1.h"

namespace koval::client {

class CXPButton;

class CFilterDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CFilterDlg(QWidget* parent = nullptr);

  int exec() override;
  void OnInitDialog();
  void LoadHeadFields();
  void LoadOperators();
  void FillConditionCombo(int k);
  void OnPickCondition(int k);
  void OnConditionComboKillFocus(int k);
  void OnConditionEditKillFocus(int k);
  std::string BuildLocateFilter() const;
  void OnOK();

  std::vector<int32_t> m_arrFoundBillIds;
  int32_t m_nBillTableID = 0;

  query::HeadFieldList m_heads;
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
  bool initialised_ = false;
};

}  // namespace koval::client
