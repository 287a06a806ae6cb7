#pragma once
#include <string>
#include <string_view>

namespace koval::text {

// White space as the original's string class trims it: blank, tab, CR, LF, VT, FF.
std::string_view TrimLeft(std::string_view s);
std::string_view TrimRight(std::string_view s);
std::string_view Trim(std::string_view s);

// ASCII-only case folding: identifiers, keys and ProgIDs are ASCII; Chinese has no case.
std::string AsciiLower(std::string_view s);
bool EqualsNoCase(std::string_view a, std::string_view b);
// A digit 0-9 and nothing else (std::isdigit follows the locale and takes no plain char).
constexpr bool IsAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}

// The C library's leading-integer reading: blanks, a sign, digits; anything else stops it; none
// gives 0.
int LeadingInt(std::string_view s);
// The C library's reading of the number a text starts with (strtod's, to the last bit); none
// gives 0.
double LeadingReal(std::string_view s);

}  // namespace koval::text
