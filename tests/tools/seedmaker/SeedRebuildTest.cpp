/*
 * Checks how a rebuild names its databases, which backup file it picks for the first account set,
 * and what it makes when there is none. The first two tests need only names and a temporary
 * folder. The last builds real databases on the test server and drops them at its end.
 */
#include "tools/seedmaker/SeedRebuild.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "common/serverframe/SystemSettings.h"
#include "server/admin/booksetup/AccountSetTemplate.h"
#include "tests/support/Catalogue.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestServer.h"

namespace koval::seedmaker {
namespace {

TEST(SeedRebuildTest, TheInstallationsDatabasesAreItsSystemDatabaseAndTheNadrelSets) {
  const SeedTarget target = SeedTarget::Installation();
  EXPECT_EQ(target.systemDatabase, server::SystemDatabaseName());
  EXPECT_EQ(target.FirstAccountSetName(), "Nadrel0001");
  // The set number is padded to four digits but not cut, so 12345 keeps all five.
  EXPECT_EQ((SeedTarget{"g", "Set", 12345}).FirstAccountSetName(), "Set12345");
}

TEST(SeedRebuildTest, TheFirstSetComesFromItsOwnBackupElseFromTheTemplate) {
  test::TempFolder install;
  const std::string folder = install.path().string();
  const SeedTarget target = SeedTarget::Installation();
  const std::filesystem::path own = booksetup::DataFolder(folder) / "Nadrel0001";
  const std::filesystem::path templ = booksetup::TemplateBackupPath(folder);
  EXPECT_FALSE(AccountSetBackup(folder, target));
  // This also creates the data folder, which the later write to the same path needs.
  std::filesystem::create_directories(own);  // a folder is no backup
  EXPECT_FALSE(AccountSetBackup(folder, target));
  std::ofstream(templ) << "x";
  EXPECT_EQ(AccountSetBackup(folder, target), templ);
  // The folder must go before a file can take its name; with both files present, the set's own
  // backup wins.
  std::filesystem::remove(own);
  std::ofstream(own) << "x";
  EXPECT_EQ(AccountSetBackup(folder, target), own);
}

TEST(SeedRebuildTest, WithoutABackupTheFirstSetIsBuiltFromTheDeliveredBillSet) {
  const test::TestServer& server = test::TestServer::Get();
  // The process id keeps test runs going on at the same time on one server apart.
  const std::string stem = "seedbuild" + std::to_string(getpid());
  const SeedTarget target{stem + "_system", stem + "_set", 3};
  test::TempFolder install;
  RebuildDatabases({server.ConnectionString(), server.Address(), server.user, server.password},
                   target, install.path().string());
  db::Connection set;
  server.Open(set, target.FirstAccountSetName());
  // Rows in this table show that the set was filled, not merely created.
  EXPECT_EQ(test::Rows(set, "select count(*) > 0 from ta_tablename"),
            std::vector<std::string>{"t"});
  db::Connection system;
  server.Open(system, target.systemDatabase);
  EXPECT_EQ(test::Rows(system, "select l_DatabaseName from TZ_ZtInfo"),
            std::vector<std::string>{stem + "_set0003"});
  // PostgreSQL by default refuses to drop a database with open sessions, so both connections close
  // first.
  set.Close();
  system.Close();
  server.DropDatabase(target.systemDatabase);
  server.DropDatabase(target.FirstAccountSetName());
}

}  // namespace
}  // namespace koval::seedmaker
