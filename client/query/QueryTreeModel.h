#pragma once
// What the tree query window (module kinds 8 and 9) does, without widgets: for a period, one row
// per node of a coded tree with the amounts the definition computes, narrowed to the categories
// marked in the category tree and to the item of the first head condition; for kind 8 the detail
// rows of one node on a second grid. Display modes, sorting, the comparison chart's and the
// stock detail's inputs, frozen columns, the row highlight, print, preview and export, and the
// layout files. CQueryTreeDlg shows it.
#include <QDate>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/query/CategoryTree.h"
#include "client/query/HeadConditions.h"
#include "client/query/PrintRequest.h"
#include "client/query/StockDetailModel.h"
#include "client/query/TreeQueryGrids.h"
#include "client/shell/ClientSession.h"

namespace koval::client::query {

class QueryTreeModel {
 public:
  explicit QueryTreeModel(ClientSession& session) : session_(session) {}

  // Set by the main view from the module record.
  int32_t m_nTableID = 0;
  std::string m_strTitle;
  std::string m_strDoublePrint;
  std::string m_strDoublePrintData;

  // The controls' values.
  QDate m_dtStart;
  QDate m_dtEnd;
  int32_t m_nDisplayMode = 0;  // 0 全部, 1 总账, 2 明细

  int32_t m_nFixedCols = 0;
  int32_t m_bPreview = 0;
  int32_t m_nTreeDetailFlag = 0;  // -2 once the category tree is a flat list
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

  // The window's initialisation: the period (the first of today's month to today), the grids,
  // the category tree, the head field and the three rights (which stay refusing when they cannot
  // be read).
  void OnInitDialog(const QDate& today);
  void BuildGrids();
  void LoadCategoryTree();
  // Another tree query module reuses the window: its grids, head field, rights and (when it runs
  // over another tree) its category tree are read anew.
  void ReloadForTable();

  HeadConditions& Conditions() { return conditions_; }
  const HeadConditions& Conditions() const { return conditions_; }
  const TreeQueryColumns& Columns() const { return columns_; }
  CategoryTree& Categories() { return categories_; }
  const CategoryTree& Categories() const { return categories_; }
  QueryGrid& SummaryGrid() { return summary_; }
  QueryGrid& DetailGrid() { return detail_; }
  const QueryGrid& SummaryGrid() const { return summary_; }
  const QueryGrid& DetailGrid() const { return detail_; }
  // The text the summary grid's totals row shows under the field of that name (the definition's
  // name, wherever the designer put the column); nullopt when no column shows it.
  std::optional<std::string> SummaryTotal(std::string_view fieldName) const;
  // The grid on view: the detail grid while it shows, else the summary grid.
  QueryGrid& ShownGrid() { return m_bShowingDetail ? detail_ : summary_; }
  bool TwoHeaderRows() const;
  // Whether the first head field's condition shows, and whether as a combo box.
  bool HeadConditionShown() const;

  // The query command: the query right, the dates, the first head field's choice, the run, back
  // to the summary grid, the operation log. False when it was refused.
  bool OnQuery();
  // The display-mode buttons: the run in the chosen mode (no date check, no view change).
  bool OnDisplayModeClicked(int mode);
  // Refresh: the head combo refilled (its entry kept), then the query.
  bool OnRefresh();
  void RunQuery();
  // The detail rows of the summary grid's row `row`; 1 when the grid was filled.
  int RunDetailQuery(int row);
  // A double click on the summary grid's row: its detail, when there is one (kind 8).
  bool OnSummaryGridDblClick(int row);
  // A double click on the detail grid: back to the summary.
  bool OnDetailGridDblClick();

  // The head condition's controls were left or picked; true when the query ran again.
  bool LeaveHeadCombo();
  void LeaveHeadEdit();
  bool PickHead(const PickedItem& item);

  // The category tree's marks and selection.
  bool ClickMark(int item) { return categories_.ClickMark(item); }
  void RightClickMark(int item) { categories_.RightClickMark(item); }
  void OnTreeSelChanged(int item);
  // The picker's table for the category picker (button 1005); 0 when it does nothing.
  int32_t CategoryPickerTable() const;
  void PickCategories(const std::vector<int32_t>& ids);
  // The items the picker opens ticked: those the tree has marked.
  std::vector<int32_t> CategoryPickerTicks() const;

  // The current-row marker "★" in column 0.
  static void SetCurrentRow(QueryGrid& grid, int row);
  // The row highlight of a click on a grid.
  void Highlight(bool detail, int row);

  // Sorting the grid on view by column `col`; 1, or 0 when a descending sort refuses the column.
  int Sort(int col, bool ascending);
  // The inputs of the comparison chart of summary column `col`; nullopt when the chart does
  // nothing or was refused (the operator has been told).
  struct ChartInputs {
    std::string title, columnCaption, start, end, treeIds;
    int32_t id1 = 0, detailTreeId = 0, type = 0, rightId = 0;
  };
  std::optional<ChartInputs> BeginChart(int col);
  // The inputs of the stock detail of cell (row, col) of the grid on view; nullopt when it does
  // nothing.
  using StockInputs = StockDetailInputs;
  std::optional<StockInputs> BeginStockDetail(int row, int col) const;
  void SetFixedColumns(int count);

  PrintRequest MakePrintRequest(int preview) const;
  void OnPrint(int preview);
  void OnPreview(int preview);
  void PrintGrid(int preview);
  bool MayExport() const;
  bool OnExport(const std::string& path);
  // The widths the operator left on the two grids (twips, from column 0), written on close.
  void SaveColumnWidths(const std::vector<int>& summaryWidths,
                        const std::vector<int>& detailWidths);

 private:
  ClientSession& session_;
  void ReadRights();
  void LoadHeadFields();
  void ReadFirstHeadId(bool clearDetailOfCombo);
  // Whether the grid's row shows one product, whose stock detail can be listed.
  bool IsItemRow(const QueryGrid& grid, int row) const;
  // The columns whose figures month-end costing writes are emptied while a month the period's
  // figures rest on is not costed yet; `tell` says which month that is.
  void HideUncostedCosts(QueryGrid& grid, bool tell);
  void RebuildTreeIds();
  bool NothingMarked() const;
  // Tells the operator to mark the items to show in the category tree.
  void AskForMarks() const;
  void ShowSummaryView();
  int DetailTreeID() const;
  TreeRunOptions RunOptions() const;

  HeadConditions conditions_;
  TreeQueryColumns columns_;
  CategoryTree categories_;
  QueryGrid summary_;
  QueryGrid detail_;
};

}  // namespace koval::client::query
