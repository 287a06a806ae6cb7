#pragma once
// The tree query window (module kinds 8 and 9) on screen: the period line with the display-mode
// buttons and the first head condition, the category tree on the left, the summary and detail
// grids on the right, the painted title. What it does is QueryTreeModel's; this class hands the
// controls to the model and shows the model again after each command.
#include <QAction>
#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QSplitter>
#include <QTreeWidget>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "client/query/ConditionControls.h"
#include "client/query/QueryTreeModel.h"
#include "client/query/QueryWindow.h"
#include "client/widgets/CFlatDatetime1.h"
#include "platform/ui/qt/FlexGrid.h"

namespace koval::client {

class CQueryTreeDlg : public QueryWindow {
  Q_OBJECT

 public:
  explicit CQueryTreeDlg(QWidget* parent = nullptr);

  void ApplyModule(const ModuleRecord& record, Moment moment) override;
  bool HandleCommand(int commandId) override;
  std::optional<bool> CommandAvailable(int commandId) const override;
  void FirstShown() override;
  void SaveColumnWidths() override;
  const ui::FlexGrid* MainGrid() const override { return m_gridSummary; }
  // Of the summary grid, whose totals row the view reads.
  std::optional<std::string> TotalOfField(std::string_view fieldName) const override {
    return model_.SummaryTotal(fieldName);
  }

  query::QueryTreeModel& Model() { return model_; }

  void OnInitDialog();
  void ReloadForTable();
  void OnQuery();
  void OnRefresh();
  void OnDisplayModeClicked();
  void OnPrint(int preview);
  void OnPreview(int preview);
  void OnExport();
  void OnSummaryGridDblClick();
  void OnDetailGridDblClick();
  void OnHeadLookup();
  void OnHeadComboKillFocus();
  void OnFirstHeadEditKillFocus();
  void OnTreeSelChanged();
  void OnPickCategories();
  void OnTreeMarkClicked(int item);
  void OnTreeRightMarkClicked(int item);
  int OnSortAscending();
  int OnSortDescending();
  int OnChartDisplay();
  void OnStockDetail();
  void OnSetFixCol();
  void OnSummaryGridClick();
  void OnDetailGridClick();

  CFlatDatetime1* m_dtStart;                 // 1020
  CFlatDatetime1* m_dtEnd;                   // 1038
  std::array<QRadioButton*, 3> m_radioMode;  // 1053 全部, 1054 总账, 1058 明细
  QTreeWidget* m_tree;                       // 1000
  QPushButton* m_btnPick;                    // 1005 "弹出查询窗口(&Z)"
  query::ConditionRow m_head;                // label 1094, edit 50004, combo 50000, button 50008
  ui::FlexGrid* m_gridSummary;               // 1007
  ui::FlexGrid* m_gridDetail;                // 1008

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateHeadControls();
  void ReadControls();
  void ShowModel();
  void ShowGrids();
  void ShowTree();
  // What the grids' menu offers after the query's: the sorting, and the chart while the module
  // allows it.
  QList<QAction*> GridMenuItems() const;
  void TakeWidths();
  int Sort(bool ascending);
  void Highlight(bool detail);

  AppSession session_;
  query::QueryTreeModel model_{session_};
  bool initialised_ = false;
  QSplitter* splitter_;
  QWidget* conditions_;
  std::vector<QTreeWidgetItem*> treeItems_;
  QAction* sortAscending_;
  QAction* sortDescending_;
  QAction* chart_;
};

}  // namespace koval::client
