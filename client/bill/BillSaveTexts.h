#pragma once
// The texts the bill window sends with a save: HeadData (one value per head definition), GridData
// (the body rows, the total row excluded) and the row links StrBillID and StrNumberID. Every
// value is an SQL literal followed by ","; texts go between "'" with any "'" inside doubled, so
// the storage service reads them back unchanged; lookups go as their stored id.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/bill/BillColumn.h"
#include "client/bill/BillHeadField.h"
#include "client/bill/GridTexts.h"
#include "client/bill/LookupIdCache.h"

namespace koval::client {

// What a head slot's control holds at the save.
struct HeadControlState {
  bool editExists = false;
  std::string editText;
  bool comboExists = false;
  std::optional<int32_t> comboSelection;  // the item data of the selected item
};

// One value per definition; a combo's selection first becomes the definition's chosen id.
// Definitions without a control (beyond the eighth) send what an empty control sends.
std::string BuildHeadData(const std::vector<BillHeadField>& fields,
                          const std::vector<HeadControlState>& controls,
                          std::vector<int32_t>& chosenIds);

// "'" + text + "'" with every "'" doubled.
std::string Quoted(const std::string& text);

// A cell of an amount or plain column as it is stored: trimmed; integer amounts rounded, other
// amounts without separators and "0.00" for nothing.
std::string PlainCellText(const BillColumn* column, const std::string& cellText);

// The value of a lookup cell: its kept id, and for a column that stores its text too, "," and the
// quoted text.
std::string LookupCellValue(const BillColumn& column, LookupIdCache& ids, const GridTexts& grid,
                            int gridCol, int row);

std::string BuildGridData(const GridTexts& grid, const std::vector<BillColumn>& columns,
                          LookupIdCache& ids, bool twoHeaderRows);

// A row-link list: the entries of the data rows, each followed by ",".
std::string BuildRowLinks(const std::vector<std::string>& entries, int dataRows);

}  // namespace koval::client
