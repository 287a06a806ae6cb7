#pragma once
// The backup panel (数据备份): backups of the current account set's database to files the operator
// chooses, their catalogue, restores from a catalogued backup or from any backup file, deleting
// backups, and the clearing of bills.
#include <cstdint>

#include "client/admin/SystemPanel.h"
#include "client/shell/CTamselGrid.h"

class QGroupBox;
class QLabel;

namespace koval::client {

class CXPButton;
class WaitCursor;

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

  // "Nadrel%04d" of the current login's account set.
  std::string CurrentDatabase() const;

  int32_t CreateRight = 0;
  int32_t RestoreRight = 0;
  int32_t DeleteRight = 0;
  int32_t ClearRight = 0;
  int32_t CurRow = 0;
  int32_t RowCount = 0;
  int32_t CurCol = 0;

  CTamselGrid* Grid;             // 1007
  CXPButton* CreateButton;       // 1085 "创建备份(&C)"
  CXPButton* RestoreButton;      // 1016 "恢复备份(&R)"
  CXPButton* DeleteButton;       // 1017 "删除备份(&D)"
  CXPButton* ClearButton;        // 1118 "清除单据(&L)"
  CXPButton* RestoreFileButton;  // 1120 "从文件恢复(&K)"
  CXPButton* RefreshButton;      // 1042, hidden
  QGroupBox* Frame;              // 1025 "备份列表"
  QLabel* Note;                  // 1026

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The chosen row while it is a data row of the list; 0 otherwise.
  int ChosenRow() const;
  // One row of the list: its number, the set's name, the file, the database, the time, the
  // catalogue row's id.
  void AddBackupRow(int number, const std::string& setName, const std::string& file,
                    const std::string& databaseName, const std::string& time, int32_t id);
  // Restores the database from the backup file, telling the operator and logging logText.
  void Restore(WaitCursor& cursor, const std::string& databaseName, const std::string& file,
               const std::string& dataName, const std::string& logText);
};

}  // namespace koval::client
