#pragma once
// Creating an account-set database (the template of every account set, and the first set the run
// command makes) from the delivered bill set.
#include <string>

#include "platform/db/Connection.h"
#include "platform/db/DatabaseCreation.h"

namespace koval::delivered {

// Builds the delivered account set on the connection's database, in one transaction of its own.
void BuildAccountSet(db::Connection& db);

// A text that changes whenever what the builder makes changes: the profile's definitions,
// columns, stock bills and seed rows, and the builder's own revision. Templates of the account
// set are named after it, so an edited bill set never meets an older template.
std::string AccountSetFingerprint();

// Creates the database `name` with the delivered account set unless it exists (see
// CreateDatabaseOnce); true when it made it. Throws db::Error.
bool CreateAccountSetDatabase(const db::ServerLogin& login, const std::string& name);

}  // namespace koval::delivered
