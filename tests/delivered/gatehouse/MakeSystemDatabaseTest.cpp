/*
 * Runs the makesysdb program as a separate process against the test server: the first run creates
 * the database, the second finds it there, and a run without SysSet.DAT fails.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "tests/support/Command.h"
#include "tests/support/TempInstall.h"
#include "tests/support/TestServer.h"

namespace koval::test {
namespace {

TEST(MakeSystemDatabase, CreatesTheDatabaseOnceAndRecordsTheServerWithoutThePassword) {
  TempInstall install(TempInstall::Options{.libraries = {}});
  // The process id in the name keeps test processes running side by side from sharing one
  // database.
  const std::string name = "makesysdb_" + std::to_string(getpid());
  setenv("KOVAL_SYSTEM_DATABASE", name.c_str(), 1);
  int status = 0;
  auto makesysdb = [&] { return RunCommand(std::string(KOVAL_MAKESYSDB) + " 2>&1", status); };
  EXPECT_EQ(makesysdb(), "system database " + name + " created\n");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(makesysdb(), "system database " + name + " is there\n");
  EXPECT_EQ(status, 0);

  db::Connection c;
  TestServer::Get().Open(c, name);
  // coalesce lets a null password pass as well as an empty one.
  db::Recordset set =
      c.Execute("SELECT l_Service, l_ServiceUser, coalesce(l_ServicePassword, '') FROM TZ_ZtInfo");
  ASSERT_FALSE(set.IsEOF());
  EXPECT_EQ(set.Fields(0).AsText(), TestServer::Get().Address());
  EXPECT_EQ(set.Fields(1).AsText(), TestServer::Get().user);
  EXPECT_EQ(set.Fields(2).AsText(), "");
  // Closed first, so this test's own session does not hold the database being dropped.
  c.Close();
  TestServer::Get().DropDatabase(name);
  unsetenv("KOVAL_SYSTEM_DATABASE");

  std::filesystem::remove(install.folder() / "Pelmarix" / "SysParameter" / "SysSet.DAT");
  EXPECT_NE(makesysdb().find("cannot read"), std::string::npos);
  EXPECT_NE(status, 0);
}

}  // namespace
}  // namespace koval::test
