#pragma once
// The source-bill picker ("选择单据"): the widgets of a SourcePickModel. A row's state shows in
// its first cell's colour, a marked row in the colour of its other cells.
#include <QDialog>
#include <optional>
#include <vector>

#include "client/bill/SourcePickModel.h"

class QTableWidget;

namespace koval::client {

class CXPButton;

class CSelectDingDanDlg : public QDialog {
  Q_OBJECT

 public:
  CSelectDingDanDlg(const SourcePickRequest& request, QWidget* parent = nullptr);

  int DoModal() { return exec(); }
  void OnClickSourceGrid(int row, int col);
  void OnOK();
  void OnShowAll();
  void OnLocate();

  SourcePickModel m_model;
  SourcePickResult m_result;
  QTableWidget* m_grid = nullptr;     // 1007
  CXPButton* m_btnOK = nullptr;       // 1 引入单据
  CXPButton* m_btnExit = nullptr;     // 2 退出
  CXPButton* m_btnLocate = nullptr;   // 1148 定位
  CXPButton* m_btnShowAll = nullptr;  // 1153 全部显示
};

// The bill list of a picker model into a table: heading, rows, state and mark colours.
void ShowSourceBills(QTableWidget& grid, const SourcePickModel& model);
// The state and mark colours of the rows ShowSourceBills drew, the current cell kept.
void PaintSourceBills(QTableWidget& grid, const SourcePickModel& model);

// The locate dialog ("定位条件") on the bills of a table, over `parent`: the bills it found, or
// nothing when it was cancelled.
std::optional<std::vector<int32_t>> RunLocateDialog(QWidget* parent, int32_t table);

}  // namespace koval::client
