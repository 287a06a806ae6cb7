#pragma once
#include <string>
#include <string_view>

namespace koval::db {

// The server's message as the operator should read it: the severity prefix and the quoted
// statement position the client library appends are dropped, the words themselves kept.
std::string ErrorText(std::string_view raw);

// Whether a statement's SQLSTATE says its session is gone or could not be had: class 08 is the
// connection's; 57P01-57P03 a server shutting down or starting; 53300 a server that takes no
// more sessions now.
bool SessionLost(const std::string& sqlState);

// Whether a connection attempt that failed reached a server that refused it (the login, its
// password, the database or the role), as against one that reached no server.
bool LoginRefused(std::string_view text);

}  // namespace koval::db
