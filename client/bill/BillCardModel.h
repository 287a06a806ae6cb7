#pragma once
// What the bill card CShowBillDlg shows, without widgets: one stored bill read-only, laid out as
// the bill window lays it out (title with its status words, date, head fields, body with its
// total row, the note naming its source), paging through a list of bills in list mode, and the
// widths of its grid kept per account set and bill type ("s<set>_<table>.z").
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/bill/BillColumn.h"
#include "client/bill/BillServer.h"
#include "client/bill/BillSheet.h"

namespace koval::client {

class BillCardModel {
 public:
  // Cells the grid shows as one.
  using Span = GridSpan;
  static constexpr int kRowTwips = 300;  // every row of the grid

  // Set by the opener.
  int32_t m_nTableID = 0;
  int32_t m_nBillID = 0;  // 0: the lowest bill number of the table
  std::string m_strBillName;
  int32_t m_nListMode = 0;
  std::vector<int32_t> m_BillIDs;
  int32_t m_nListPos = 0;
  bool m_bTwoHeaderRows = false;
  std::string softPath;
  int32_t ztId = 0;
  // Opens a card on the source order: table, caption, the list to page through, the bill shown.
  std::function<void(int32_t table, const std::string& caption, const std::vector<int32_t>& bills,
                     int32_t shown)>
      showBillCard;

  void OnInitDialog();
  void BuildGrid();
  void LoadHeadFields();
  // False when the bill could not be read (what was read stays shown).
  bool LoadBill(int32_t billid);
  void OnFirst();
  void OnPrevious();
  void OnNext();
  void OnLast();
  void OnShowSource();
  // The current-row marker "★" in column 0 of the grid's current row; row 0 carries none.
  void MarkCurrentRow(int row);
  // The widths the grid shows (twips) into the card's width file; false when it cannot be made.
  bool SaveColumnWidths(const std::vector<int>& twips);
  std::string WidthFilePath() const;
  int FirstDataRow() const { return m_bTwoHeaderRows ? 2 : 1; }
  // Under two heading rows: blanks on the odd rows by their column's alignment, so that equal
  // texts one above the other differ and do not join.
  void SeparateEqualRows();
  // What joins: in the merging heading rows, equal captions side by side; in a merging column,
  // equal texts one above the other, among the heading rows or among the data and total rows.
  // Blank cells never join.
  std::vector<Span> MergedCells() const;
  // Columns 1 and 2 are white from the first data row down to the total row.
  bool WhiteCell(int row, int col) const {
    return (col == 1 || col == 2) && row >= FirstDataRow() && row < sheet.Rows();
  }

  // What the card shows.
  BillSheet sheet;
  std::vector<BillColumn> columns;
  std::vector<int32_t> headStates;
  std::vector<std::string> headNames;
  std::vector<std::string> headTexts = std::vector<std::string>(8);
  bool headRowShown[2] = {false, false};  // fields 0 to 3, fields 4 to 7
  std::string m_strTitle, date, recorder, auditor, sourceNote;
  int32_t m_nAudited = 0, m_nOrderState = 0, m_nVoucherID = 0;
  int32_t m_nSourceBillID = 0;
  int32_t m_bSeveralSources = 0;
  std::string m_strSourceList;
  bool serialShown = true;
  std::vector<bool> mergeCols;  // per grid column
  int mergeRows = 0;            // heading rows 0 to mergeRows - 1 join equal neighbours
  int fixedCols = 0;            // columns 0 to fixedCols - 1 do not scroll sideways

 private:
  void SetTotalCaption();
  BillServer server_;
};

}  // namespace koval::client
