/*
 * Builds a database under a temporary name and renames it once the build callback has returned, so
 * the final name stands for a finished database. One admin connection runs the server-level
 * statements and holds an advisory lock from before the existence check until after the rename.
 * The callback gets a second connection, which has to be gone before the rename.
 */
#include "platform/db/DatabaseCreation.h"

#include "platform/db/Pool.h"
#include "platform/text/Trim.h"

namespace koval::db {
namespace {

bool DatabaseExists(db::Connection& admin, const std::string& name) {
  return !admin.Execute("select 1 from pg_database where datname = $1", {name}).IsEOF();
}

// Serialises the creators of one database name on a server (a lock of the admin session).
class CreationLock {
 public:
  CreationLock(db::Connection& admin, const std::string& name)
      : admin_(admin), key_("koval.create-database." + name) {
    // A session-level lock outlasts each statement, so it spans "create database", which
    // PostgreSQL refuses inside a transaction block.
    admin_.Execute("select pg_advisory_lock(hashtextextended($1, 0))", {key_});
  }
  ~CreationLock() {
    try {
      admin_.Execute("select pg_advisory_unlock(hashtextextended($1, 0))", {key_});
    } catch (const std::exception&) {
      // The session is gone, and its lock with it.
    }
  }
  CreationLock(const CreationLock&) = delete;
  CreationLock& operator=(const CreationLock&) = delete;

 private:
  db::Connection& admin_;
  std::string key_;
};

void DropDatabase(db::Connection& admin, const std::string& name) {
  db::Pool::Instance().CloseDatabase(name);
  admin.Execute("drop database if exists " + db::Connection::QuoteIdentifier(name) +
                " with (force)");
}

}  // namespace

bool CreateDatabaseOnce(const ServerLogin& login, const std::string& name,
                        const std::function<void(db::Connection&)>& build) {
  const std::string database = text::AsciiLower(name);
  // "Sales" is built as "sales_building" and ends up as "sales".
  const std::string building = database + "_building";
  db::Connection admin;
  admin.Open(login.connectionString, login.user, login.password);
  // Declared after admin, so it is destroyed first and the unlock still has its session.
  CreationLock lock(admin, database);
  if (DatabaseExists(admin, database)) return false;
  // Under the lock, a database found by this name is the leftover of an interrupted build.
  DropDatabase(admin, building);
  admin.Execute("create database " + db::Connection::QuoteIdentifier(building) +
                " template template0 encoding 'UTF8'");
  try {
    // The try block's scope destroys target before either path closes or drops the database.
    db::Connection target;
    target.Open(login.connectionString, login.user, login.password);
    target.SetDefaultDatabase(building);
    build(target);
  } catch (...) {
    DropDatabase(admin, building);
    throw;
  }
  // Nobody stays connected, so it can be renamed and serve as a template.
  db::Pool::Instance().CloseDatabase(building);
  admin.Execute("alter database " + db::Connection::QuoteIdentifier(building) + " rename to " +
                db::Connection::QuoteIdentifier(database));
  return true;
}

}  // namespace koval::db
