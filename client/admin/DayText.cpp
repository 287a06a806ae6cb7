/*
 * Hands a day's three fields, unchanged and in order, to DateText.
 */
#include "client/admin/DayText.h"
#include "client/widgets/ShownTexts.h"

#include <cstdio>

namespace koval::client {

std::string DayText(const Day& day) {
  return DateText(day.year, day.month, day.day);
}

}  // namespace koval::client
