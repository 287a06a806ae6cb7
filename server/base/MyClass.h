#pragma once
// The number and date helper shared by the servers and the client: display texts of amounts with
// thousands separators, days of a month, and the kind of a table definition. The two differ in one
// text only, chosen when the helper is made: an integer cell whose whole part is 0 (0.5, -0.4),
// which the middle tier answers as "0" and the client's cells show as a single blank.
#include <cstdint>
#include <string>
#include <string_view>

namespace koval {

class MyClass {
 public:
  enum class ZeroWhole { Digit, Blank };
  explicit MyClass(ZeroWhole zeroWhole = ZeroWhole::Digit) : zeroWhole_(zeroWhole) {}

  // 1 to 8 decimals (below 1 or above 8: 2) with "," every three digits; empty below 1e-9.
  std::string FormatDecimal(std::string_view number, int decimals) const;
  // The same text of a figure computed as a number, rounded once by the money rule: a figure is
  // never written as a longer text first, which would round it twice (1.0049999999 is 1.00).
  std::string FormatFigure(double value, int decimals) const;
  std::string FormatFixed4(std::string_view number) const;
  // The whole part (cut, not rounded) with separators; empty below 1e-9, and a whole part of 0
  // as the helper was made to show it. Callers remove the commas of a grouped text first.
  std::string FormatInteger(std::string_view number) const;
  // Rounded to a whole number, right-aligned in 15 characters; separators in the input allowed.
  std::string FormatWhole(std::string_view number) const;
  std::string RemoveCommas(std::string_view text) const;
  // 28 to 31; 0 after telling the operator "日期数据格式错误".
  int DaysInMonth(std::string_view date) const;
  // Looks the table up in ta_tablename. True when its kind is 11 or 12 (an order table), and
  // also when the lookup could not run; kind and sourceTableId keep the caller's values then.
  bool GetTableType(int32_t tableId, int32_t& kind, int32_t& sourceTableId) const;

 private:
  ZeroWhole zeroWhole_;
};

}  // namespace koval
