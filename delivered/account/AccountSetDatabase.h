#pragma once
// Creating an account-set database (the template of every account set, and the first set the run
// command makes) from the delivered bill set.
#include <string>

#include "delivered/DatabaseCreation.h"
#include "platform/db/Connection.h"

namespace koval::delivered {

// Builds the delivered account set on the connection's database, in one transaction of its own.
void BuildAccountSet(db::Connection& db);

// Creates the database `name` with the delivered account set unless it exists (see
// CreateDatabaseOnce); true when it made it. Throws db::Error.
bool CreateAccountSetDatabase(const ServerLogin& login, const std::string& name);

}  // namespace koval::delivered
