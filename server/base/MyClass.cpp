/*
 * Turns figures into display text and checks dates without a database; only GetTableType needs
 * one, through a RunFrame transaction. Grouped texts are made in two steps: the figure is written
 * as plain digits, then InsertSeparators puts the commas in. FormatDecimal and FormatFixed4 both
 * end in FormatFigure, so its blank for tiny figures and its fallback for decimals hold for them
 * too.
 */
#include "server/base/MyClass.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/serverframe/MethodFrame.h"
#include "platform/text/Figure.h"
#include "platform/text/RoundMoney.h"
#include "platform/text/Trim.h"
#include "platform/ui/MessageHook.h"

namespace koval {
namespace {

// Less than half a unit of the eighth decimal, the finest FormatFigure writes, so a figure blanked
// by it would have shown only zeros.
constexpr double kZero = 1e-9;

// Inserts "," before every third digit left of position point, working leftwards.
std::string InsertSeparators(std::string text, size_t point) {
  const bool negative = !text.empty() && text.front() == '-';
  const long d = static_cast<long>(point);
  const long limit = negative ? (d - 2) / 3 : (d - 1) / 3;
  // Going leftwards keeps the positions still to come unshifted. "-1234.50" has its point at 5, so
  // the limit is (5 - 2) / 3 = 1 and the comma goes in at 2: "-1,234.50". The extra 1 taken off
  // for a sign keeps "-123" from becoming "-,123".
  for (long k = 1; k <= limit; ++k) text.insert(static_cast<size_t>(d - 3 * k), 1, ',');
  return text;
}

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int MonthLength(int year, int month) {
  switch (month) {
    case 2:
      return IsLeapYear(year) ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    default:
      return 31;
  }
}

// Year, month and day of "YYYY-MM-DD" (also "/" or "." between, and a time after); false when
// the text names no date.
bool ParseDate(std::string_view text, int& year, int& month, int& day) {
  std::string s(text::Trim(text));
  char sep1 = 0, sep2 = 0;
  int consumed = 0;
  // %n is not counted in the result, so 5 means every field was read; consumed then tells where
  // the day ended.
  if (std::sscanf(s.c_str(), "%d%c%d%c%d%n", &year, &sep1, &month, &sep2, &day, &consumed) != 5)
    return false;
  if (sep1 != sep2 || (sep1 != '-' && sep1 != '/' && sep1 != '.')) return false;
  if (consumed < static_cast<int>(s.size()) && s[static_cast<size_t>(consumed)] != ' ')
    return false;
  // The month is tested before MonthLength is called, which gives 31 for any number it does not
  // list.
  return year >= 100 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= MonthLength(year, month);
}

}  // namespace

std::string MyClass::FormatDecimal(std::string_view number, int decimals) const {
  return FormatFigure(text::ShownFigure(number), decimals);
}

std::string MyClass::FormatFigure(double value, int decimals) const {
  if (std::fabs(value) < kZero) return {};
  if (decimals < 1 || decimals > 8) decimals = 2;
  std::string text = text::RoundMoneyText(value, decimals);
  return InsertSeparators(text, text.find('.'));
}

std::string MyClass::FormatFixed4(std::string_view number) const {
  return FormatDecimal(number, 4);
}

std::string MyClass::FormatInteger(std::string_view number) const {
  const double value = text::ShownFigure(number);
  if (std::fabs(value) < kZero) return {};
  // Cut towards zero: 1234.99 gives "1,234", and -0.4 gives a 0 without a sign.
  const long long whole = static_cast<long long>(std::trunc(value));
  if (whole == 0 && zeroWhole_ == ZeroWhole::Blank) return " ";
  std::string text = std::to_string(whole);
  return InsertSeparators(text, text.size());
}

std::string MyClass::FormatWhole(std::string_view number) const {
  // Holds the largest double, 309 digits and a sign; 15 is only the least width, so longer numbers
  // are not cut.
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%15.0f", text::ShownFigure(number));
  return buffer;
}

std::string MyClass::RemoveCommas(std::string_view text) const {
  std::string out(text);
  out.erase(std::remove(out.begin(), out.end(), ','), out.end());
  return out;
}

int MyClass::DaysInMonth(std::string_view date) const {
  int year = 0, month = 0, day = 0;
  // The day counts too: "2023-02-29" is refused with the message, not answered with 28.
  if (!ParseDate(date, year, month, day)) {
    ui::ShowMessage("提示", "日期数据格式错误", ui::MessageIcon::Warning);
    return 0;
  }
  return MonthLength(year, month);
}

bool MyClass::GetTableType(int32_t tableId, int32_t& kind, int32_t& sourceTableId) const {
  Variant unused;
  bool ran = server::RunFrame(unused, server::FrameOptions{.transaction = true},
                              [&](db::Connection& db, Variant&) {
                                db::Recordset rs = db.Execute(
                                    "select l_type, coalesce(l_sourcetableid, 0) from ta_tablename "
                                    "where l_id = $1",
                                    {tableId});
                                // Without a row both outputs keep the caller's values, and the
                                // result is judged by the kind passed in.
                                if (rs.IsEOF()) return;
                                kind = rs.Fields(0).AsInt();
                                sourceTableId = rs.Fields(1).AsInt();
                              });
  return !ran || kind == 11 || kind == 12;
}

}  // namespace koval
