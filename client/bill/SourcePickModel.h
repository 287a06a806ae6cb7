#pragma once
// What the source-bill picker CSelectDingDanDlg does, without widgets: it lists the bills of a
// source table that are still open for taking over (and the caller's own sources whatever their
// state), of the caller's partner when both heads name one, lets the operator mark rows, checks
// the choice and hands back numbers and dates. The view paints a row's state and mark as the
// colours of its cells.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/bill/BillServer.h"
#include "client/bill/SourcePick.h"

namespace koval::client {

class SourcePickModel {
 public:
  struct Row {
    std::vector<std::string> cells;  // 录入日期, 单号, 录入人, 审核人, the listed head fields
    int32_t state = 0;               // DDTagState: 1 partly, 2 fully taken over
    bool marked = false;
  };

  explicit SourcePickModel(const SourcePickRequest& request) : request_(request) {}

  void OnInitDialog();
  void LoadHeadFields();
  void BuildSourceGrid();
  void LoadSourceBills();
  // A click on a data row: a click in the number or a later column of a marked row unmarks it,
  // any other click marks the row.
  void OnClickSourceGrid(int row, int col);
  void ShowSourceBill(int row);
  void OnShowAll() { LoadSourceBills(); }
  // 定位: the locate dialog on the source table; the listed bills it found stay, in their order and
  // with their states, unmarked. False when the dialog was cancelled, or not opened on an empty
  // list (told so): the list is as it was.
  bool OnLocate();
  // True (IDOK) with the choice in `result`; false when the choice was refused or empty.
  bool OnOK(int currentRow, SourcePickResult& result);

  const std::string caption = "选择单据";
  // The bill the caller was filled from starts chosen (the bill-and-line picker leaves it not).
  bool premarkSource = true;
  std::vector<std::string> headings;
  std::vector<int> widths;  // twips
  std::vector<Row> rows;    // the data rows, grid row r + 1
  std::vector<int32_t> headStates;
  std::vector<std::string> headNames;
  std::vector<int32_t> headSources;  // the table each head field looks its value up in, or 0
  std::function<void(int32_t table, const std::string& caption, const std::vector<int32_t>& bills,
                     int32_t shown)>
      showBillCard;
  // Runs the locate dialog on a table: the bills it found, or nothing when it was cancelled.
  std::function<std::optional<std::vector<int32_t>>(int32_t table)> locate;

 private:
  // The list's cell holding the id of the partner a source names in its head; 0 when the caller
  // names none or the source's listed head has no partner field.
  int PartnerCell() const;

  SourcePickRequest request_;
  BillServer server_;
};

}  // namespace koval::client
