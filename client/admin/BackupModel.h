#pragma once
// What the backup panel CDATABASEDlg computes and does, without widgets: the catalogue of the
// current account set's backups, writing a backup to a file the operator chose, restoring the
// set from a catalogued backup or any backup file (asked first, the set replaced whole or not at
// all), deleting backups, and clearing bills after a question that says how many go.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/admin/BillClearConditions.h"
#include "client/shell/ClientSession.h"

namespace koval::client {

struct BackupRow {
  int32_t id = 0;  // the catalogue row
  std::string setName;
  std::string file;
  std::string database;
  std::string time;
};

// The question before a restore, naming the backup file and the set it replaces.
std::string RestoreQuestion(const std::string& file, const std::string& setName);

class BackupModel {
 public:
  explicit BackupModel(ClientSession& session) : session_(session) {}

  // The list's headings, the marker column's (empty) first.
  static const std::vector<std::string>& Headings();

  // Start-up: the catalogue and the ids of the fine rights.
  void OnInitDialog();
  void LoadList();
  const std::vector<BackupRow>& Rows() const { return rows_; }
  // "Nadrel%04d" of the current login's account set.
  std::string CurrentDatabase() const;

  // The guards before the path and condition dialogs.
  bool MayCreateBackup() const;
  bool MayRestore() const;
  bool MayClearBills() const;

  // 创建备份 to the chosen path (".DAT" appended unless it holds it); true when written and
  // catalogued.
  bool CreateBackup(const std::string& chosenPath);
  // 恢复备份 of a catalogued row (-1: none chosen) and 从文件恢复.
  bool RestoreBackup(int row);
  bool RestoreFromFile(const std::string& path);
  // 删除备份 of a row, after the question: the catalogue row, then the file.
  bool DeleteBackup(int row);
  // 清除单据 with the condition dialog's request, after the question with the count.
  bool ClearBills(const BillClearRequest& request);
  // The bills a clearing would remove; nullopt when they cannot be counted.
  std::optional<int> CountBills(const BillClearRequest& request) const;

  int32_t CreateRight = 0;
  int32_t RestoreRight = 0;
  int32_t DeleteRight = 0;
  int32_t ClearRight = 0;

 private:
  ClientSession& session_;
  bool Restore(const std::string& file, const std::string& logText);
  // The other workstations logged in to the current account set.
  std::vector<std::string> OtherWorkstations() const;

  std::vector<BackupRow> rows_;
};

}  // namespace koval::client
