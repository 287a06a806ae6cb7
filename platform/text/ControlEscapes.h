#pragma once
// Texts kept one to a field of a tab-separated line (the stand-ins' own files): a backslash,
// tab, newline and carriage return are written as \\, \t, \n and \r, so a field never breaks
// its line.
#include <optional>
#include <string>
#include <string_view>

namespace koval::text {

std::string EscapeControls(std::string_view text);

// Why a field could not be read back.
enum class EscapeFault { LoneBackslash, UnknownEscape };

// The text a field stands for; nothing (with the fault, when asked) for a malformed field.
std::optional<std::string> UnescapeControls(std::string_view field, EscapeFault* fault = nullptr);

}  // namespace koval::text
