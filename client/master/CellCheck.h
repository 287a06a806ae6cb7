#pragma once
// The check of an edited cell against its field's type before anything is sent to the server:
// an integer cell must read as a currency value, hold only digits and "-" and fit 32 bits, a real
// cell must read as a currency value, a date cell as a date; text cells take anything.
#include <cstdint>
#include <string>
#include <string_view>

namespace koval::client::master {

enum class CellVerdict { Accepted, NotANumber, NotAnInteger, NotADate };

CellVerdict JudgeCell(int32_t typeCode, std::string_view text);

// What the operator is told for a refused cell; empty for an accepted one.
std::string VerdictText(CellVerdict verdict);

// The checks of JudgeCell with their message ("提示", exclamation icon): false when refused.
bool CheckCellType(int32_t typeCode, const std::string& text);

// A number as the locale's currency conversion reads it: blanks around, an optional sign, digits
// with "," between groups, an optional decimal part, within the 64-bit fixed-point range with
// four decimals. Empty text does not read.
bool ReadsAsCurrency(std::string_view text);
// A date "YYYY-MM-DD" (or with "/" or "."), optionally followed by a time "hh:mm[:ss]".
bool ReadsAsDate(std::string_view text);

}  // namespace koval::client::master
