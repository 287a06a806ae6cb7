/*
 * Checks what ConnectData derives from the machine's setup: the install folder from the registry,
 * the connection string from ConnectData.ini and a password from the system settings file. Each
 * test makes a temporary install without these files, writes what it needs and asks a new helper.
 */
#include "common/serverframe/ConnectData.h"

#include <gtest/gtest.h>

#include "common/serverframe/SystemSettings.h"
#include "platform/registry/Registry.h"
#include "tests/support/TempInstall.h"

namespace koval::server {
namespace {

using test::TempInstall;

// Leaves out both settings files and all libraries, so whatever a test finds was put there by that
// test.
TempInstall::Options Bare() {
  TempInstall::Options o;
  o.writeConnectData = false;
  o.writeSystemSettings = false;
  o.libraries = {};
  return o;
}

// At most one trailing separator is removed, and the result must be an existing folder. The folder
// created below has a backslash as part of its name, so the path with two backslashes still leads
// somewhere after losing one.
TEST(ConnectData, InstallFolderComesFromTheRegistry) {
  TempInstall install(Bare());
  const std::string folder = install.folder().string();
  std::filesystem::create_directory(install.folder() / "x\\");  // a folder whose name ends in "\"
  struct Case {
    std::string filePath;
    std::string expected;
  } cases[] = {
      {folder, folder},
      {folder + "\\", folder},               // one trailing backslash goes
      {folder + "/", folder},                // and so does one slash
      {folder + "/x\\\\", folder + "/x\\"},  // of two, only the last goes
      {folder + "/missing", ""},             // no such folder: empty
      {"", ""},
  };
  for (const Case& c : cases) {
    registry::SetValue(registry::kProductKey, "FilePath", c.filePath);
    ConnectData helper;
    helper.GetInstallPath();
    EXPECT_EQ(helper.InstallPath(), c.expected) << c.filePath;
  }
  // Here the value is absent altogether, which must give the same empty path as an empty value.
  registry::DeleteValue(registry::kProductKey, "FilePath");
  ConnectData helper;
  helper.GetInstallPath();
  EXPECT_EQ(helper.InstallPath(), "");
}

// Without the file both provider and library take defaults. With it, values are trimmed, a blank
// library drops its whole part, and an empty provider stays empty instead of taking the default.
TEST(ConnectData, ConnectionStringFollowsConnectDataIni) {
  TempInstall install(Bare());
  struct Case {
    const char* provider;  // nullptr: no ConnectData.ini
    const char* netlib;
    const char* expected;
  } cases[] = {
      {nullptr, nullptr, "provider = sqloledb;network address = srv;network library=dbmssocn"},
      {"  PostgreSQL  ", "dbmssocn",
       "provider = PostgreSQL;network address = srv;network library=dbmssocn"},
      {"sqloledb", "   ", "provider = sqloledb;network address = srv"},
      {"", "dbmslpcn", "provider = ;network address = srv;network library=dbmslpcn"},
  };
  for (const Case& c : cases) {
    // Removed before each case, so the result does not depend on the order of the cases; removing
    // a file that is not there is no error.
    std::filesystem::remove(install.folder() / "Pelmarix" / "ConnectData.ini");
    if (c.provider) install.WriteConnectData(c.provider, c.netlib);
    ConnectData helper;
    EXPECT_EQ(helper.GetConnectString("srv"), c.expected) << (c.provider ? c.provider : "none");
  }
}

TEST(ConnectData, AnEmptyPasswordIsTheSettingsFilesForItsLoginOnly) {
  TempInstall install(Bare());
  // One stored login serves all cases: its password is given only when both server and user match,
  // ignoring case and trailing spaces.
  server::WriteSystemSettings(install.folder().string(),
                              server::SystemSettings{"SQLSERVER", "db1,5432", "koval", "s3cret"});
  struct Case {
    const char* server;
    const char* user;
    const char* given;
    const char* expected;
  } cases[] = {
      {"db1,5432", "koval", "typed", "typed"},  // a password given is used as it is
      {"db1,5432", "koval", "", "s3cret"},
      {"DB1,5432 ", "KOVAL", "", "s3cret"},  // names compare as the server compares them
      {"db1,5432", "other", "", ""},         // another login gets no password
      {"db2", "koval", "", ""},              // nor does another server
  };
  for (const Case& c : cases) {
    ConnectData helper;
    EXPECT_EQ(helper.PasswordFor(c.server, c.user, c.given), c.expected) << c.server << c.user;
  }
}

// Bare() installs no libraries, so the host record cannot be fetched and the answer is an empty
// optional.
TEST(ConnectData, NoGatehouseMeansNoHostBlock) {
  TempInstall install(Bare());
  ConnectData helper;
  EXPECT_FALSE(helper.GetHostInfo(1).has_value());
}

// The number is padded to four digits but never cut: 1 gives 0001 and 12345 keeps all five.
TEST(ConnectData, AccountSetDatabaseNames) {
  EXPECT_EQ(AccountSetDatabaseName(1), "Nadrel0001");
  EXPECT_EQ(AccountSetDatabaseName(12345), "Nadrel12345");
}

}  // namespace
}  // namespace koval::server
