#pragma once
// The check of an edited cell against its field's type before anything is sent to the server:
// an integer cell must be a figure of digits and "-" only that fits 32 bits, a real cell a figure
// (platform/text/Figure.h) within the figures' bound, a date cell a date; text cells take anything.
// A figure cell is never left blank.
#include <cstdint>
#include <string>
#include <string_view>

namespace koval::client::master {

enum class CellVerdict { Accepted, NotANumber, NotAnInteger, NotADate, BeyondBound };

CellVerdict JudgeCell(int32_t typeCode, std::string_view text);

// What the operator is told for a refused cell; empty for an accepted one.
std::string VerdictText(CellVerdict verdict);

// The checks of JudgeCell with their message ("提示", exclamation icon): false when refused.
bool CheckCellType(int32_t typeCode, const std::string& text);

// A figure as every typed one is read (platform/text/Figure.h), within the figures' bound. Empty
// text does not read.
bool ReadsAsCurrency(std::string_view text);
// A date "YYYY-MM-DD" (or with "/" or "."), optionally followed by a time "hh:mm[:ss]".
bool ReadsAsDate(std::string_view text);

}  // namespace koval::client::master
