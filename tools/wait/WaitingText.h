#pragma once
// The waiting program's command line: "*" followed by the text to show ("*装载数据").
#include <string>
#include <vector>

namespace koval::wait {

// The text after the first "*" of the arguments (the program's name excluded), the arguments
// joined by blanks as the command line held them; empty when there is no "*".
std::string WaitingText(const std::vector<std::string>& arguments);

}  // namespace koval::wait
