#include "client/admin/DayText.h"

#include <cstdio>

namespace koval::client {

std::string DayText(const Day& day) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year, day.month, day.day);
  return text;
}

}  // namespace koval::client
