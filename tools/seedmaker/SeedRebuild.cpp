#include "tools/seedmaker/SeedRebuild.h"

#include <cstdio>
#include <vector>

#include "common/serverframe/ConnectData.h"
#include "common/serverframe/SystemSettings.h"
#include "delivered/account/AccountSetDatabase.h"
#include "delivered/gatehouse/SystemDatabase.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"
#include "platform/text/Trim.h"
#include "server/admin/booksetup/AccountSetTemplate.h"
#include "server/admin/vaultkeep/DatabaseDump.h"

namespace koval::seedmaker {
namespace {

// The new databases are made under these names, which no account-set prefix reaches.
constexpr std::string_view kStagingPrefix = "koval_seed_";

std::string Staging(const std::string& database) {
  return std::string(kStagingPrefix) + database;
}

db::ServerLogin DeliveredLogin(const SeedLogin& login) {
  return {login.connectionString, login.user, login.password};
}

void MakeAccountSet(db::Connection& admin, const SeedLogin& login, const std::string& database,
                    const std::optional<std::filesystem::path>& backup) {
  if (!backup) {
    delivered::CreateAccountSetDatabase(DeliveredLogin(login), database);
    return;
  }
  vaultkeep::CreateEmptyDatabase(admin, database);
  vaultkeep::DatabaseUnderConstruction restoring(admin, database);
  vaultkeep::RestoreDump(
      {db::ParseConnectionString(login.connectionString), login.user, login.password},
      backup->string(), database);
  restoring.Keep();
}

// The delivered directory's one account set is the new first set, on this server for this user
// as the run command records them, under the first set's id and starting this year; new sets
// are numbered after it.
void PointDirectory(const SeedLogin& login, const std::string& systemDatabase,
                    const SeedTarget& target) {
  db::Connection system;
  system.Open(login.connectionString, login.user, login.password);
  system.SetDefaultDatabase(systemDatabase);
  system.BeginTrans();
  delivered::RecordServer(system, login.server, login.user);
  system.Execute(
      "UPDATE TZ_ZtInfo SET l_ZtID = $1, l_DatabaseName = $2, "
      "l_StartDate = date_trunc('year', localtimestamp)",
      {target.firstAccountSet, target.FirstAccountSetName()});
  system.Execute("SELECT setval(pg_get_serial_sequence('tz_ztinfo', 'l_ztid'), $1)",
                 {target.firstAccountSet});
  system.CommitTrans();
}

// The databases the rebuild replaces: the system database and every account set.
std::vector<std::string> ReplacedDatabases(db::Connection& admin, const SeedTarget& target) {
  std::vector<std::string> names;
  db::Recordset rs = admin.Execute(
      "select datname from pg_database where datname = $1 or left(datname, length($2)) = $2 "
      "order by datname",
      {text::AsciiLower(target.systemDatabase),
       text::AsciiLower(target.replacedPrefix.empty() ? target.accountSetPrefix
                                                      : target.replacedPrefix)});
  for (; !rs.IsEOF(); rs.MoveNext()) names.push_back(rs.Fields(0).AsText());
  return names;
}

}  // namespace

SeedTarget SeedTarget::Installation() {
  return {server::SystemDatabaseName(), "Nadrel", 1};
}

std::string SeedTarget::FirstAccountSetName() const {
  char number[16];
  std::snprintf(number, sizeof number, "%04d", firstAccountSet);
  return accountSetPrefix + number;
}

std::optional<std::filesystem::path> AccountSetBackup(const std::string& installFolder,
                                                      const SeedTarget& target) {
  const std::filesystem::path candidates[] = {
      booksetup::DataFolder(installFolder) / target.FirstAccountSetName(),
      booksetup::TemplateBackupPath(installFolder),
  };
  for (const std::filesystem::path& candidate : candidates) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

void RebuildDatabases(const SeedLogin& login, const SeedTarget& target,
                      const std::string& installFolder) {
  const std::string system = text::AsciiLower(target.systemDatabase);
  const std::string firstSet = text::AsciiLower(target.FirstAccountSetName());
  db::Connection admin;
  admin.Open(login.connectionString, login.user, login.password);

  // Leftovers of a rebuild that was interrupted go first.
  vaultkeep::DropDatabase(admin, Staging(system));
  vaultkeep::DropDatabase(admin, Staging(firstSet));
  delivered::CreateSystemDatabase(DeliveredLogin(login), Staging(system));
  vaultkeep::DatabaseUnderConstruction newSystem(admin, Staging(system));
  MakeAccountSet(admin, login, Staging(firstSet), AccountSetBackup(installFolder, target));
  vaultkeep::DatabaseUnderConstruction newSet(admin, Staging(firstSet));
  PointDirectory(login, Staging(system), target);

  for (const std::string& old : ReplacedDatabases(admin, target)) {
    try {
      vaultkeep::DropDatabase(admin, old);
    } catch (const db::Error&) {
      // Left as it is; where it stands in the way of a new database, the rename below says so.
    }
  }
  vaultkeep::RenameDatabase(admin, Staging(system), system);
  newSystem.Keep();
  vaultkeep::RenameDatabase(admin, Staging(firstSet), firstSet);
  newSet.Keep();
}

}  // namespace koval::seedmaker
