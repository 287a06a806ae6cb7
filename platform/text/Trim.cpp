/*
 * Trims, folds and compares text byte by byte and reads the number at its front. The trims return
 * views into the caller's text, so that text must outlive them. Folding touches A to Z alone and
 * leaves UTF-8 sequences whole.
 */
#include "platform/text/Trim.h"

#include <climits>
#include <cstdint>
#include <cstdlib>

namespace koval::text {
namespace {
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

std::string_view TrimLeft(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && IsSpace(s[i])) ++i;
  return s.substr(i);
}

std::string_view TrimRight(std::string_view s) {
  size_t n = s.size();
  while (n > 0 && IsSpace(s[n - 1])) --n;
  return s.substr(0, n);
}

std::string_view Trim(std::string_view s) {
  return TrimRight(TrimLeft(s));
}

std::string AsciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Lower(c);
  return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  // Folding keeps the length, so unequal sizes settle it, and b[i] below stays in range.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

double LeadingReal(std::string_view s) {
  // A plain decimal of at most 15 digits is its digits as a whole number over a power of ten:
  // both exact in a double, so their quotient is the one rounding strtod makes. Amounts and
  // quantities are such decimals; anything else is strtod's.
  static constexpr double kTens[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  size_t i = 0;
  while (i < s.size() && IsSpace(s[i])) ++i;
  const bool negative = i < s.size() && s[i] == '-';
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  int64_t digits = 0;
  int count = 0, decimals = 0;
  bool point = false, plain = i < s.size();
  for (; i < s.size() && plain; ++i) {
    if (s[i] == '.' && !point) {
      point = true;
    } else if (s[i] >= '0' && s[i] <= '9' && count < 15) {
      // Leading zeros use up the 15 digits too; a sixteenth digit sends the text to strtod.
      digits = digits * 10 + (s[i] - '0');
      ++count;
      // "12.50" gives digits 1250 and decimals 2, hence 1250 / 100 = 12.5.
      decimals += point;
    } else {
      // Even a trailing blank or an exponent ends the short way, and strtod then reads from the
      // start.
      plain = false;
    }
  }
  if (plain && count > 0) {
    const double value = static_cast<double>(digits) / kTens[decimals];
    // Negating the quotient, not the integer, keeps the sign of "-0".
    return negative ? -value : value;
  }
  // strtod needs a terminating null, which a view does not promise.
  const std::string copy(s);
  return std::strtod(copy.c_str(), nullptr);
}

int LeadingInt(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && IsSpace(s[i])) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  long long value = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    value = value * 10 + (s[i] - '0');
    // Stopping here keeps value from overflowing however many digits follow. 2147483648 itself
    // gets through, since with a minus it is INT_MIN; larger magnitudes are clamped below.
    if (value > static_cast<long long>(INT_MAX) + 1) break;
  }
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace koval::text
