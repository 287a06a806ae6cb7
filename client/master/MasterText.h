#pragma once
// Small text helpers of the master-data windows: the log and message formats with one %s, the
// numbers of tree levels and detail rows, trimming as the windows' edits trim, and their wording
// of a creation failure.
#include <cstdint>
#include <string>
#include <string_view>

namespace koval::client::master {

// A creation failure as most master-data windows word it, without the mark.
inline constexpr const char* kCreateFailed = "创建中间层组件失败";

// The format with its one "%s" replaced by the text.
std::string Fill(std::string_view format, std::string_view text);

// A detail or component number: "%03d" up to 999, "%d" above.
std::string NumberText(int32_t number);

// The number padded to a level width: the last `width` characters of "%010d".
std::string PaddedNumber(int32_t number, int width);

// Blanks, tabs and line ends removed at both ends.
std::string Trimmed(std::string_view text);

// The number at the front of a text as atol reads it (0 when there is none).
int32_t LeadingNumber(std::string_view text);

// The text up to its first blank, and the rest after that blank (empty when there is none).
std::string BeforeFirstBlank(std::string_view text);
std::string AfterFirstBlank(std::string_view text);

}  // namespace koval::client::master
