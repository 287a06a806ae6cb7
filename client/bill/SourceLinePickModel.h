#pragma once
// What the bill-and-line picker CSelectDingDanDetailDlg does, without widgets: the source bills
// of the bill picker above, and below them the lines of every bill the operator marks, each
// showing what is still open of its item on the order. The operator takes whole bills, or marks
// lines and takes those.
#include <cstdint>
#include <string>
#include <vector>

#include "client/bill/BillColumn.h"
#include "client/bill/BillFormulas.h"
#include "client/bill/BillServer.h"
#include "client/bill/GridTexts.h"
#include "client/bill/SourcePickModel.h"

namespace koval::client {

class SourceLinePickModel {
 public:
  static constexpr int kLookupLists = 30;  // lists handed back; later slots are dropped
  static constexpr int kNumberAlign = 4;   // 序号 stands in its column's middle

  struct Line {
    int32_t bill = 0;
    int number = 0;                  // 序号 within its bill, from 1
    std::vector<std::string> cells;  // from line-grid column 2 on, as shown
    std::vector<int32_t> ids;        // lookup slot ids
    bool fully = false;              // its bill is fully taken over
    bool nothingOpen = false;        // nothing is open of it: it is not taken
    bool marked = false;
  };

  SourceLinePickModel(const SourcePickRequest& request, bool twoHeaderRows);

  void OnInitDialog();
  void BuildLineGrid();
  // A click on a bill: marks it and shows its lines, or unmarks it and takes its lines away.
  void OnClickSourceGrid(int row);
  void OnClickLineGrid(int line, int col);
  void OnShowAll();
  // 定位 on the bills; when the dialog was not cancelled the lines are emptied as well.
  bool OnLocate();
  // 引入单据: whole bills, by the bill picker's rules.
  bool OnOK(int currentRow, SourcePickResult& result);
  // 引入明细: the marked lines that have something open.
  bool OnImportLines(SourcePickResult& result);

  // Under two heading rows the line grid has the group captions above the captions and its lines
  // start at row 2; each column then joins equal neighbours, so the odd rows carry blanks.
  int HeadingRows() const { return twoHeaderRows_ ? 2 : 1; }
  // The line grid as it shows: the heading rows, then one row per line.
  GridTextTable LineGrid() const;
  // What the line grid shows as one: equal captions, and equal neighbours of a joining column.
  std::vector<GridSpan> MergedCells() const;

  SourcePickModel bills;
  std::vector<std::string> headings;       // 单号, 序号, the captions of the body fields
  std::vector<std::string> groupHeadings;  // the upper heading row under two heading rows
  std::vector<BillColumn> columns;
  std::vector<Line> lines;

 private:
  void LoadSourceLines(int32_t bill, bool fully);
  void FillOpenQuantities(int32_t bill, size_t first);
  void FormatNumbers(Line& line) const;
  // Under two heading rows: every line's cells trimmed, an odd grid row's padded by the
  // alignment its column shows.
  void StripeLineRows();
  void EvaluateFormulas(Line& line) const;

  SourcePickRequest request_;
  bool twoHeaderRows_;
  BillFormulas formulas_;
  BillServer server_;
};

}  // namespace koval::client
