#pragma once
#include <string>
#include <string_view>

namespace koval::db {

// The server's message as the operator should read it: the severity prefix and the quoted
// statement position the client library appends are dropped, the words themselves kept.
std::string ErrorText(std::string_view raw);

// Whether a connection attempt that failed reached a server that refused it (the login, its
// password, the database or the role), as against one that reached no server.
bool LoginRefused(std::string_view text);

}  // namespace koval::db
