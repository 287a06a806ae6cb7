/*
 * Joins ids into one text and finds an id in it.
 */
#include "client/admin/AlarmTableText.h"

namespace koval::client {

std::string AlarmTableText(const std::vector<int32_t>& chosenIds) {
  std::string text = ";";
  for (int32_t id : chosenIds) text += std::to_string(id) + ";";
  return text;
}

bool AlarmTableChosen(std::string_view alarmTableText, int32_t tableId) {
  // With both semicolons in the pattern, id 1 does not match inside ";12;15;".
  return alarmTableText.find(";" + std::to_string(tableId) + ";") != std::string_view::npos;
}

}  // namespace koval::client
