/*
 * Applies the rules of the page style page to plain values and strings, keeping no state between
 * calls. A column list's mark is the first character of its entry, so switching a mark rewrites
 * that character and leaves the text after it alone. One table of visible number fields drives
 * both the check and the wording of a refusal, so the limit tested and the limit quoted stay the
 * same.
 */
#include "print/PageStyleForm.h"

#include <chrono>
#include <cstdio>
#include <limits>
#include <regex>

#include "platform/text/Trim.h"
#include "print/SetupLimits.h"

namespace koval::pressroom {

void PageStyleForm::Opening(PageStyleValues& values) {
  if (values.financeLines == 1) values.unitCaptions = 1;
  if (values.startPage < 1) values.startPage = 1;
}

std::string PageStyleForm::Toggled(std::string entry) {
  if (entry.empty()) return entry;
  // The first character is overwritten, not inserted, so every entry must reserve it for the mark:
  // " A" becomes "XA" and then " A" again.
  entry[0] = entry[0] == 'X' ? ' ' : 'X';
  return entry;
}

void PageStyleForm::ChooseCapitalsColumn(std::vector<std::string>& list, int index, int& chosen) {
  if (index < 0 || index >= static_cast<int>(list.size())) return;
  if (!list[index].empty() && list[index][0] == 'X') {
    list[index][0] = ' ';
    return;
  }
  // Clearing every mark before setting one is what keeps at most one column marked.
  for (std::string& entry : list)
    if (!entry.empty()) entry[0] = ' ';
  if (!list[index].empty()) list[index][0] = 'X';
  chosen = index;
}

namespace {

struct Limited {
  int PageStyleValues::*value;
  const char* field;
  Range range;
};

// The order matters: CheckNumbers reports the first failure from the top. An upper end of the int
// maximum means "no upper limit" to TakesText, which then words the start page as "打印起始页号不能小于1".
constexpr Limited kShown[] = {
    {&PageStyleValues::rowHeight, "每行数据高度", SetupLimits::kRowHeight},
    {&PageStyleValues::rowsPerForm, "打印几条数据", SetupLimits::kRowsPerForm},
    {&PageStyleValues::startPage, "打印起始页号", {1, std::numeric_limits<int>::max()}},
    {&PageStyleValues::leftShift, "向左偏移值", SetupLimits::kLeftShift},
};

std::string TakesText(const Limited& limited) {
  const Range& r = limited.range;
  const std::string field = limited.field;
  return r.highest == std::numeric_limits<int>::max()
             ? field + "不能小于" + std::to_string(r.lowest)
             : field + "应在" + std::to_string(r.lowest) + "到" + std::to_string(r.highest) +
                   "之间";
}

}  // namespace

std::optional<PageStyleForm::RefusedNumber> PageStyleForm::CheckNumbers(
    const PageStyleValues& values) {
  for (const Limited& limited : kShown)
    if (!limited.range.Holds(values.*limited.value))
      return RefusedNumber{limited.value, TakesText(limited)};
  return std::nullopt;
}

std::string PageStyleForm::Takes(int PageStyleValues::*value) {
  for (const Limited& limited : kShown)
    if (limited.value == value) return TakesText(limited);
  return {};
}

std::optional<std::string> PageStyleForm::ParsePrintDate(std::string_view text) {
  // The separators are alternatives and not a character class because 年, 月 and 日 take several
  // bytes each in UTF-8. The digit counts keep std::stoi within int.
  static const std::regex kDate(
      R"((\d{1,4})\s*(?:-|/|\.|年)\s*(\d{1,2})\s*(?:-|/|\.|月)\s*(\d{1,2})\s*(?:日)?)");
  const std::string trimmed(text::Trim(text));
  std::smatch match;
  if (!std::regex_match(trimmed, match, kDate)) return std::nullopt;
  const int year = std::stoi(match[1]);
  const unsigned month = static_cast<unsigned>(std::stoi(match[2]));
  const unsigned day = static_cast<unsigned>(std::stoi(match[3]));
  const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month),
                                         std::chrono::day(day)};
  // ok() refuses days the calendar lacks, such as 2023-02-30; the year test refuses short years,
  // so "24-3-5" is no date while "2024年3月5日" gives "2024-03-05".
  if (!date.ok() || year < 100) return std::nullopt;
  char formatted[16];
  std::snprintf(formatted, sizeof formatted, "%04d-%02u-%02u", year, month, day);
  return formatted;
}

}  // namespace koval::pressroom
