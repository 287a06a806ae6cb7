/*
 * Reads the texts of a bill's values and row links back into items. Both value readers pass their
 * view to TakeValue, which takes one literal and its comma off the front, so they loop until the
 * view is empty. The head fails as a whole, while the grid keeps the rows before the bad one. Row
 * links are split by WalkEntries and then checked one by one.
 */
#include "common/BillDataText.h"

#include <charconv>

#include "common/IntListWalk.h"
#include "platform/text/Trim.h"

namespace koval {
namespace {

constexpr std::string_view kRowEnd = "\t;";

// One literal at the front of `rest`, taken off it with the "," that follows.
std::optional<BillDataValue> TakeValue(std::string_view& rest) {
  BillDataValue value;
  size_t at = 0;
  if (!rest.empty() && rest[0] == '\'') {
    value.quoted = true;
    for (at = 1;; ++at) {
      if (at >= rest.size()) return std::nullopt;
      if (rest[at] != '\'') {
        value.text += rest[at];
        continue;
      }
      // A doubled quote is one quote of the text and a single one ends it: 'a''b' gives a'b.
      if (at + 1 < rest.size() && rest[at + 1] == '\'') {
        value.text += '\'';
        ++at;
        continue;
      }
      ++at;
      break;
    }
  } else {
    if (at < rest.size() && rest[at] == '-') ++at;
    const size_t digits = at;
    while (at < rest.size() && text::IsAsciiDigit(rest[at])) ++at;
    // Digits are needed on both sides of a point: -1.5 passes, while .5 and 5. are refused.
    if (at == digits) return std::nullopt;
    if (at < rest.size() && rest[at] == '.') {
      const size_t fraction = ++at;
      while (at < rest.size() && text::IsAsciiDigit(rest[at])) ++at;
      if (at == fraction) return std::nullopt;
    }
    value.text = std::string(rest.substr(0, at));
  }
  if (at >= rest.size() || rest[at] != ',') return std::nullopt;
  rest.remove_prefix(at + 1);
  return value;
}

bool ReadsAsInt(std::string_view text, int32_t& value) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty()) {
    value = 0;
    return true;
  }
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must fill the whole entry, so 12x fails, as does one beyond int32_t.
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::optional<BillDataRow> ReadHeadData(std::string_view text) {
  BillDataRow row;
  while (!text.empty()) {
    auto value = TakeValue(text);
    if (!value) return std::nullopt;
    row.push_back(std::move(*value));
  }
  return row;
}

GridDataRows ReadGridData(std::string_view text) {
  GridDataRows read;
  while (!text.empty()) {
    BillDataRow row;
    // A row end with no values before it still adds an empty row.
    while (!text.starts_with(kRowEnd)) {
      auto value = TakeValue(text);
      if (!value) {
        // With two rows read, the bad one is row 3; the values already taken from it are dropped.
        read.malformedRow = static_cast<int>(read.rows.size()) + 1;
        return read;
      }
      row.push_back(std::move(*value));
    }
    text.remove_prefix(kRowEnd.size());
    read.rows.push_back(std::move(row));
  }
  return read;
}

std::optional<std::vector<int32_t>> ReadRowLinks(std::string_view text, char closer) {
  // The walk of the list family, stricter per item: the save still refuses what is no number.
  const std::vector<std::string_view> entries = WalkEntries(text, closer);
  // The last item needs its closer too: 5,7, is read but 5,7 is refused.
  if (!text.empty() && text.back() != closer) return std::nullopt;
  std::vector<int32_t> items(entries.size());
  for (size_t i = 0; i < entries.size(); ++i)
    if (!ReadsAsInt(entries[i], items[i])) return std::nullopt;
  return items;
}

}  // namespace koval
