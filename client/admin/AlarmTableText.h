#pragma once
// The alarm modules an operator is shown at login, as stored with the operator: ";" followed by
// "%d;" per chosen table id, so tables 12 and 15 give ";12;15;" and no choice gives ";".
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace koval::client {

std::string AlarmTableText(const std::vector<int32_t>& chosenIds);
bool AlarmTableChosen(std::string_view alarmTableText, int32_t tableId);

}  // namespace koval::client
