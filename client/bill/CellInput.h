#pragma once
// The checks of a typed cell or head value by its column type, and the number and date reading
// they rest on (a figure as every typed one is read, platform/text/Figure.h; a date as year,
// month and day).
#include <optional>
#include <string>
#include <string_view>

namespace koval::client {

struct ParsedDate {
  int year = 0, month = 0, day = 0;
};

// "2001-01-01", "2001/1/1", "2001.1.1", optionally followed by a time; nullopt for anything else
// or a day that does not exist.
std::optional<ParsedDate> ParseDate(std::string_view text);

// The message a typed value gets for the type code (2 integer, 3 real, 4 date), or nullopt when
// it is accepted. Empty numbers count as 0.
std::optional<std::string> CellInputRefusal(int typeCode, const std::string& text);
// False, after telling the operator, when the text is no value of the type.
bool CellInputAccepted(int typeCode, const std::string& text);

// What the operator is told of a value typed into the cell `typedCaption` that would make the
// figure computed into `computedCaption` pass the figures' bound.
std::string ComputedBeyondBoundText(std::string_view typedCaption, std::string_view typed,
                                    std::string_view computedCaption);

}  // namespace koval::client
