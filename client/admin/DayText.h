#pragma once
// A calendar day as the administration windows send it: "%04d-%02d-%02d".
#include <string>

namespace koval::client {

struct Day {
  int year = 0, month = 0, day = 0;
};

std::string DayText(const Day& day);

}  // namespace koval::client
