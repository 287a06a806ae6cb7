#pragma once
// The one rule by which an amount is rounded, in the client, the middle tier and printing alike:
// the rule of the database's round(x::numeric, n). A double is read as the decimal of its 15
// significant digits, as the database reads one cast to numeric, and that decimal is rounded half
// away from zero. So 2.675, stored in binary just below its half, goes up as it was typed, a
// negative half goes down, and a result that rounds to nothing carries no sign.
#include <string>
#include <string_view>

namespace koval::text {

// Money is kept to the cent.
inline constexpr int kCentPlaces = 2;

// The rounded value as fixed text with exactly `places` decimals, no separators ("-1234.57").
// A value that is no number keeps printf's text.
std::string RoundMoneyText(double value, int places = kCentPlaces);
// The rounded value as a double, the nearest one to that text.
double RoundMoney(double value, int places = kCentPlaces);
// The same rule in a statement: round((expression)::numeric, places).
std::string RoundMoneySql(std::string_view expression, int places = kCentPlaces);

}  // namespace koval::text
