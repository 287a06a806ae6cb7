#pragma once
// The operation-log window (操作日志): who did what, when, on which workstation. The operator
// lists all rows or those matching chosen conditions, marks rows and deletes them, exports the
// list, and prints or previews it.
#include <cstdint>

#include "client/admin/LogModel.h"
#include "client/admin/SystemPanel.h"
#include "client/shell/CTamselGrid.h"

class QGroupBox;

namespace koval::client {

class CXPButton;

class CLogDlg : public SystemPanel {
  Q_OBJECT

 public:
  explicit CLogDlg(QWidget* parent = nullptr);

  bool HandleCommand(int commandId) override;
  int ContextPopup() const override { return 1; }

  void OnInitDialog();
  void RunQuery();
  void OnQuery();
  void OnRefresh();
  void OnConditions();
  void OnGridClick();
  void OnMarkAll();
  void OnDelete();
  void OnGridKeyDown(int key);
  void OnExport();
  void OnPreview(int unused = 0);
  void OnPrint(int preview);

  bool IsMarked(int row) const;
  // The print layout file, "<install>/Pelmarix/SysParameter/<set>/rizhi.sam".
  std::string PrintLayoutPath() const;

  int32_t Previewing = 0;
  int32_t QueryRight = 0;
  int32_t DeleteRight = 0;
  int32_t PrintRight = 0;
  int32_t ExportRight = 0;
  bool AllMarked = false;
  LogSearchRecord Conditions;

  CTamselGrid* Grid;            // 1076
  CXPButton* QueryButton;       // 1041 "查询(&Q)"
  CXPButton* ConditionsButton;  // 1099 "条件(&S)"
  CXPButton* DeleteButton;      // 1077 "删除(&D)"
  CXPButton* MarkButton;        // 1007 "选择(&A)"
  CXPButton* ExitButton;        // 1050, hidden
  CXPButton* RefreshButton;     // 1042, hidden
  CXPButton* ExportButton;      // 1086, hidden
  CXPButton* PreviewButton;     // 9015, hidden
  CXPButton* PrintButton;       // 9009, hidden
  QGroupBox* Frame;             // 1025 "日志列表"

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Mark(int row, bool marked);
};

}  // namespace koval::client
