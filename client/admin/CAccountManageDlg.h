#pragma once
// The account-set management panel (账套管理): the view of AccountManageModel. The list of account
// sets with delete, refresh, modify (through the information dialog) and export.
#include <cstdint>

#include "client/admin/AccountManageModel.h"
#include "client/admin/SystemPanel.h"
#include "client/widgets/CTamselGrid.h"

class QGroupBox;

namespace koval::client {

class CXPButton;

class CAccountManageDlg : public SystemPanel {
  Q_OBJECT

 public:
  explicit CAccountManageDlg(QWidget* parent = nullptr);

  bool HandleCommand(int commandId) override;
  int ContextPopup() const override { return 0; }

  void OnInitDialog();
  void FillGrid();
  // Flag 0: the sets in use; 1: every set.
  void LoadList(int flag);
  void OnDeleteSet();
  void OnModifySet();
  void OnRefresh();
  void OnExport();
  void OnShowAll();
  void OnCurrentRowChange();

  AccountManageModel& Model() { return model_; }

  CTamselGrid* Grid;         // 1007
  CXPButton* DeleteButton;   // 1101 "删除账套(&L)"
  CXPButton* ReloadButton;   // 1102 "刷    新(&X)"
  CXPButton* ModifyButton;   // 1006 "修改账套(&F)"
  CXPButton* ExitButton;     // 1050, hidden
  CXPButton* ShowAllButton;  // 1016 "全部弹出(&Z)", hidden
  CXPButton* RefreshButton;  // 1042, hidden
  CXPButton* ExportButton;   // 1086, hidden
  QGroupBox* Frame;          // 1025 "账套列表"

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The current data row; 0 when the heading or nothing is current.
  int CurrentDataRow() const;
  void ShowRows();

  AppSession session_;
  AccountManageModel model_{session_};
};

}  // namespace koval::client
