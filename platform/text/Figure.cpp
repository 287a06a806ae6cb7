#include "platform/text/Figure.h"

#include <cmath>
#include <cstdlib>

#include "platform/text/Trim.h"

namespace koval::text {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Digits from the front of `rest`, plain or in thousands groups ("1,234,567"); false when a mark
// stands where a group of three digits cannot follow or precede it.
bool TakeIntegerDigits(std::string_view& rest, std::string& digits) {
  size_t lead = 0;
  while (lead < rest.size() && IsDigit(rest[lead])) ++lead;
  digits.assign(rest.substr(0, lead));
  rest.remove_prefix(lead);
  if (rest.empty() || rest.front() != ',') return true;
  if (lead == 0 || lead > 3) return false;
  while (!rest.empty() && rest.front() == ',') {
    if (rest.size() < 4 || !IsDigit(rest[1]) || !IsDigit(rest[2]) || !IsDigit(rest[3]))
      return false;
    digits.append(rest.substr(1, 3));
    rest.remove_prefix(4);
  }
  return rest.empty() || !IsDigit(rest.front());
}

}  // namespace

TypedFigure ReadFigure(std::string_view typed) {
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
  if (!TakeIntegerDigits(rest, digits)) return figure;
  std::string fraction;
  const bool point = !rest.empty() && rest.front() == '.';
  if (point) {
    rest.remove_prefix(1);
    while (!rest.empty() && IsDigit(rest.front())) {
      fraction += rest.front();
      rest.remove_prefix(1);
    }
  }
  if (!rest.empty() || (digits.empty() && fraction.empty())) return figure;
  // A zero is written without its sign, which the lists would show.
  const bool zero = digits.find_first_not_of('0') == std::string::npos &&
                    fraction.find_first_not_of('0') == std::string::npos;
  std::string plain = (negative && !zero ? "-" : "") +
                      (digits.empty() ? std::string("0") : digits) +
                      (fraction.empty() ? std::string() : "." + fraction);
  const double value = std::strtod(plain.c_str(), nullptr);
  if (!WithinFigureBound(value)) {
    figure.reading = FigureReading::BeyondBound;
    return figure;
  }
  figure.reading = FigureReading::Figure;
  figure.value = value;
  figure.whole = !point;
  figure.plain = std::move(plain);
  return figure;
}

bool WithinFigureBound(double value) {
  static const double bound = std::pow(10.0, kFigureDigits);
  return std::isfinite(value) && std::fabs(value) < bound;
}

std::string BeyondBoundText() {
  return "数值超出范围,整数部分最多" + std::to_string(kFigureDigits) + "位!";
}

}  // namespace koval::text
