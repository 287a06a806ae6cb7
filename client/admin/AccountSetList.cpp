/*
 * Converts between the directory's raw values and what the account-set windows show, without state
 * or server calls.
 */
#include "client/admin/AccountSetList.h"

#include "platform/text/Trim.h"

namespace koval::client {

// The columns are picked by position in AccountSetRow's field order, not the answer's: the unit
// name, third in the row, comes from column 11.
std::vector<AccountSetRow> AccountSetRowsOf(const PackedGrid& answer) {
  std::vector<AccountSetRow> rows;
  for (int r = 0; r < answer.Rows(); ++r)
    rows.push_back({text::LeadingInt(answer.Cell(r, 5)), answer.CellString(r, 0),
                    answer.CellString(r, 11), answer.CellString(r, 1), answer.CellString(r, 2),
                    answer.CellString(r, 6)});
  return rows;
}

std::string AccountSetLogText(const std::string& verb, const std::string& number,
                              const std::string& setName) {
  return "执行" + verb + " " + number + " 号 账套 [" + setName + "] 操作";
}

// Only warn is inverted: 0, 3, 2 gives not hidden, no alarm, log ticked, which AidValuesOf turns
// into 0, "1", "1".
AidChecks AidChecksOf(int32_t isUse, int32_t warn, int32_t property) {
  return {isUse != 0, warn == 0, property != 0};
}

AidValues AidValuesOf(const AidChecks& checks) {
  return {checks.hidden ? 1 : 0, checks.alarm ? "0" : "1", checks.log ? "1" : "0"};
}

}  // namespace koval::client
