#include "platform/text/RoundMoney.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace koval::text {
namespace {

// The digits the database keeps of a double cast to numeric.
constexpr int kSignificant = 15;
constexpr std::array<int64_t, kSignificant + 1> kTens = [] {
  std::array<int64_t, kSignificant + 1> tens{1};
  for (size_t i = 1; i < tens.size(); ++i) tens[i] = tens[i - 1] * 10;
  return tens;
}();
// The widest shift that keeps 15 digits times its power of ten inside an int64_t.
constexpr int kWidestExactShift = 3;

std::string PrintfText(double value, int places) {
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", places, value);
  return buffer;
}

}  // namespace

std::string RoundMoneyText(double value, int places) {
  places = std::clamp(places, 0, 15);
  // Integer arithmetic on the 15 digits, without a format: a query of a million lines shows
  // millions of amounts.
  char scientific[40];
  const auto [end, error] = std::to_chars(scientific, scientific + sizeof scientific, value,
                                          std::chars_format::scientific, kSignificant - 1);
  if (!std::isfinite(value) || error != std::errc()) return PrintfText(value, places);
  // "-d.dddddddddddddde+XX" is digits × 10^(exponent − 14).
  const char* at = scientific;
  const bool negative = *at == '-';
  at += negative;
  int64_t digits = 0;
  for (; *at != 'e'; ++at)
    if (*at != '.') digits = digits * 10 + (*at - '0');
  int exponent = 0;
  std::from_chars(at + 1 + (at[1] == '+'), end, exponent);

  // |value| × 10^places, rounded half away from zero, as its digits.
  const int shift = exponent - (kSignificant - 1) + places;
  char scaled[400];
  char* scaledEnd = scaled;
  if (shift > kWidestExactShift) {
    if (shift > 300) return PrintfText(value, places);
    scaledEnd = std::to_chars(scaled, scaled + sizeof scaled, digits).ptr;
    scaledEnd = std::fill_n(scaledEnd, shift, '0');
  } else {
    int64_t whole = 0;
    if (shift >= 0) {
      whole = digits * kTens[static_cast<size_t>(shift)];
    } else if (shift >= -kSignificant) {
      const int64_t unit = kTens[static_cast<size_t>(-shift)];
      whole = digits / unit + (digits % unit * 2 >= unit);
    }
    scaledEnd = std::to_chars(scaled, scaled + sizeof scaled, whole).ptr;
  }

  const size_t length = static_cast<size_t>(scaledEnd - scaled);
  const size_t fraction = static_cast<size_t>(places);
  std::string text;
  text.reserve(length + fraction + 3);
  if (negative && !(length == 1 && scaled[0] == '0')) text += '-';
  if (length <= fraction) {
    text += "0.";
    text.append(fraction - length, '0');
    text.append(scaled, length);
    return text;
  }
  text.append(scaled, length - fraction);
  if (fraction > 0) text.append(1, '.').append(scaledEnd - fraction, fraction);
  return text;
}

double RoundMoney(double value, int places) {
  return std::strtod(RoundMoneyText(value, places).c_str(), nullptr);
}

std::string RoundMoneySql(std::string_view expression, int places) {
  return "round((" + std::string(expression) + ")::numeric, " + std::to_string(places) + ")";
}

}  // namespace koval::text
