#pragma once
// "设置固定列": how many columns of a query grid stay frozen at the left. OK checks the number
// (1 to the column count - 1), asks, and writes it as typed to the fixed-column file of the
// account set and query.
#include <QDialog>
#include <QLineEdit>
#include <cstdint>

namespace koval::client {

class CXPButton;

class CSetFixColDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CSetFixColDlg(QWidget* parent = nullptr);

  int exec() override;
  void OnInitDialog();
  void OnOK();

  int32_t m_nTableID = 0;
  int32_t m_nCols = 0;
  int32_t m_nFixCols = 0;

  QLineEdit* FixColEdit;  // 1002
  CXPButton* OkButton;
  CXPButton* CancelButton;
};

}  // namespace koval::client
