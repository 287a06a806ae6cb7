#pragma once
// The pool's idle sessions on a database, made as clean as new before a later case may take them.
#include <string>
#include <vector>

#include "platform/db/Pool.h"

namespace koval::test {

// Every idle session the pool holds for the login on the database: its transaction rolled back,
// then DISCARD ALL (temporary tables, settings, advisory locks, prepared statements, channels
// listened to, cursors), the notices it was sent dropped. A session that cannot be so reset, or
// that still shows a setting a database or role setting gave it when it logged in (one a case may
// have set and taken back since), is closed. Answers the server's process ids of those put back.
std::vector<int> ResetIdleSessions(const db::Login& login, const std::string& database);

}  // namespace koval::test
