#pragma once
// What the finance-link windows share: calendar days as their texts and dates carry them, the
// period list sent to the month-settlement service, bill numbers in log lines, texts that go into
// TAB-separated lists, and the operation log.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/admin/DayText.h"
#include "client/widgets/CellEditor.h"
#include "client/widgets/ShownTexts.h"
#include "platform/com/Variant.h"

namespace koval::client {

// An entry of a window's drop-down list: the item data and the text.
struct ListItem {
  int32_t id = 0;
  std::string name;
};

// The entries of a list from a window's drop-down list items.
std::vector<ChoiceItem> ItemsOf(const std::vector<ListItem>& list);
// The entries of a direction list: 借 and 贷.
std::vector<ChoiceItem> DirectionItems();

// "YYYY-MM-DD" (and "YYYY-M-D"), anything after the day ignored; nullopt for no such day.
std::optional<Day> ParseDay(std::string_view text);
bool operator<(const Day& a, const Day& b);
bool operator==(const Day& a, const Day& b);
Day Today();

// MonthVar: the period numbers as consecutive little-endian 32-bit integers, in their order.
Variant MonthVarOf(const std::vector<int32_t>& periods);

// A text as one field of a TAB-separated list: a TAB inside would end the field early.
std::string FieldText(std::string_view text);

}  // namespace koval::client
