/*
 * Decides whether typed text fits a cell's field type and, through CheckCellType, tells the
 * operator why not. JudgeCell picks the test by type code and answers a verdict, which VerdictText
 * turns into the message. Dates are read from left to right: TakeDigits and TakeChar cut what they
 * accept off the front of one view, so a step sees just what the earlier ones left, and leftover
 * characters mean refusal.
 */
#include "client/master/CellCheck.h"

#include <cstdint>
#include <cstdlib>
#include <optional>

#include "client/master/MasterFields.h"
#include "client/widgets/Prompt.h"
#include "platform/text/Figure.h"
#include "platform/text/Trim.h"

namespace koval::client::master {
namespace {

// Digits (at least `least`, at most `most`) at the front of `rest`, taken off it.
std::optional<int> TakeDigits(std::string_view& rest, size_t least, size_t most) {
  size_t n = 0;
  while (n < rest.size() && n < most && text::IsAsciiDigit(rest[n])) ++n;
  // Too few digits leave `rest` untouched. Digits beyond `most` stay in it for a later step to
  // refuse: the day of "2001-01-123" reads as 12 and the "3" left over fails.
  if (n < least) return std::nullopt;
  const int value = std::atoi(std::string(rest.substr(0, n)).c_str());
  rest.remove_prefix(n);
  return value;
}

bool TakeChar(std::string_view& rest, char c) {
  if (rest.empty() || rest.front() != c) return false;
  rest.remove_prefix(1);
  return true;
}

// `month` must already be 1 to 12, as it indexes the table. February has 29 days in 2000 but 28 in
// 1900.
int DaysIn(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

bool ReadsAsTime(std::string_view rest) {
  const std::optional<int> hour = TakeDigits(rest, 1, 2);
  if (!hour || *hour > 23 || !TakeChar(rest, ':')) return false;
  const std::optional<int> minute = TakeDigits(rest, 1, 2);
  if (!minute || *minute > 59) return false;
  // Seconds are optional, but a second colon demands them: "8:05" passes, "8:05:" does not.
  if (TakeChar(rest, ':')) {
    const std::optional<int> second = TakeDigits(rest, 1, 2);
    if (!second || *second > 59) return false;
  }
  return rest.empty();
}

}  // namespace

bool ReadsAsCurrency(std::string_view text) {
  return text::ReadAmount(text).has_value();
}

bool ReadsAsDate(std::string_view text) {
  std::string_view rest = text::Trim(text);
  const std::optional<int> year = TakeDigits(rest, 4, 4);
  if (!year || rest.empty()) return false;
  // The same separator must come again before the day, so "2001-01/01" is refused.
  const char separator = rest.front();
  if (separator != '-' && separator != '/' && separator != '.') return false;
  rest.remove_prefix(1);
  const std::optional<int> month = TakeDigits(rest, 1, 2);
  if (!month || *month < 1 || *month > 12 || !TakeChar(rest, separator)) return false;
  const std::optional<int> day = TakeDigits(rest, 1, 2);
  // DaysIn relies on the month check above. Years 0000 to 0099 are refused here too.
  if (!day || *day < 1 || *day > DaysIn(*year, *month) || *year < 100) return false;
  if (rest.empty()) return true;
  if (!TakeChar(rest, ' ')) return false;
  return ReadsAsTime(text::TrimLeft(rest));
}

CellVerdict JudgeCell(int32_t typeCode, std::string_view text) {
  switch (typeCode) {
    case kIntegerCell: {
      if (text::Trim(text).empty()) return CellVerdict::NotANumber;
      const text::TypedFigure figure = text::ReadFigure(text);
      // Comes before the character scan, so text that is no figure at all is told as a format
      // error, not as a missing integer.
      if (figure.reading == text::FigureReading::NotAFigure) return CellVerdict::NotANumber;
      for (char c : text)
        if (!text::IsAsciiDigit(c) && c != '-') return CellVerdict::NotAnInteger;
      // The column holds a 32-bit integer: a larger number would not be stored as typed.
      if (!figure.IsFigure() || figure.value < INT32_MIN || figure.value > INT32_MAX)
        return CellVerdict::NotANumber;
      return CellVerdict::Accepted;
    }
    case kRealCell:
      if (text::Trim(text).empty()) return CellVerdict::NotANumber;
      switch (text::ReadFigure(text).reading) {
        case text::FigureReading::Figure:
          return CellVerdict::Accepted;
        case text::FigureReading::BeyondBound:
          return CellVerdict::BeyondBound;
        case text::FigureReading::NotAFigure:
          // Leaves the inner switch only, reaching the NotANumber below it.
          break;
      }
      return CellVerdict::NotANumber;
    case kDateCell:
      return ReadsAsDate(text) ? CellVerdict::Accepted : CellVerdict::NotADate;
    // Other type codes take anything, blank text included.
    default:
      return CellVerdict::Accepted;
  }
}

std::string VerdictText(CellVerdict verdict) {
  switch (verdict) {
    case CellVerdict::NotANumber:
      return "数据格式错误!";
    case CellVerdict::NotAnInteger:
      return "请输入整数!";
    case CellVerdict::BeyondBound:
      return text::BeyondBoundText();
    case CellVerdict::NotADate:
      return "您录入的日期格式错误，请参照下列格式录入'2001-01-01'";
    case CellVerdict::Accepted:
      break;
  }
  return {};
}

bool CheckCellType(int32_t typeCode, const std::string& text) {
  const CellVerdict verdict = JudgeCell(typeCode, text);
  if (verdict == CellVerdict::Accepted) return true;
  Prompt(VerdictText(verdict), ui::MessageIcon::Warning);
  return false;
}

}  // namespace koval::client::master
