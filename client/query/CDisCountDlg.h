#pragma once
// "打折比率": the discount rate of a bill, for the whole bill (全单), the current line (单一打折)
// or none (取消打折). The opener reads the mode and the rate after OK. Escape and the window's
// close change nothing: a line discounted already would be discounted again.
#include <QDialog>
#include <QLineEdit>
#include <cstdint>

namespace koval::client {

class CXPButton;

class CDisCountDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CDisCountDlg(QWidget* parent = nullptr);

  int exec() override;
  void OnInitDialog();
  // 全单 (mode 1) and 单一打折 (mode 0): the rate must read as an amount.
  void OnApply(int mode);
  void OnCancelDiscount();

  int32_t m_nMode = 1;  // 1 whole bill, 0 current line, 2 no discount
  double m_dRate = 0;

  QLineEdit* RateEdit;              // 1002
  CXPButton* WholeBillButton;       // 1 "全单(&O)"
  CXPButton* SingleLineButton;      // 2 "单一打折(&D)"
  CXPButton* CancelDiscountButton;  // 3 "取消打折(&C)"

 protected:
};

}  // namespace koval::client
