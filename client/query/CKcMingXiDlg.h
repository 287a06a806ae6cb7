#pragma once
// "明细": the documents behind one stock figure of a tree query (one product in one warehouse in
// a period): document number, main and auxiliary quantity, and their total, under the product's
// name and the period. StockDetailModel makes the grid.
#include <QDialog>
#include <QLabel>
#include <cstdint>
#include <string>

#include "client/query/QueryGrid.h"
#include "platform/ui/qt/FlexGrid.h"

namespace koval::client {

class CXPButton;

class CKcMingXiDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CKcMingXiDlg(QWidget* parent = nullptr);

  int exec() override;
  void OnInitDialog();
  void FillGrid();

  std::string m_strCaption;
  // The figure's product, named with its period above the documents.
  std::string m_strProduct;
  int32_t m_nTag = 0;
  int32_t m_nCPID = 0;
  int32_t m_nCKID = 0;
  std::string m_strBTime;
  std::string m_strETime;
  int32_t m_nMainDecimals = 2;
  int32_t m_nAuxDecimals = 2;

  query::QueryGrid m_rows;
  QLabel* Subject;        // the product and the period
  ui::FlexGrid* m_grid;   // 1007
  CXPButton* ExitButton;  // 1 "退出(&C)"
};

}  // namespace koval::client
