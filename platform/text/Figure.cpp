/*
 * Reads typed figures by one grammar and writes figures for messages. ReadPlainFigure parses
 * without judging size, and ReadFigure adds the bound; ReadInteger and ReadAmount build on
 * ReadFigure and also refuse blanks. ShownFigure goes straight to the parser, so a total beyond
 * the bound still reads.
 */
#include "platform/text/Figure.h"

#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/text/RoundMoney.h"
#include "platform/text/Trim.h"

namespace koval::text {
namespace {

// Digits from the front of `rest`, plain or in thousands groups ("1,234,567"); false when a mark
// stands where a group of three digits cannot follow or precede it.
bool TakeIntegerDigits(std::string_view& rest, std::string& digits) {
  size_t lead = 0;
  while (lead < rest.size() && IsAsciiDigit(rest[lead])) ++lead;
  digits.assign(rest.substr(0, lead));
  rest.remove_prefix(lead);
  if (rest.empty() || rest.front() != ',') return true;
  // The first group has one to three digits, so ",123" and "1234,567" are refused.
  if (lead == 0 || lead > 3) return false;
  while (!rest.empty() && rest.front() == ',') {
    if (rest.size() < 4 || !IsAsciiDigit(rest[1]) || !IsAsciiDigit(rest[2]) ||
        !IsAsciiDigit(rest[3]))
      return false;
    digits.append(rest.substr(1, 3));
    rest.remove_prefix(4);
  }
  // A digit left here means a group of four: "1,2345" takes 234 and stops at the 5.
  return rest.empty() || !IsAsciiDigit(rest.front());
}

// The figure of the text, plain and as a double, without looking at the bound.
std::optional<TypedFigure> ReadPlainFigure(std::string_view typed) {
  TypedFigure figure;
  std::string_view rest = Trim(typed);
  if (rest.empty()) {
    figure.reading = FigureReading::Figure;
    figure.whole = true;
    figure.plain = "0";
    return figure;
  }
  const bool negative = rest.front() == '-';
  if (negative || rest.front() == '+') rest.remove_prefix(1);
  std::string digits;
  if (!TakeIntegerDigits(rest, digits)) return std::nullopt;
  std::string fraction;
  const bool point = !rest.empty() && rest.front() == '.';
  if (point) {
    rest.remove_prefix(1);
    while (!rest.empty() && IsAsciiDigit(rest.front())) {
      fraction += rest.front();
      rest.remove_prefix(1);
    }
  }
  // Any leftover, such as a unit or a second point, refuses the whole text. "5." and ".5" pass, a
  // lone sign or point does not.
  if (!rest.empty() || (digits.empty() && fraction.empty())) return std::nullopt;
  // A zero is written without its sign, which the lists would show.
  const bool zero = digits.find_first_not_of('0') == std::string::npos &&
                    fraction.find_first_not_of('0') == std::string::npos;
  // ".5" becomes "0.5" and "-0.00" becomes "0.00".
  figure.plain = (negative && !zero ? "-" : "") + (digits.empty() ? std::string("0") : digits) +
                 (fraction.empty() ? std::string() : "." + fraction);
  figure.reading = FigureReading::Figure;
  figure.value = std::strtod(figure.plain.c_str(), nullptr);
  // Judged by the point and not the value, so ReadInteger refuses "5.0".
  figure.whole = !point;
  return figure;
}

}  // namespace

TypedFigure ReadFigure(std::string_view typed) {
  std::optional<TypedFigure> figure = ReadPlainFigure(typed);
  if (!figure) return {};
  if (!WithinFigureBound(figure->value)) {
    // A fresh result, so the refused value and its text do not reach the caller.
    TypedFigure beyond;
    beyond.reading = FigureReading::BeyondBound;
    return beyond;
  }
  return std::move(*figure);
}

std::optional<int32_t> ReadInteger(std::string_view typed) {
  // ReadFigure takes a blank as 0, so it has to be caught first.
  if (Trim(typed).empty()) return std::nullopt;
  const TypedFigure figure = ReadFigure(typed);
  // The range is checked before the cast, because converting a double outside int32_t is
  // undefined.
  if (!figure.IsFigure() || !figure.whole || figure.value < INT32_MIN || figure.value > INT32_MAX)
    return std::nullopt;
  return static_cast<int32_t>(figure.value);
}

std::optional<double> ReadAmount(std::string_view typed) {
  if (Trim(typed).empty()) return std::nullopt;
  const TypedFigure figure = ReadFigure(typed);
  if (!figure.IsFigure()) return std::nullopt;
  return figure.value;
}

double ShownFigure(std::string_view shown) {
  const std::optional<TypedFigure> figure = ReadPlainFigure(shown);
  // Several hundred digits overflow strtod to infinity, which is shown as 0.
  return figure && std::isfinite(figure->value) ? figure->value : 0;
}

bool WithinFigureBound(double value) {
  // The bound itself is excluded: 999999999999.5 passes, 1000000000000 does not.
  static const double bound = std::pow(10.0, kFigureDigits);
  return std::isfinite(value) && std::fabs(value) < bound;
}

std::string BeyondBoundText() {
  return "数值超出范围,整数部分最多" + std::to_string(kFigureDigits) + "位!";
}

std::string FigureText(double value) {
  std::string text = RoundMoneyText(value, 8);
  // Infinity and NaN come back without a point and have no zeros to strip.
  if (text.find('.') == std::string::npos) return text;
  while (text.back() == '0') text.pop_back();
  // "3.00000000" has lost its zeros by now and still ends in the point.
  if (text.back() == '.') text.pop_back();
  return text;
}

}  // namespace koval::text
