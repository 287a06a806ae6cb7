#pragma once
// The tree query window (module kinds 8 and 9): for a period, one row per node of a coded tree
// with the amounts the definition computes, narrowed to the categories marked in the tree on the
// left and to the item of the first head condition; for kind 8 the detail rows of one node on a
// second grid. Sorting, a comparison chart, stock detail, frozen columns, print, preview and
// export. What it computes lives in TreeQueryModel and CategoryTree.
#include <QButtonGroup>
#include <QLabel>
#include <QRadioButton>
#include <QSplitter>
#include <QTreeWidget>
#include <cstdint>
#include <string>

#include "client/query/CategoryTree.h"
#include "client/query/ConditionControls.h"
#include "client/query/TreeQueryModel.h"
#include "client/shell/CFlatDatetime1.h"
#include "client/shell/CModuleWindow.h"
#include "platform/ui/qt/FlexGrid.h"

namespace koval::client {

class CQueryTreeDlg : public CModuleWindow {
  Q_OBJECT

 public:
  explicit CQueryTreeDlg(QWidget* parent = nullptr);

  void ApplyModule(const ModuleRecord& record, Moment moment) override;
  bool HandleCommand(int commandId) override;
  void FirstShown() override;
  // The main grid (control 1007), which the view reads.
  const ui::FlexGrid* MainGrid() const { return m_gridSummary; }

  void OnInitDialog();
  void BuildGrids();
  void LoadHeadFields();
  void LoadCategoryTree();
  void ReloadForTable();

  void OnQuery();
  void RunQuery();
  int RunDetailQuery();
  void OnRefresh();
  void OnDisplayModeClicked();
  void OnPrint(int preview);
  void OnPreview(int preview);
  void PrintGrid(int preview);
  void OnExport();
  void SaveColumnWidths();
  void SaveDetailColumnWidths();
  void OnSummaryGridDblClick();
  void OnDetailGridDblClick();

  // Head condition (the first head field).
  void FillHeadCombo();
  void OnHeadLookup();
  void OnHeadComboKillFocus();
  void OnFirstHeadEditKillFocus();

  // Category tree.
  void OnTreeSelChanged();
  void OnPickCategories();
  void OnTreeMarkClicked(int item);
  void OnTreeRightMarkClicked(int item);

  // Grid commands.
  int OnSortAscending();
  int OnSortDescending();
  int OnChartDisplay();
  void OnStockDetail();
  void OnSetFixCol();
  void OnSummaryGridClick();
  void OnDetailGridClick();

  // The print job of the grid on view.
  query::PrintRequest MakePrintRequest(int preview) const;
  bool DetailShown() const { return m_bShowingDetail != 0; }
  // The current row of a grid and its marker.
  void SetCurrentRow(ui::FlexGrid& view, query::QueryGrid& grid, int row);

  int32_t m_nTableID = 0;
  std::string m_strTitle;
  std::string m_strDoublePrint;
  std::string m_strDoublePrintData;
  int32_t m_nFixedCols = 0;
  int32_t m_bPreview = 0;
  int32_t m_nTreeDetailFlag = 0;
  int32_t m_nSummaryMarkedRow = 0;
  int32_t m_nDetailMarkedRow = 0;
  int32_t m_nRightQuery = 0;
  int32_t m_nRightPrint = 0;
  int32_t m_nRightExport = 0;
  std::string m_strCheckedIds;
  std::string m_strTreeIdList;
  int32_t m_nTreeTableID = 0;
  int32_t m_bShowingDetail = 0;
  std::string m_strSummaryTitle;
  int32_t m_nFirstHeadId = 0;
  int32_t m_nDisplayMode = 0;

  query::HeadFieldList m_heads;
  query::TreeQueryColumns m_columns;
  query::CategoryTree m_categories;
  query::QueryGrid m_summary;
  query::QueryGrid m_detail;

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
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateHeadControls();
  void RefreshTree();
  void RebuildTreeIds();
  void ShowSummaryView();
  void ReadFirstHeadId(bool clearDetailOfCombo);
  void Highlight(ui::FlexGrid& view, query::QueryGrid& grid, int32_t& marked);
  void ShowGridMenu(ui::FlexGrid* view, const QPoint& at);
  query::TreeRunOptions RunOptions() const;
  int DetailTreeID() const;
  bool twoHeaderRows() const;

  bool initialised_ = false;
  QSplitter* splitter_;
  QWidget* conditions_;
  std::vector<QTreeWidgetItem*> treeItems_;
};

}  // namespace koval::client
