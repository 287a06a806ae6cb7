#pragma once
// The operators dialog (操作员设置): the view of SetEmployeeModel. The operators' grid is edited
// in place through the grids' one editor over the name and remark cells: leaving a cell stores
// its text. 增加, and Enter on the last cell, offer a row for the next operator, stored once it is
// named.
#include <cstdint>
#include <memory>

#include "client/admin/AdminDialog.h"
#include "client/admin/SetEmployeeModel.h"
#include "client/widgets/InPlaceEditor.h"

#include "client/widgets/CTamselGrid.h"

class QGroupBox;
class QLineEdit;

namespace koval::client {

class CXPButton;
class InPlaceEditor;

class CSetEmployeeDlg : public AdminDialog {
  Q_OBJECT

 public:
  explicit CSetEmployeeDlg(QWidget* parent = nullptr);

  ~CSetEmployeeDlg() override;

  void OnInitDialog() override;
  void FillGrid();
  // 增加, and Enter on the last cell of the last row: the row for the next operator.
  void OnAdd();
  void OnDelete();
  void OnCellChange();
  void ShowEditor();
  // The open editor's text stored (SaveEdit): false when it was refused (nothing else is done).
  bool OnKillFocusEditor();
  // 1 when the edit was stored, 0 when it was refused or there was nothing to store.
  int SaveEdit();
  void OnKeyDown(int key);
  void OnRefresh();

  SetEmployeeModel& Model() { return model_; }
  InPlaceEditor& CellEditor() { return *editor_; }

  int32_t CurRow = 0;
  int32_t CurCol = 0;
  int32_t RowCount = 0;
  int32_t ColCount = 0;

  CTamselGrid* Grid;         // 1007
  QLineEdit* Editor;         // 9003, the in-place editor's edit
  CXPButton* AddButton;      // 1022 "增加(&A)"
  CXPButton* DeleteButton;   // 1006 "删除(&D)"
  CXPButton* ExitButton;     // 1050 "退出(&C)"
  CXPButton* RefreshButton;  // 1042 "刷新(R)"
  QGroupBox* Frame;          // 1025

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void AddGridRow(const OperatorRow& row);
  // Where a key leads from the current cell.
  void Step(GridKey key);

  AppSession session_;
  SetEmployeeModel model_{session_};
  // After the model: it goes first, and no commit reaches a model that is gone.
  std::unique_ptr<InPlaceEditor> editor_;
};

}  // namespace koval::client
