#pragma once
// The operators dialog (操作员设置): the view of SetEmployeeModel. The operators' grid is edited
// in place: an editor over the name or remark cell stores its text when it loses the focus.
// Enter on the last cell offers a row for the next operator, stored once it is named.
#include <cstdint>

#include "client/admin/AdminDialog.h"
#include "client/admin/SetEmployeeModel.h"

#include "client/shell/CTamselGrid.h"

class QGroupBox;

namespace koval::client {

class CMyedit;
class CXPButton;

class CSetEmployeeDlg : public AdminDialog {
  Q_OBJECT

 public:
  explicit CSetEmployeeDlg(QWidget* parent = nullptr);

  void OnInitDialog() override;
  void FillGrid();
  void OnAdd();
  // Enter on the last cell of the last row: the row for the next operator.
  void OnOffer();
  void OnDelete();
  void OnCellChange();
  void ShowEditor();
  void OnKillFocusEditor();
  // 1 when the edit was stored, 0 when it was refused or there was nothing to store.
  int SaveEdit();
  void OnKeyDown(int key);
  void OnRefresh();

  SetEmployeeModel& Model() { return model_; }

  int32_t CurRow = 0;
  int32_t CurCol = 0;
  int32_t RowCount = 0;
  int32_t ColCount = 0;

  CTamselGrid* Grid;         // 1007
  CMyedit* Editor;           // 9003
  CXPButton* AddButton;      // 1022 "增加(&A)"
  CXPButton* DeleteButton;   // 1006 "删除(&D)"
  CXPButton* ExitButton;     // 1050 "退出(&C)"
  CXPButton* RefreshButton;  // 1042 "刷新(R)"
  QGroupBox* Frame;          // 1025

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void AddGridRow(const OperatorRow& row);

  AppSession session_;
  SetEmployeeModel model_{session_};
};

}  // namespace koval::client
