#pragma once
#include <string>
#include <string_view>

namespace koval::db {

// The server's message as the operator should read it: the severity prefix and the quoted
// statement position the client library appends are dropped, the words themselves kept.
std::string ErrorText(std::string_view raw);

}  // namespace koval::db
