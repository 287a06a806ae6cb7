#pragma once
// Lists of integers sent as text ("4,11"): parsed here and bound as an array, never pasted into a
// statement. A text that is not such a list fails the call as a database error would.
#include <cstdint>
#include <string_view>
#include <vector>

namespace koval::server {

// Integers separated by commas, blanks allowed around each. Throws db::Error for an empty text,
// an empty item or anything that is not a 32-bit integer.
std::vector<int32_t> ParseIntListText(std::string_view text);

}  // namespace koval::server
