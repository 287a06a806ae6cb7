#pragma once
// "附加查询条件": an amount range for one bill query. OK needs two amounts, the first not above
// the second, and gives them back as typed.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <cstdint>
#include <string>

namespace koval::client {

class CXPButton;

class CFuJiaFilterDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CFuJiaFilterDlg(QWidget* parent = nullptr);

  int exec() override;
  void OnInitDialog();
  void OnOK();

  std::string m_strFrom;
  std::string m_strTo;
  int32_t m_nAmountKind = 0;  // 0 "折扣后金额", any other "采购金额"

  QLabel* AmountLabel;  // 1160
  QLineEdit* FromEdit;  // 1002
  QLineEdit* ToEdit;    // 1012
  CXPButton* OkButton;
  CXPButton* CancelButton;
};

}  // namespace koval::client
