#pragma once
// "分配方式": either the allocation mode (主数量 or 实际数量) or, with question 1, the number of an
// audited sales delivery bill (table 54) to bring into a new bill.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <cstdint>

namespace koval::client {

class CXPButton;

class CFenPeiDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CFenPeiDlg(QWidget* parent = nullptr);

  int exec() override;
  void OnInitDialog();
  void OnOK();

  int32_t m_nQuestion = 0;
  int32_t m_nAllocMode = 0;  // 0 主数量, 1 实际数量
  int32_t m_nBillNumber = 1;

  QRadioButton* MainQuantityRadio;    // 1053
  QRadioButton* ActualQuantityRadio;  // 1054
  QLabel* BillLabel;                  // 1025
  QLineEdit* BillEdit;                // 1002
  CXPButton* OkButton;

 protected:
  void reject() override;
};

}  // namespace koval::client
