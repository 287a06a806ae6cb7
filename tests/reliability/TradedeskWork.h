#pragma once
// What the killed Tradedesk of the kill test (tradedesk_worker) writes, and how the test reads it
// back: its saves are purchase receipts dated February 10th of the start year into warehouse 42,
// every row one 白糖 at 6; its imports stocktaking bills of the terminal's counts.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/MonthOfWork.h"

namespace koval::reliability {

constexpr int32_t kSaveBill = 14;
constexpr int32_t kStocktaking = 32;

inline std::string SaveDate(int year) {
  return std::to_string(year) + "-02-10";
}

inline test::FieldValues SaveHead() {
  return {{2, "42"}};
}

inline std::vector<test::FieldValues> SaveRows(int rows) {
  return std::vector<test::FieldValues>(static_cast<size_t>(rows),
                                        {{88, "141"}, {72, "1"}, {3017, "6"}, {2017, "6"}});
}

}  // namespace koval::reliability
