#pragma once
// The operator alarm settings: the view of EmployeeWornModel. The alarm modules with a tick
// column; a double click on a tick cell flips it, 全选 and 清除 tick or clear all, 保存 stores.
#include <cstdint>
#include <string>

#include "client/admin/AdminDialog.h"
#include "client/admin/EmployeeWornModel.h"
#include "client/widgets/CTamselGrid.h"

class QGroupBox;

namespace koval::client {

class CXPButton;

class CEmployeeWornSetDlg : public AdminDialog {
  Q_OBJECT

 public:
  CEmployeeWornSetDlg(int32_t operatorId, std::string operatorName, QWidget* parent = nullptr);

  void OnInitDialog() override;
  void FillGrid();
  void OnGridDblClick();
  void OnSelectAll();
  void OnClearAll();
  void OnSave();

  EmployeeWornModel& Model() { return model_; }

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
  void ShowTicks();

  AppSession session_;
  EmployeeWornModel model_;
};

}  // namespace koval::client
