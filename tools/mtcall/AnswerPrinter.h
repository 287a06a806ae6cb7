#pragma once
#include <string>

#include "platform/com/Variant.h"

namespace koval::mtcall {

// The answer as mtcall prints it: a first line naming its type, then the integer, the text, a
// PackedGrid as tab-separated rows, or other bytes as hex.
std::string FormatAnswer(const Variant& answer);

}  // namespace koval::mtcall
