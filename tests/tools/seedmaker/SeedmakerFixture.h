#pragma once
// An installation of the test's own for the set-up tool: a temp install folder with Sitecard
// registered and SysSet.DAT naming the test server, a message recorder answering yes, and
// databases of the test's own for the rebuild to make and replace.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <ctime>
#include <string>
#include <vector>

#include "common/serverframe/SystemSettings.h"
#include "platform/ui/MessageHook.h"
#include "server/admin/booksetup/AccountSetTemplate.h"
#include "server/admin/vaultkeep/DatabaseDump.h"
#include "tests/support/AccountSet.h"
#include "tests/support/Catalogue.h"
#include "tests/support/FinanceDatabases.h"
#include "tests/support/TempInstall.h"
#include "tests/support/TestServer.h"
#include "tools/seedmaker/SeedRebuild.h"

namespace koval::seedmaker {

inline const char* const kQuestion =
    "系统再次提示您:请备份原有数据库,一旦执行此操作原有数据库将全部被清除,"
    "包括系统数据库、全部账套数据库和各账套在财务系统中的财务数据库;"
    "旧版财务软件的账套列表和账簿将改名保留,不再使用。请慎重!!!\n您真的要执行此操作吗?";

// Databases of the test's own that a rebuild may make: a system database and account sets under
// a prefix nothing else on the test server uses. All are dropped when the test ends.
struct OwnDatabases {
  OwnDatabases() {
    static std::atomic<int> counter{0};
    const std::string stem = "seed" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    target = SeedTarget{stem + "_system", stem + "_set", 1};
  }
  ~OwnDatabases() {
    for (const std::string& name : Names()) test::TestServer::Get().DropDatabase(name);
  }
  std::vector<std::string> Names() const {
    const std::string system = target.systemDatabase;
    const std::string first = target.FirstAccountSetName();
    return {system,
            first,
            target.accountSetPrefix + "0002",
            "koval_seed_" + system,
            "koval_seed_" + first,
            Unrelated()};
  }
  // A database the rebuild must leave alone.
  std::string Unrelated() const { return target.systemDatabase + "x"; }
  static void Create(const std::string& name, const std::string& marker = "") {
    test::TestServer::Get().CreateDatabase(name, "template0");
    if (marker.empty()) return;
    db::Connection c;
    test::TestServer::Get().Open(c, name);
    c.Execute("create table " + marker + " (l_id int)");
  }
  static bool Exists(const std::string& name) {
    db::Connection c;
    test::TestServer::Get().Open(c);
    return !c.Execute("select 1 from pg_database where datname = $1", {name}).IsEOF();
  }
  static std::vector<std::string> Query(const std::string& database, const std::string& sql) {
    db::Connection c;
    test::TestServer::Get().Open(c, database);
    return test::Rows(c, sql);
  }

  SeedTarget target;
};

class SeedmakerFixture : public ::testing::Test {
 protected:
  std::filesystem::path SettingsFile() const {
    return server::SystemSettingsPath(install_.folder().string());
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const ui::Message& m : messages_.Messages()) texts.push_back(m.text);
    return texts;
  }
  void WriteTemplateBackup() const {
    std::filesystem::create_directories(booksetup::DataFolder(install_.folder().string()));
    vaultkeep::DumpDatabase(
        {{server_.host, server_.port, false, ""}, server_.user, server_.password},
        test::AccountSet::TemplateName(),
        booksetup::TemplateBackupPath(install_.folder().string()).string());
  }
  static std::string ThisYearsFirstDay() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::to_string(local.tm_year + 1900) + "-01-01 00:00:00";
  }

  const test::TestServer& server_ = test::TestServer::Get();
  test::TempInstall install_{test::TempInstall::Options{.libraries = {"Sitecard"}}};
  ui::MessageRecorder messages_{ui::MessageResult::Yes};
  OwnDatabases own_;
  // The finance program's directory the rebuild reads is the test's own.
  test::OwnFinanceDatabases finance_;
};

}  // namespace koval::seedmaker
