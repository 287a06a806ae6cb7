#include "client/bill/CellInput.h"

#include <QDate>
#include <cstdint>
#include <limits>
#include <regex>

#include "platform/text/Trim.h"

namespace koval::client {

std::optional<double> ParseAmount(std::string_view text) {
  static const std::regex amount(R"(^[+-]?(\d{1,3}(,\d{3})+|\d+)?(\.\d*)?$)");
  const std::string trimmed(text::Trim(text));
  if (!std::regex_match(trimmed, amount)) return std::nullopt;
  if (trimmed.find_first_of("0123456789") == std::string::npos) return std::nullopt;
  std::string plain;
  for (char c : trimmed)
    if (c != ',') plain += c;
  return std::strtod(plain.c_str(), nullptr);
}

std::optional<ParsedDate> ParseDate(std::string_view text) {
  static const std::regex date(
      R"(^(\d{4})[-/.](\d{1,2})[-/.](\d{1,2})(\s+\d{1,2}:\d{2}(:\d{2})?)?$)");
  const std::string trimmed(text::Trim(text));
  std::smatch m;
  if (!std::regex_match(trimmed, m, date)) return std::nullopt;
  ParsedDate d{std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3])};
  if (!QDate::isValid(d.year, d.month, d.day)) return std::nullopt;
  return d;
}

namespace {

// The most digits before the decimal point of a typed real: a larger figure keeps no cents as a
// double, and the month-end costing, adding a month's figures up, would go beyond what the
// database can add ("value out of range: overflow").
constexpr size_t kMostIntegerDigits = 14;

// The digits before the decimal point, without leading zeros.
size_t IntegerDigits(std::string_view number) {
  size_t digits = 0;
  bool leading = true;
  for (char c : number) {
    if (c == '.') break;
    if (c < '0' || c > '9' || (leading && c == '0')) continue;
    leading = false;
    ++digits;
  }
  return digits;
}

}  // namespace

std::optional<std::string> CellInputRefusal(int typeCode, const std::string& text) {
  switch (typeCode) {
    case 2: {
      const std::string checked = text.empty() ? "0" : text;
      const std::optional<double> value = ParseAmount(checked);
      if (!value) return "数据格式错误!";
      for (char c : checked)
        if (!(c >= '0' && c <= '9') && c != '-') return "请输入整数!";
      if (*value < std::numeric_limits<int32_t>::min() ||
          *value > std::numeric_limits<int32_t>::max())
        return "数值超出范围,整数最大为2147483647!";
      return std::nullopt;
    }
    case 3:
      if (!ParseAmount(text.empty() ? "0.0" : text)) return "数据格式错误!";
      if (IntegerDigits(text) > kMostIntegerDigits) return "数值超出范围,整数部分最多14位!";
      return std::nullopt;
    case 4:
      if (!ParseDate(text)) return "您录入的日期格式错误，请参照下列格式录入'2001-01-01'";
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace koval::client
