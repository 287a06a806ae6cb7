#pragma once
// The procedures of a detail ledger, generated from its computed items. p_<id> makes the run's
// work tables (TEMP tables, so each run has its own), feeds every item's bill rows through
// p_<id>_total (one line per month) or p_<id>_detail (one line per bill and date), merges the
// items' lines, adds the cumulative lines and the balances, and answers the lines in display
// order. The period and the filter arrive as the procedures' arguments; the only names the texts
// hold are built from ids.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace koval::ledger {

// The query-head row of the debit column (借方); an item that feeds any other row feeds the
// credit column (贷方).
constexpr int32_t kDebitRow = 5;
// A query head of exactly this many rows has no credit column.
constexpr size_t kRowsWithoutCredit = 6;

// One computed item: which amount column of which bill type feeds the debit or credit column.
struct LedgerItem {
  int32_t number = 0;       // orders the item's lines within a date
  int32_t headRow = 0;      // the query-head row the item feeds
  int32_t sign = 0;         // 1 or -1; an empty cell gives 0
  int32_t detailTable = 0;  // the bill's detail table; its head table has the id one lower
  int32_t amountField = 0;  // the amount's field in that detail table
  int32_t headField = 0;    // head field compared with the filter id; 0: no filter
};

// Six integer cells a row; the sixth is the whole rest of the row, so it needs no TAB after it.
std::vector<LedgerItem> ReadLedgerItems(std::string_view text);

// "p_<id>" with the suffix appended ("_total", "_detail").
std::string ProcedureName(int32_t ledgerId, std::string_view suffix = {});

// The procedures' signatures, for dropping them.
std::vector<std::string> ProcedureSignatures(int32_t ledgerId);

// The statements that create the procedures, in the order they are run: p_<id>_total,
// p_<id>_detail, p_<id>.
std::vector<std::string> ProcedureStatements(int32_t ledgerId, const std::vector<LedgerItem>& items,
                                             bool withCredit);

}  // namespace koval::ledger
