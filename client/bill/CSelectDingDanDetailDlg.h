#pragma once
// The bill-and-line picker ("选择单据"): the widgets of a SourceLinePickModel, the source bills
// above ("单据") and the lines of the marked ones below ("明细").
#include <QDialog>

#include "client/bill/SourceLinePickModel.h"

class QTableWidget;

namespace koval::client {

class CXPButton;

class CSelectDingDanDetailDlg : public QDialog {
  Q_OBJECT

 public:
  CSelectDingDanDetailDlg(const SourcePickRequest& request, bool twoHeaderRows,
                          QWidget* parent = nullptr);

  int DoModal() { return exec(); }
  void OnClickSourceGrid(int row);
  void OnClickLineGrid(int line, int col);
  void OnOK();
  void OnImportLines();
  void OnShowAll();
  void OnLocate();
  void ShowLines();
  // The lines' state and mark colours, the rows and the current cell kept.
  void PaintLines();
  // Table rows above the first line (the heading rows, when they are not the header).
  int LineRowOffset() const;

  SourceLinePickModel m_model;
  SourcePickResult m_result;
  QTableWidget* m_grid = nullptr;         // 1007
  QTableWidget* m_lineGrid = nullptr;     // 1076
  CXPButton* m_btnOK = nullptr;           // 1 引入单据
  CXPButton* m_btnImportLines = nullptr;  // 1161 引入明细
  CXPButton* m_btnLocate = nullptr;       // 1148
  CXPButton* m_btnShowAll = nullptr;      // 1153
  CXPButton* m_btnExit = nullptr;         // 2
};

}  // namespace koval::client
