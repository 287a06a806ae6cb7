#pragma once
// Whole account-set databases as files and as copies: dumps in the server's custom format written
// and restored by the server's own tools, and the database-level statements around them. Shared
// by the backup service and the account-set creation.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "common/serverframe/ConnectData.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Error.h"

namespace koval::vaultkeep {

// Where a database server is and who logs in to it. The tools get the address and the user as
// arguments and the password in their environment.
struct ServerLogin {
  db::Endpoint endpoint;
  std::string user;
  std::string password;
};

// The login for a server address as the system writes one ("host,port"), reached with the
// provider and network library of ConnectData.ini. Throws db::Error for an unusable address.
ServerLogin ServerLoginFor(server::ConnectData& helper, const std::string& server,
                           const std::string& user, const std::string& password);

// A database name given from outside: ASCII letters, digits and underscores only, at most 63 of
// them. Answers it in lower case, as the databases are named; throws db::Error otherwise.
std::string CheckedDatabaseName(std::string_view name);

// Writes a dump of the database to the file, used as the path it is. An earlier file there is
// replaced only by a complete dump, so a failed backup never destroys the last good one. Throws
// db::Error with the tool's own words; with SQLSTATE 55P03 when a table stayed held by another
// session for longer than `lockWait` (zero: no limit). The tool's session shows the server
// `sessionName` (empty: the tool's own).
void DumpDatabase(const ServerLogin& login, const std::string& database, const std::string& file,
                  std::chrono::milliseconds lockWait = {}, std::string_view sessionName = {});

// Restores a dump into the database, which exists and is empty, in one transaction: a failure
// leaves it empty. Throws db::Error naming a file that cannot be read or is no dump, else with the
// tool's own words.
void RestoreDump(const ServerLogin& login, const std::string& file, const std::string& database);

// Database-level statements, run on a connection outside any transaction. Names are quoted; this
// process's idle sessions to a database are closed before it is renamed or dropped.
bool DatabaseExists(db::Connection& admin, const std::string& name);
void CreateEmptyDatabase(db::Connection& admin, const std::string& name);
// Fills the new, empty database `name` with a copy of `source` through a dump, as a backup and
// its restore would: the source may be in use meanwhile (a copy made as a template would need it
// idle).
void CopyDatabaseContent(const ServerLogin& login, const std::string& source,
                         const std::string& name);
void RenameDatabase(db::Connection& admin, const std::string& from, const std::string& to);
// Also ends the sessions still on it: only for databases that this system made and nobody uses.
void DropDatabase(db::Connection& admin, const std::string& name);

// A database being made: dropped again unless it is kept, so a failure leaves none behind. The
// drop waits a bound of its own for what holds the database a moment, however much of its call's
// the failed work used; one that fails even so is logged, never passed over in silence.
class DatabaseUnderConstruction {
 public:
  DatabaseUnderConstruction(db::Connection& admin, std::string name)
      : admin_(admin), name_(std::move(name)) {}
  ~DatabaseUnderConstruction();
  DatabaseUnderConstruction(const DatabaseUnderConstruction&) = delete;
  DatabaseUnderConstruction& operator=(const DatabaseUnderConstruction&) = delete;

  void Keep() { kept_ = true; }
  // The work on it failed with `failure`: the database is dropped, and the caller throws the
  // failure on. When it cannot be dropped, both are logged and `leftover` (the operator's words,
  // naming the database) is thrown instead; a failure of the connection itself is thrown on as it
  // is, the leftover logged.
  void Abandon(const db::Error& failure, const std::string& leftover);

 private:
  // Drops the database once; the drop's error, if any.
  std::optional<db::Error> Drop();

  db::Connection& admin_;
  std::string name_;
  bool kept_ = false;
  bool dropped_ = false;
};

}  // namespace koval::vaultkeep
