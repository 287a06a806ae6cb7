#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace koval::text {

// The pieces between the separators, as a grid row takes the cells of a TAB-separated line:
// n separators give n + 1 pieces, empty ones included.
std::vector<std::string> SplitAt(std::string_view text, char separator);

}  // namespace koval::text
