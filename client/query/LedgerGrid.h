#pragma once
// What the account-book window computes, without a screen: the ledger grid's columns (with the
// bill-number column after the third), the ledger rows laid from IAccountDetail::FillData with
// their running balance and number formats, and the print job and export of the grid.
#include <cstdint>
#include <string>
#include <vector>

#include "client/query/ColumnList.h"
#include "client/query/PrintRequest.h"
#include "client/query/QueryGrid.h"

namespace koval::client::query {

inline constexpr std::string_view kMonthTotal = "本月合计";
inline constexpr std::string_view kCumulative = "累  计";

// The column list (grid column c uses entry c - 1) and the number of the ledger's definitions.
struct LedgerColumns {
  std::vector<ColumnEntry> columns;
  int definitions = 0;
  const ColumnEntry* OfGridColumn(int col) const {
    const int i = col - 1;
    return i >= 0 && i < static_cast<int>(columns.size()) ? &columns[i] : nullptr;
  }
};
LedgerColumns ReadLedgerColumns(const Variant& gridHead);

void LayOutLedgerGrid(QueryGrid& grid, const LedgerColumns& columns, bool twoHeaderRows);

// Lays the ledger rows (the header rows kept); detailBook 1 shows each bill's number.
void FillLedgerGrid(QueryGrid& grid, const LedgerColumns& columns, const Variant& answer,
                    bool detailBook, bool twoHeaderRows);

struct LedgerPrintInput {
  std::string settingsPath;
  std::string title;
  std::string start, end;
  // The head condition's label and control text, when the control exists.
  std::vector<std::pair<std::string, std::string>> conditions;
  std::string extern_;
  int preview = 0;
  int ztId = 0;
};
PrintRequest MakeLedgerPrintRequest(const QueryGrid& grid, const LedgerColumns& columns,
                                    const LedgerPrintInput& input);

}  // namespace koval::client::query
