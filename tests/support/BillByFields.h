#pragma once
// A bill saved through BillTable as the bill window saves a new one, from the values of the
// fields that matter to a test: the head's and every row's values in field order, the other
// fields empty (0 or '').
//
//   test::SaveBillByFields(set.name(), 14, "2024-03-05", {{903, "1"}}, {{{72, "2"}, {75, "3"}}});
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace koval::test {

// Field values by field id, as SQL literals ("5", "2.5", "'text'").
using FieldValues = std::map<int32_t, std::string>;

struct BillSaveOptions {
  int32_t fieldsOf = 0;    // the bill type whose fields the values follow; 0: the bill's own
  FieldValues shownTexts;  // the texts shown for fields marked 不改变 (none: '')
  std::string orders;      // the orders and source rows the save names, as the window sends them
  std::string sourceRows;
  int32_t order = 0;  // the record's DDBillID
};

// The bill's number in the account set `database`; 0 when the save failed.
int32_t SaveBillByFields(const std::string& database, int32_t bill, const std::string& date,
                         const FieldValues& head, const std::vector<FieldValues>& rows,
                         const BillSaveOptions& options = {});

}  // namespace koval::test
