/*
 * Turns the period numbers of a call into calendar months and refuses a sequence that would break
 * the chain of month balances. Periods are compared by month ordinal, so December and the next
 * January are neighbours and the opening period sits directly before the start month. A listed
 * period that names no month throws, while such a settled row is skipped. No state is kept between
 * calls.
 */
#include "server/period/MonthSettlePeriods.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "common/BinaryRecord.h"
#include "platform/db/Error.h"

namespace koval::period {
namespace {

constexpr int32_t kLastYear = 9999;

// The start date's year and month; 1900-01 for an empty or unreadable date.
CostMonth StartMonth(const std::string& startDate) {
  int year = 0, month = 0, day = 0;
  // All three parts must parse, though the day is otherwise unused: "2024-05" alone falls back to
  // 1900-01.
  if (std::sscanf(startDate.c_str(), "%d-%d-%d", &year, &month, &day) != 3 || year < 1 ||
      year > kLastYear || month < 1 || month > 12)
    return {1900, 1};
  return {year, month};
}

std::optional<int32_t> OrdinalOf(const Period& period, const std::string& startDate) {
  try {
    return CostMonthOf(period, startDate).Ordinal();
  } catch (const db::Error&) {
    return std::nullopt;  // a row of no period: it orders nothing
  }
}

bool Contains(const std::vector<int32_t>& ordinals, int32_t ordinal) {
  return std::find(ordinals.begin(), ordinals.end(), ordinal) != ordinals.end();
}

}  // namespace

std::vector<int32_t> ReadMonthVar(const Variant& monthVar) {
  std::vector<int32_t> numbers;
  if (monthVar.isIntList()) {
    numbers = monthVar.intList();
  } else if (monthVar.isString()) {
    const std::string& bytes = monthVar.str();
    const size_t count = bytes.size() / 4;
    if (auto reader = RecordReader::Of(bytes, count * 4))
      for (size_t i = 0; i < count; ++i) numbers.push_back(reader->Int32(i * 4));
  }
  if (numbers.empty()) throw db::Error(std::string(kNoPeriods));
  return numbers;
}

// The number is not checked here; 13 passes through and is refused by CostMonthOf.
Period PeriodOf(int32_t year, int32_t number) {
  return number == 0 ? Period{} : Period{year, number};
}

CostMonth CostMonthOf(const Period& period, const std::string& startDate) {
  // A start in 2024-01 has ordinal 24288; one lower, 24287, gives 2023-12.
  if (period.IsOpening() && period.year == 0)
    return CostMonth::FromOrdinal(StartMonth(startDate).Ordinal() - 1);
  if (period.month < 1 || period.month > 12 || period.year < 1 || period.year > kLastYear)
    throw db::Error("结账期间不正确: " + std::to_string(period.year) + "年" +
                    std::to_string(period.month) + "月");
  return {period.year, period.month};
}

void CheckOrder(const std::vector<Period>& periods, const std::vector<Period>& settled,
                const std::string& startDate, Direction direction, std::string_view message) {
  std::vector<int32_t> listed;
  for (const Period& period : periods) listed.push_back(CostMonthOf(period, startDate).Ordinal());
  std::vector<int32_t> done;
  for (const Period& period : settled)
    if (std::optional<int32_t> ordinal = OrdinalOf(period, startDate)) done.push_back(*ordinal);

  for (size_t i = 0; i < listed.size(); ++i) {
    const int32_t ordinal = listed[i];
    const std::vector<int32_t> before(listed.begin(), listed.begin() + i);
    const std::vector<int32_t> after(listed.begin() + i + 1, listed.end());
    bool inOrder = true;
    // The opening period has no predecessor to carry balances from, so it is exempt.
    if (direction == Direction::Settle && !periods[i].IsOpening())
      inOrder = Contains(done, ordinal - 1) || Contains(before, ordinal - 1);
    // With months 2 to 5 settled, settling 3, 4 fails because 5 would lose its balances; 3, 4, 5
    // passes, but 4, 3, 5 fails at 3. Reversing accepts 4, 5 in either order.
    for (int32_t later : done)
      if (later > ordinal && !Contains(direction == Direction::Settle ? after : listed, later))
        inOrder = false;
    if (!inOrder) throw db::Error(std::string(message));
  }
}

}  // namespace koval::period
