#pragma once
// Creating the delivered system database from gatehouse.sql.
#include <string>
#include <string_view>

#include "platform/db/DatabaseCreation.h"

namespace koval::delivered {

// The SQL that builds the system database: its tables and seed rows.
std::string_view SystemDatabaseSql();

// Creates the database `name` from the delivered SQL unless it exists (see CreateDatabaseOnce);
// true when it made it. Throws db::Error.
bool CreateSystemDatabase(const db::ServerLogin& login, const std::string& name);

// On a connection to a system database: the account sets of its directory that name no server
// yet (the delivered one) are served by this server for this user. The password's place stays
// empty: the servers take the password from SysSet.DAT. Throws db::Error.
void RecordServer(db::Connection& system, const std::string& server, const std::string& user);

}  // namespace koval::delivered
