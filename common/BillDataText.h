#pragma once
// HeadData and GridData, the texts in which the bill window sends a bill's values to be saved,
// and StrBillID and StrNumberID, the order links of its rows. Each value is written as an SQL
// literal followed by ",": a text between "'" with every "'" inside doubled, or a bare number
// or id; every GridData row is closed by TAB ";". The server reads the values out and binds
// each one; a text of any other form is refused whole, never pasted into a statement.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace koval {

struct BillDataValue {
  std::string text;     // a quoted text without its quotes, or the bare number as written
  bool quoted = false;  // false: a bare number or id
  bool operator==(const BillDataValue&) const = default;
};
using BillDataRow = std::vector<BillDataValue>;

// HeadData: values each followed by ","; nullopt for anything else.
std::optional<BillDataRow> ReadHeadData(std::string_view text);

struct GridDataRows {
  std::vector<BillDataRow> rows;  // the rows read before the first malformed one
  int malformedRow = 0;           // 1-based; 0 when the whole text was read
};
// GridData: rows of values each followed by ",", every row closed by TAB ";". A row that is not
// of that form, or text after the last row, ends the reading with malformedRow set.
GridDataRows ReadGridData(std::string_view text);

// StrBillID or StrNumberID: items each followed by ","; an item is an integer, or empty (a row
// entered by hand) for 0. nullopt for anything else. The bill set's row tokens close each item
// with ";" instead.
std::optional<std::vector<int32_t>> ReadRowLinks(std::string_view text, char closer = ',');

}  // namespace koval
