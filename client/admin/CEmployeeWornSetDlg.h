#pragma once
// The operator alarm settings: which alarm modules (tables defined with the alarm flag) one
// operator is shown at login. Nothing is stored until 保存.
#include <cstdint>
#include <string>
#include "client/admin/AdminDialog.h"

#include "client/shell/CTamselGrid.h"

class QGroupBox;

namespace koval::client {

class CXPButton;

class CEmployeeWornSetDlg : public AdminDialog {
  Q_OBJECT

 public:
  explicit CEmployeeWornSetDlg(QWidget* parent = nullptr);

  // Set by the caller before the dialog runs.
  int32_t OperatorId = 0;
  std::string OperatorName;

  void OnInitDialog() override;
  void FillGrid();
  void OnGridDblClick();
  void OnSelectAll();
  void OnClearAll();
  void OnSave();
  // The ids of the ticked rows, in row order.
  std::vector<int32_t> ChosenIds() const;

  CTamselGrid* Grid;         // 1007
  CXPButton* SaveButton;     // 1030 "保存(&A)"
  CXPButton* AllButton;      // 1008 "全选(&D)"
  CXPButton* ClearButton;    // 1006 "清除(&D)"
  CXPButton* RefreshButton;  // 1042 "刷新(R)"
  CXPButton* ExitButton;     // 1050 "退出(&C)"
  QGroupBox* Frame;          // 1025

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void SetAllTicks(const QString& tick);
};

}  // namespace koval::client
