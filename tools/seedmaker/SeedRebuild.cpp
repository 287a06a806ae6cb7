#include "tools/seedmaker/SeedRebuild.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

#include "common/serverframe/ConnectData.h"
#include "common/serverframe/ServerLog.h"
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
#include "standins/financedb/FinanceDatabase.h"
#include "standins/oldfin/OldFinProgram.h"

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

// The ids a table of a database lists, when both are there.
void ListedIds(const SeedLogin& login, db::Connection& admin, const std::string& database,
               std::string_view table, std::string_view column, std::set<int32_t>& ids) {
  if (admin.Execute("select 1 from pg_database where datname = $1", {database}).IsEOF()) return;
  db::Connection listing;
  listing.Open(login.connectionString, login.user, login.password);
  listing.SetDefaultDatabase(database);
  if (listing.Execute("select 1 where to_regclass($1) is not null", {std::string(table)}).IsEOF())
    return;
  for (db::Recordset rs =
           listing.Execute("select distinct " + std::string(column) + " from " +
                           std::string(table) + " where " + std::string(column) + " is not null");
       !rs.IsEOF(); rs.MoveNext())
    ids.insert(rs.Fields(0).AsInt());
}

// The sets whose finance side goes: those the system database being replaced lists, and those
// the finance program's directory keeps a side of.
std::set<int32_t> FinanceSetsReplaced(const SeedLogin& login, db::Connection& admin,
                                      const SeedTarget& target) {
  std::set<int32_t> ids;
  ListedIds(login, admin, text::AsciiLower(target.systemDatabase), "tz_ztinfo", "l_ZtID", ids);
  ListedIds(login, admin, financedb::FinanceDirectoryName(), "ta_financezt", "l_Number", ids);
  return ids;
}

// ".replaced-<yyyy-mm-dd_hhmmss>" of now, a name part every file system takes.
std::string SetAsideSuffix() {
  std::string now = server::LocalTimeText();
  std::replace(now.begin(), now.end(), ' ', '_');
  std::erase(now, ':');
  return ".replaced-" + now;
}

// The older finance program this installation names, its account sets set aside.
std::vector<std::filesystem::path> SetAsideOlderFinance(const std::string& installFolder) {
  const std::optional<std::filesystem::path> folder =
      oldfin::ProgramFolder(oldfin::FolderFileDirectory(installFolder));
  std::error_code ec;
  if (!folder || folder->empty() || !std::filesystem::is_directory(*folder, ec)) return {};
  try {
    return oldfin::SetAsideAccountSets(*folder, SetAsideSuffix());
  } catch (const oldfin::AccessError& e) {
    throw db::Error(e.what());
  }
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

std::vector<std::filesystem::path> RebuildDatabases(const SeedLogin& login,
                                                    const SeedTarget& target,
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

  // What else belonged to the old sets, before they go: a failure here leaves them in place.
  const std::vector<std::filesystem::path> setAside = SetAsideOlderFinance(installFolder);
  for (int32_t id : FinanceSetsReplaced(login, admin, target))
    financedb::DropFinanceSide(DeliveredLogin(login), id);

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
  return setAside;
}

}  // namespace koval::seedmaker
