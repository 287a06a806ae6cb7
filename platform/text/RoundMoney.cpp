#include "platform/text/RoundMoney.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace koval::text {
namespace {

// The digits the database keeps of a double cast to numeric.
constexpr int kSignificant = 15;

// Adds one to the last digit of a string of decimal digits; a carry out of the first adds a "1".
void AddOneAtTheEnd(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
  digits.insert(digits.begin(), '1');
}

}  // namespace

std::string RoundMoneyText(double value, int places) {
  if (places < 0) places = 0;
  char scientific[64];
  const auto [end, error] = std::to_chars(scientific, scientific + sizeof scientific, value,
                                          std::chars_format::scientific, kSignificant - 1);
  if (!std::isfinite(value) || error != std::errc()) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", places, value);
    return buffer;
  }
  // "-d.dddddddddddddde+XX": the digits of 0.dddd… × 10^(exponent + 1).
  const std::string_view written(scientific, static_cast<size_t>(end - scientific));
  const bool negative = written.front() == '-';
  const size_t mark = written.find('e');
  int exponent = 0;
  std::from_chars(written.data() + mark + 1 + (written[mark + 1] == '+'), written.end(), exponent);
  std::string digits;
  for (char c : written.substr(negative, mark - negative))
    if (c != '.') digits += c;

  // The digits of value × 10^places that stay, and whether the first one dropped rounds them up.
  const int kept = exponent + 1 + places;
  std::string whole;
  if (kept > 0) {
    whole = digits.substr(0, static_cast<size_t>(std::min(kept, kSignificant)));
    if (kept > kSignificant) whole.append(static_cast<size_t>(kept - kSignificant), '0');
  }
  if (kept >= 0 && kept < kSignificant && digits[static_cast<size_t>(kept)] >= '5')
    AddOneAtTheEnd(whole);

  const size_t firstDigit = whole.find_first_not_of('0');
  whole.erase(0, firstDigit == std::string::npos ? whole.size() : firstDigit);
  const bool minus = negative && !whole.empty();
  const size_t width = static_cast<size_t>(places) + 1;
  if (whole.size() < width) whole.insert(0, width - whole.size(), '0');
  if (places > 0) whole.insert(whole.size() - static_cast<size_t>(places), 1, '.');
  return minus ? "-" + whole : whole;
}

double RoundMoney(double value, int places) {
  return std::strtod(RoundMoneyText(value, places).c_str(), nullptr);
}

std::string RoundMoneySql(std::string_view expression, int places) {
  return "round((" + std::string(expression) + ")::numeric, " + std::to_string(places) + ")";
}

}  // namespace koval::text
