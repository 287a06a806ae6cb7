#pragma once
// "单据列表": the open bills of a trading partner (IBillTable::DWHKD) to choose from; a click on a
// row marks or unmarks it, OK gives the marked rows.
#include <QDialog>
#include <cstdint>
#include <string>
#include <vector>

#include "client/query/QueryGrid.h"
#include "platform/ui/qt/FlexGrid.h"

namespace koval::client {

class CXPButton;

class CDanJuListDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CDanJuListDlg(QWidget* parent = nullptr);

  int exec() override;
  void OnInitDialog();
  void FillGrid();
  void OnGridClick(int row);
  void OnOK();

  int32_t m_nKind = 0;  // nonzero: receivable, 0 payable
  int32_t m_nBillID = 0;
  int32_t m_nGYSID = 0;
  std::vector<int32_t> m_arrChosenRows;
  // Per answer row.
  std::vector<int32_t> m_arrTableIds;
  std::vector<int32_t> m_arrBillIds;
  std::vector<std::string> m_arrBillTexts;
  std::vector<std::string> m_arrSerialTexts;
  std::vector<std::string> m_arrDates;
  std::vector<std::string> m_arrNames;
  std::vector<std::string> m_arrAmounts;
  std::vector<std::string> m_arrPaid;
  std::vector<std::string> m_arrOpen;

  query::QueryGrid m_rows;
  ui::FlexGrid* m_grid;  // 1007
  CXPButton* OkButton;
  CXPButton* CancelButton;
};

}  // namespace koval::client
