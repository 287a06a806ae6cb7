#pragma once
// Creating the delivered system database from gatehouse.sql.
#include <string>
#include <string_view>

#include "delivered/DatabaseCreation.h"

namespace koval::delivered {

// The SQL that builds the system database: its tables and seed rows.
std::string_view SystemDatabaseSql();

// Creates the database `name` from the delivered SQL unless it exists (see CreateDatabaseOnce);
// true when it made it. Throws db::Error.
bool CreateSystemDatabase(const ServerLogin& login, const std::string& name);

}  // namespace koval::delivered
