#pragma once
// Creating a database once: the system database, the account sets and the finance program's
// databases are built the same way, under a name of their own and renamed when complete, so an
// interrupted build never passes for a database, and two creators of one name wait for each other.
#include <functional>
#include <string>

#include "platform/db/Connection.h"

namespace koval::db {

// Where the database server is and how to log in.
struct ServerLogin {
  std::string connectionString;
  std::string user;
  std::string password;
};

// Creates the database `name` (kept in lower case) unless it exists, running build on a
// connection to the new database; true when it made it. A failed build leaves no database
// behind. Throws db::Error.
bool CreateDatabaseOnce(const ServerLogin& login, const std::string& name,
                        const std::function<void(db::Connection&)>& build);

}  // namespace koval::db
