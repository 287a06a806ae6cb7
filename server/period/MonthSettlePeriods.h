#pragma once
// The periods of month settlement: the list a call is given (MonthVar), the calendar month each
// period costs, and the order periods are settled and reversed in.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/Variant.h"
#include "server/period/MonthSettleCost.h"

namespace koval::period {

// A period as ta_MonthSettle keys it: (year, month 1 to 12), or (0, 0) the opening period.
struct Period {
  int32_t year = 0;
  int32_t month = 0;
  bool IsOpening() const { return month == 0; }
};

// The period numbers of MonthVar in order: its bytes as little-endian 32-bit values (a remainder
// of fewer than four bytes is ignored), or an integer list as it stands. A list that names no
// period (anything else, or too short to hold one) is refused: throws db::Error(kNoPeriods).
constexpr std::string_view kNoPeriods = "结账期间列表中没有任何期间!";
std::vector<int32_t> ReadMonthVar(const Variant& monthVar);

// Number n of MonthVar for the working year: (0, 0) for 0, else (year, n).
Period PeriodOf(int32_t year, int32_t number);

// The calendar month the period costs: its own, or for the opening period the month before the
// start date's month ("yyyy-mm-dd"; an empty or unreadable date is 1900-01-01). Throws db::Error
// for a month outside 1 to 12 or a year outside 1 to 9999.
CostMonth CostMonthOf(const Period& period, const std::string& startDate);

// Settling works a month from the balances of the month before and removes those of every later
// month; reversing removes the month's balances and every later month's.
enum class Direction { Settle, Reverse };

// Throws db::Error(message) when working the periods in order would leave a settled period
// without the balances it was costed from: settling needs the period before each one settled (or
// settled earlier in the list) and every settled later period settled again later in the list;
// reversing needs every settled later period reversed with it. The opening period comes first.
void CheckOrder(const std::vector<Period>& periods, const std::vector<Period>& settled,
                const std::string& startDate, Direction direction, std::string_view message);

}  // namespace koval::period
