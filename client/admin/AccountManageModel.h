#pragma once
// What the account-set management panel CAccountManageDlg computes and does, without widgets:
// the account sets of the installation (those in use, or all), deleting a set with its
// database, the information dialog's set, and the export of the list.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/admin/AccountSetList.h"
#include "client/admin/ExportFile.h"
#include "client/admin/ZtAidModel.h"
#include "client/shell/ClientSession.h"

namespace koval::client {

class AccountManageModel {
 public:
  explicit AccountManageModel(ClientSession& session) : session_(session) {}

  // The list's headings, the marker column's (empty) first.
  static const std::vector<std::string>& Headings();

  // Start-up: the sets in use and the ids of the fine rights.
  void OnInitDialog();
  // Flag 0: the sets in use; 1: every set.
  void LoadList(int flag);
  const std::vector<AccountSetRow>& Rows() const { return rows_; }
  // Counts the list's loads, so a view sees when an action read it anew.
  int Loads() const { return loads_; }

  // 删除账套 of a row, after the question; true when the set is gone.
  bool OnDeleteSet(int row);

  // 修改账套 of a row: the information dialog's model, or nullopt when refused.
  struct Modification {
    std::string number;
    std::string setName;  // as the list showed it, for the log line
    ZtAidModel information;
  };
  std::optional<Modification> StartModify(int row);
  // After the information dialog: the list anew, and the log line when it stored a change.
  void FinishModify(const Modification& modification);

  bool MayExport() const;
  // The heading row and the sets' rows, columns 1 to 5.
  ExportRowTexts ExportTexts() const;
  bool Export(const std::string& path);

  int32_t ExportRight = 0;
  int32_t DeleteRight = 0;
  int32_t ModifyRight = 0;

 private:
  ClientSession& session_;
  bool ValidRow(int row) const { return row >= 0 && row < static_cast<int>(rows_.size()); }

  std::vector<AccountSetRow> rows_;
  int loads_ = 0;
};

}  // namespace koval::client
