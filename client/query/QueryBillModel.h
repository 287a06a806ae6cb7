#pragma once
// What the bill query window (module kind 6) does, without widgets: the lines of the bills of one
// bill or order type in a period, narrowed by bill numbers, recorder, up to eight head-field
// conditions, a product category and an amount range, shown a screen at a time as they are
// fetched, with a totals row, a per-bill summary, print and preview, export, a column filter,
// frozen columns and the copy of the rows for a bill's paste. CQueryBillDlg shows it.
#include <QDate>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/query/BillList.h"
#include "client/query/BillQueryGrid.h"
#include "client/query/HeadConditions.h"
#include "client/query/PrintRequest.h"
#include "client/shell/ClientSession.h"

namespace koval::client::query {

class QueryBillModel {
 public:
  // The rows the first screen of a run is fetched for; more come as the grid on view asks.
  static constexpr int kFirstScreenRows = 100;
  int firstScreenRows = kFirstScreenRows;

  explicit QueryBillModel(ClientSession& session) : session_(session) {}
  QueryBillModel(const QueryBillModel&) = delete;
  QueryBillModel& operator=(const QueryBillModel&) = delete;

  // What the main view sets from the module record.
  std::string m_strDoublePrint;
  std::string m_strDoublePrintData;
  int32_t m_nQueryTableID = 0;
  std::string m_strTitle;
  int32_t m_nSourceTableID = 0;

  // The controls' values.
  QDate m_dtStart;
  QDate m_dtEnd;
  std::string m_strRecorder;    // 1002
  std::string m_strNumberFrom;  // 1003
  std::string m_strNumberTo;    // 1004
  // The product (category) condition: the picked item, whether it is a detail item, and what
  // edit 1005 shows.
  int32_t m_nProductID = 0;
  int32_t m_bProductDetail = 1;
  std::string m_strProductName;
  std::string m_strProductText;

  // Set by IsOrderQuery, the initialisation and the grid build.
  int32_t m_bOrderQuery = 0;
  int32_t m_nQueryRightID = 0;
  int32_t m_nPrintRightID = 0;
  int32_t m_nExportRightID = 0;
  int32_t m_nFixedCols = 0;
  int32_t m_bPreview = 0;

  // ICreateDD::ISDDQuery of the source table: 1 for an order query.
  int IsOrderQuery();
  // The window's initialisation: the period (the first of today's month to today), the head
  // fields, the grid and the three rights (which stay refusing when they cannot be read).
  void OnInitDialog(const QDate& today);
  // The grid's columns from the definitions and the layout files (widths, shown and frozen
  // columns).
  void BuildGrid();
  // Another bill query module reuses the window: its grid, its head fields and conditions, and
  // its rights are read anew, and the number and recorder texts empty.
  void ReloadForTable();

  HeadConditions& Conditions() { return conditions_; }
  const HeadConditions& Conditions() const { return conditions_; }
  const BillQueryColumns& Columns() const { return columns_; }
  // The tree (product) column, when the grid has one: its caption for label 1087.
  bool HasProductColumn() const { return columns_.treeFieldId != 0; }
  // Sum over head fields 5 and on of their shown-as-condition flags.
  int LateConditions() const;
  bool TwoHeaderRows() const;

  // The query command: the query right, the dates, the run, the operation log. False when it
  // was refused (the operator has been told why).
  bool OnQuery();
  // The run: starts fetching the lines and fetches the first screen. The first page's call
  // writes `logged` too; answers whether it did.
  bool RunQuery(const std::optional<OperationLogLine>& logged = std::nullopt);
  // The whole run's totals row for a run longer than its first screen, which the window asks for
  // once that screen is shown; false when the call failed.
  bool FetchRunTotals();
  // The refresh command: the query right, the combo rows 1 to 4 refilled (their choice kept),
  // then the query.
  bool OnRefresh();
  // The HeadFilter text sent with the run: the head conditions, the category and the amount
  // range.
  std::string HeadFilter() const;

  // The list grid and, after a double click on its columns 0 or 1, the per-bill summary.
  BillList& List() { return list_; }
  const BillList& List() const { return list_; }
  const QueryGrid& Summary() const { return summary_; }
  GridRows& SummaryRows() { return summaryRows_; }
  bool SummaryShown() const { return summaryShown_; }
  const GridRows& ShownGrid() const;
  // The summary needs every line: fetched first, then built.
  void ShowSummary();
  void ShowList() { summaryShown_ = false; }

  // A double click on a grid: what the window does next.
  struct BillCard {
    int32_t headTable = 0;
    int32_t billId = 0;
    std::string name;
  };
  enum class Click { Nothing, SwitchedGrids, OpenBill };
  Click OnGridDblClick(int row, int col, BillCard& card);
  Click OnSummaryGridDblClick(int row, int col, BillCard& card);

  // The product condition: picked (button 1016) or typed (edit 1005 left).
  void PickProduct(const PickedItem& item);
  void LeaveProductEdit();

  // Print and preview; both only tell while the printing engine cannot be created.
  PrintRequest MakePrintRequest(int preview);
  void OnPrint(int preview);
  void OnPreview(int preview);
  // Export of the grid on view to `path` (every line fetched first).
  bool OnExport(const std::string& path);
  // The export right, checked before the save dialog opens.
  bool MayExport() const;

  // The widths the operator left on the two grids (twips, from column 0), written on close.
  void SaveColumnWidths(const std::vector<int>& listWidths, const std::vector<int>& summaryWidths);
  // The copy for a bill's paste (every line fetched first).
  void OnCopyData();
  // The column filter: the columns it offers (headings and field ids, the first grid-head
  // column left out) and its file; false when the query right refuses it.
  bool BeginColumnFilter(std::vector<std::string>& names, std::vector<int32_t>& ids,
                         std::string& file) const;
  // The column filter's file was written: the grid is built again and the query run.
  void ApplyColumnFilter();
  // Frozen columns of the list grid.
  void SetFixedColumns(int count);

  // The extra amount filter: the amount column's caption ("折扣后金额" for the sales and
  // sales-return queries, else "采购金额"), and the run narrowed to lines whose amount lies in
  // the range. The column is the grid head's column of that caption, else its "金额" column;
  // without either the operator is told the filter cannot be used.
  int AmountKind() const;
  bool RunWithAmounts(const std::string& from, const std::string& to);
  // The field id the amount range applies to; 0 for none.
  int32_t AmountFieldId() const;

 private:
  ClientSession& session_;
  void ReadRights();
  Click BillCardOf(int32_t billId, BillCard& card) const;
  void LoadHeadFields();
  // The fetch of the run's pages; the first writes `logged`, and sets *written once it did.
  void StartRun(const std::optional<OperationLogLine>& logged, std::shared_ptr<bool> written);
  bool FetchEverything();
  bool CanPrint(int preview, const char* action);

  HeadConditions conditions_;
  BillQueryColumns columns_;
  BillList list_;
  QueryGrid summary_;
  QueryGridRows summaryRows_{summary_, true};  // its last row the list's totals
  bool summaryShown_ = false;
  std::string amountFrom_, amountTo_;
};

}  // namespace koval::client::query
