/*
 * Reads, compares and makes calendar days, and shapes values for the month-settlement service,
 * TAB-separated lists and drop-down lists.
 */
#include "client/finance/FinanceCommon.h"

#include <cstdio>
#include <ctime>
#include <tuple>

namespace koval::client {

std::optional<Day> ParseDay(std::string_view text) {
  Day day;
  // sscanf needs a terminated string, which a string_view does not promise.
  const std::string copy(text);
  if (std::sscanf(copy.c_str(), "%d-%d-%d", &day.year, &day.month, &day.day) != 3)
    return std::nullopt;
  // mktime moves an impossible day into the next month instead of failing: 2025-02-30 comes back
  // as March 2, so tm_mday is 2, not 30, and the text is refused.
  std::tm check{};
  check.tm_year = day.year - 1900;
  check.tm_mon = day.month - 1;
  check.tm_mday = day.day;
  check.tm_isdst = -1;
  // A day the calendar does not have (2025-02-30) is no day.
  if (day.month < 1 || day.month > 12 || day.day < 1 || std::mktime(&check) == -1 ||
      check.tm_mday != day.day || check.tm_mon != day.month - 1)
    return std::nullopt;
  return day;
}

bool operator<(const Day& a, const Day& b) {
  return std::tie(a.year, a.month, a.day) < std::tie(b.year, b.month, b.day);
}

bool operator==(const Day& a, const Day& b) {
  return std::tie(a.year, a.month, a.day) == std::tie(b.year, b.month, b.day);
}

Day Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// Four bytes per period, lowest first: 258 becomes 02 01 00 00. An empty list gives an empty byte
// value.
Variant MonthVarOf(const std::vector<int32_t>& periods) {
  std::string bytes;
  for (int32_t period : periods)
    for (int shift = 0; shift < 32; shift += 8)
      bytes += static_cast<char>((static_cast<uint32_t>(period) >> shift) & 0xff);
  return Variant::Bytes(bytes);
}

std::string FieldText(std::string_view text) {
  std::string field(text);
  for (char& c : field)
    if (c == '\t') c = ' ';
  return field;
}

std::vector<ChoiceItem> ItemsOf(const std::vector<ListItem>& list) {
  std::vector<ChoiceItem> items;
  items.reserve(list.size());
  for (const ListItem& entry : list) items.push_back({entry.id, entry.name});
  return items;
}

std::vector<ChoiceItem> DirectionItems() {
  // Both entries carry id 0, so only the text tells them apart.
  return {{0, "借"}, {0, "贷"}};
}

}  // namespace koval::client
