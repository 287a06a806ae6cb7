#pragma once
// The backup panel (数据备份): the view of BackupModel. The catalogue of the current account set's
// backups, with create, restore, restore from a file, delete and the clearing of bills.
#include <cstdint>

#include "client/admin/BackupModel.h"
#include "client/admin/SystemPanel.h"
#include "client/widgets/CTamselGrid.h"

class QGroupBox;
class QLabel;

namespace koval::client {

class CXPButton;

class CDATABASEDlg : public SystemPanel {
  Q_OBJECT

 public:
  explicit CDATABASEDlg(QWidget* parent = nullptr);

  bool HandleCommand(int commandId) override;
  int ContextPopup() const override { return 0; }

  void OnInitDialog();
  void FillGrid();
  void LoadList();
  void OnRefresh();
  void OnSelChange();
  void OnCreateBackup();
  void OnRestoreBackup();
  void OnDeleteBackup();
  void OnRestoreFromFile();
  void OnClearBills();

  BackupModel& Model() { return model_; }

  int32_t CurRow = 0;
  int32_t RowCount = 0;
  int32_t CurCol = 0;

  CTamselGrid* Grid;             // 1007
  CXPButton* CreateButton;       // 1085 "创建备份(&B)"
  CXPButton* RestoreButton;      // 1016 "恢复备份(&U)"
  CXPButton* DeleteButton;       // 1017 "删除备份(&M)"
  CXPButton* ClearButton;        // 1118 "清除单据(&L)"
  CXPButton* RestoreFileButton;  // 1120 "从文件恢复(&F)"
  CXPButton* RefreshButton;      // 1042, hidden
  QGroupBox* Frame;              // 1025 "备份列表"
  QLabel* Note;                  // 1026

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The chosen row while it is a data row of the list; 0 otherwise.
  int ChosenRow() const;
  void ShowRows();

  AppSession session_;
  BackupModel model_{session_};
};

}  // namespace koval::client
