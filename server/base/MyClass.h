#pragma once
// The number and date helper shared by the servers and the client: display texts of amounts with
// thousands separators, days of a month, and the kind of a table definition.
#include <cstdint>
#include <string>
#include <string_view>

namespace koval {

class MyClass {
 public:
  // 1 to 8 decimals (below 1 or above 8: 2) with "," every three digits; empty below 1e-9.
  std::string FormatDecimal(std::string_view number, int decimals) const;
  std::string FormatFixed4(std::string_view number) const;
  // The whole part (cut, not rounded) with separators; empty below 1e-9.
  std::string FormatInteger(std::string_view number) const;
  // Rounded to a whole number, right-aligned in 15 characters; separators in the input allowed.
  std::string FormatWhole(std::string_view number) const;
  std::string RemoveCommas(std::string_view text) const;
  // 28 to 31; 0 after telling the operator "日期数据格式错误".
  int DaysInMonth(std::string_view date) const;
  // Looks the table up in ta_tablename. True when its kind is 11 or 12 (an order table), and
  // also when the lookup could not run; kind and sourceTableId keep the caller's values then.
  bool GetTableType(int32_t tableId, int32_t& kind, int32_t& sourceTableId) const;
};

}  // namespace koval
