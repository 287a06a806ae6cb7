#include "platform/text/SentFigure.h"

#include <cmath>

#include "platform/text/Trim.h"

namespace koval::text {
namespace {

// The digits at the front of `rest`, taken off it; how many.
size_t TakeDigits(std::string_view& rest) {
  size_t n = 0;
  while (n < rest.size() && IsAsciiDigit(rest[n])) ++n;
  rest.remove_prefix(n);
  return n;
}

}  // namespace

std::optional<double> ReadSentFigure(std::string_view sent) {
  const std::string_view text = Trim(sent);
  if (text.empty()) return 0.0;
  std::string_view rest = text;
  if (rest.front() == '-' || rest.front() == '+') rest.remove_prefix(1);
  size_t digits = TakeDigits(rest);
  if (!rest.empty() && rest.front() == '.') {
    rest.remove_prefix(1);
    digits += TakeDigits(rest);
  }
  if (digits == 0) return std::nullopt;
  if (!rest.empty() && (rest.front() == 'e' || rest.front() == 'E')) {
    rest.remove_prefix(1);
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) rest.remove_prefix(1);
    if (TakeDigits(rest) == 0) return std::nullopt;
  }
  if (!rest.empty()) return std::nullopt;
  // Checked whole above: read as strtod reads it, without a copy for a plain decimal.
  const double value = LeadingReal(text);
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::string NotASentFigureText(std::string_view sent) {
  return "服务器返回的数值无效: " + std::string(Trim(sent));
}

}  // namespace koval::text
