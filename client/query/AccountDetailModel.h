#pragma once
// What the account-book window (module kind 10) does, without widgets: the lines of one detail
// ledger for a period, as the summary book (总账) or the detail book (明细, one line per bill),
// with month totals, cumulative lines and a running balance; the ledger's first head field as
// its condition; refresh, print, preview, export and the column-width file. CAccountDetailDlg
// shows it.
#include <QDate>
#include <cstdint>
#include <string>
#include <vector>

#include "client/query/HeadConditions.h"
#include "client/query/LedgerGrid.h"
#include "client/query/PrintRequest.h"
#include "client/shell/ClientSession.h"

namespace koval::client::query {

class AccountDetailModel {
 public:
  explicit AccountDetailModel(ClientSession& session) : session_(session) {}

  // Set by the main view from the module record.
  int32_t m_nTableID = 0;
  std::string m_strTitle;

  // The controls' values.
  QDate m_dtBegin;
  QDate m_dtEnd;
  int32_t m_nBookKind = 0;  // 0 总账, 1 明细

  int32_t m_bPreview = 0;
  int32_t m_nQueryRightID = 0;
  int32_t m_nPrintRightID = 0;
  int32_t m_nExportRightID = 0;
  // The head condition's chosen id sent with the last query.
  int32_t m_nConditionID = 0;

  // The window's initialisation: the period (the first of today's month to today), the grid,
  // the head field and the three rights (which stay refusing when they cannot be read).
  void OnInitDialog(const QDate& today);
  void BuildGrid();
  // Another ledger reuses the window: its grid, head field and rights are read anew.
  void ReloadForTable();

  HeadConditions& Conditions() { return conditions_; }
  const HeadConditions& Conditions() const { return conditions_; }
  const LedgerColumns& Columns() const { return columns_; }
  QueryGrid& Ledger() { return ledger_; }
  const QueryGrid& Ledger() const { return ledger_; }
  // Whether head field 0 is the condition (its controls show).
  bool HasCondition() const { return conditions_.Shown(0); }

  // The query command: the query right, the dates, the condition, the ledger lines, the log.
  // False when it was refused or nothing was asked.
  bool OnQuery();
  // The book-kind buttons: the lines again in the other book (the dates are not compared).
  bool OnBookKindChanged(int kind);
  // The ledger lines of the period, condition and book.
  void FillData();
  // Refresh: the condition's combo refilled (its entry kept), then the query.
  bool OnRefresh();

  // The combo's text (trimmed) becomes the condition's choice; true when an entry was chosen.
  bool TakeConditionChoice();
  // The condition's controls were left or picked; true when the query ran again.
  bool LeaveConditionCombo();
  void LeaveConditionEdit();
  bool PickCondition(const PickedItem& item);

  // The current-row marker "★" in column 0.
  void OnGridRowColChange(int row);
  // A double click on a bill line of the detail book: the bill card to open; false for nothing.
  struct BillCard {
    int32_t headTable = 0;
    int32_t billId = 0;
    std::string name;
  };
  bool OnGridDblClick(int row, BillCard& card);

  PrintRequest MakePrintRequest(int preview) const;
  void OnPrint(int preview);
  void OnPreview(int preview);
  bool MayExport() const;
  bool OnExport(const std::string& path);
  // The widths the operator left on the grid (twips, from column 0), written on close.
  void SaveColumnWidths(const std::vector<int>& widths);

 private:
  ClientSession& session_;
  void ReadRights();
  void LoadHeadFields();
  void TakeConditionText(bool trimmed);
  bool TwoHeaderRows() const;

  HeadConditions conditions_;
  bool headsLoaded_ = false;
  LedgerColumns columns_;
  QueryGrid ledger_;
};

}  // namespace koval::client::query
