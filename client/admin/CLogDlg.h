#pragma once
// The operation-log window (操作日志): the view of LogModel. The grid shows the lines of the last
// query with their marks, a page at first and the next one whenever it is scrolled to its end; a
// click marks or unmarks a line.
#include <cstdint>

#include "client/admin/LogModel.h"
#include "client/admin/SystemPanel.h"
#include "client/widgets/CTamselGrid.h"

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
  LogModel& Model() { return model_; }

  CTamselGrid* Grid;            // 1076
  CXPButton* QueryButton;       // 1041 "查询(&Q)"
  CXPButton* ConditionsButton;  // 1099 "条件(&T)"
  CXPButton* DeleteButton;      // 1077 "删除(&D)"
  CXPButton* MarkButton;        // 1007 "选择(&L)"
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
  // The grid anew from the model's lines, the model's lines not on the grid yet, and one row's
  // mark.
  void ShowRows();
  void AddRows();
  void ShowMoreAtTheEnd(int scrolledTo);
  void ShowMark(int row);

  AppSession session_;
  LogModel model_{session_};
};

}  // namespace koval::client
