#include "tools/seedmaker/SeedmakerModel.h"

#include <sys/stat.h>

#include <fstream>

#include "client/shell/CTradedeskApp.h"
#include "client/shell/EnterModel.h"
#include "common/serverframe/ConnectData.h"
#include "platform/com/CreateObject.h"
#include "platform/registry/Registry.h"
#include "platform/system/ComputerName.h"
#include "platform/text/Trim.h"
#include "server/session/IEnter.h"
#include "tests/print/ScopedEnvironment.h"
#include "tests/support/MessageIcons.h"
#include "tests/support/TempFolder.h"
#include "tests/tools/seedmaker/SeedmakerFixture.h"

namespace koval::seedmaker {
namespace {

using Next = SeedmakerModel::Next;
using RebuildEnd = SeedmakerModel::RebuildEnd;

class SeedmakerModelTest : public SeedmakerFixture {
 protected:
  // The model as the dialog starts it, with the test server's login typed in, aimed at the
  // test's own databases.
  SeedmakerModel& Typed() {
    model_.OnInitDialog();
    model_.Target = own_.target;
    model_.User = server_.user;
    model_.Password = server_.password;
    model_.CreationPassword = server_.password;
    return model_;
  }
  // "创建数据" answered yes, then the rebuild the timer runs: how it ended, and what the dialog
  // does then.
  std::pair<RebuildEnd, Next> CreateData() {
    EXPECT_EQ(model_.CreateData(), Next::StartRebuild);
    const RebuildEnd end = model_.Rebuild();
    return {end, model_.Finish(end)};
  }

  SeedmakerModel model_;
};

TEST_F(SeedmakerModelTest, TheFieldsStartFromTheInstallation) {
  model_.OnInitDialog();
  EXPECT_EQ(model_.InstallFolder(), install_.folder().string());
  // The server and the login this installation already uses; its password is kept, not shown.
  EXPECT_EQ(model_.Server, server_.Address());
  EXPECT_EQ(model_.User, server_.user);
  EXPECT_EQ(model_.Password, "");
  EXPECT_TRUE(model_.KeepsPassword());
  EXPECT_EQ(model_.Folder, install_.folder().string() + "/Pelmarix/data");
  EXPECT_TRUE(Texts().empty());

  // An installation without the file: this computer and "sa", no password.
  std::filesystem::remove(SettingsFile());
  SeedmakerModel fresh;
  fresh.OnInitDialog();
  EXPECT_EQ(fresh.Server, sys::ComputerName());
  EXPECT_EQ(fresh.User, "sa");
  EXPECT_FALSE(fresh.KeepsPassword());
}

TEST_F(SeedmakerModelTest, WithoutSitecardTheFieldsStayEmpty) {
  test::TempInstall bare{test::TempInstall::Options{.libraries = {}}};
  model_.OnInitDialog();
  EXPECT_EQ(Texts(), std::vector<std::string>{"创建中间层失败 "});
  EXPECT_EQ(model_.User, "");
  EXPECT_EQ(model_.Folder, "");
  // With no install folder there is no settings file to write.
  model_.User = "sa";
  messages_.Clear();
  EXPECT_EQ(model_.KeepData(), Next::Close);
  EXPECT_EQ(Texts(), std::vector<std::string>{"打开文件失败!"});
}

TEST_F(SeedmakerModelTest, KeepingTheDataWritesOnlyTheSettingsFileWhichGatehouseReads) {
  std::string whyNot;
  ASSERT_EQ(com::RegisterServerLibrary(test::TempInstall::LibraryPath("Gatehouse"), &whyNot), 0)
      << whyNot;
  SeedmakerModel& model = Typed();
  model.User = "koval2";
  model.Password = "p w";
  ASSERT_EQ(chmod(SettingsFile().c_str(), 0644), 0);
  EXPECT_EQ(model.KeepData(), Next::Close);
  EXPECT_TRUE(Texts().empty());
  EXPECT_EQ(test::FileBytes(SettingsFile()), "#Server\t\tSQLSERVER\r\n#Service\t" +
                                                 server_.Address() +
                                                 "\r\n#User\t\tkoval2\r\n#Password\tp w\r\n");
  struct stat st {};
  ASSERT_EQ(stat(SettingsFile().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_FALSE(OwnDatabases::Exists(own_.target.systemDatabase));
  // Gatehouse serves from it the server and the user; the password stays in the file.
  auto enter = com::CreateInstance<IEnter>("Gatehouse.Enter");
  ASSERT_TRUE(enter);
  EXPECT_EQ(enter->MainDatabase(), Variant::Text(server_.Address() + "\tkoval2\t"));
}

TEST_F(SeedmakerModelTest, AnEmptyUserNameIsRefusedAndTheFileKept) {
  const std::string before = test::FileBytes(SettingsFile());
  SeedmakerModel& model = Typed();
  model.User.clear();
  EXPECT_EQ(model.KeepData(), Next::FocusUser);
  EXPECT_EQ(Texts(), std::vector<std::string>{"用户名不能为空"});
  EXPECT_EQ(test::FileBytes(SettingsFile()), before);
}

TEST_F(SeedmakerModelTest, TheCreationPasswordMustRepeatTheLoginsPasswordExactly) {
  const std::string before = test::FileBytes(SettingsFile());
  SeedmakerModel& model = Typed();
  model.Password = "Secret";
  for (const char* typed : {"secret", "", "mepdra", "Secret "}) {
    messages_.Clear();
    model.CreationPassword = typed;
    EXPECT_EQ(model.CreateData(), Next::FocusCreationPassword) << typed;
    EXPECT_EQ(Texts(),
              std::vector<std::string>{
                  "您输入的建库密码不正确,不能建立数据库!请与系统管理员或软件供应商联系!"})
        << typed;
  }
  // Answering no leaves everything as it was, too.
  messages_.Clear();
  messages_.SetAnswer(ui::MessageResult::No);
  model.CreationPassword = "Secret";
  EXPECT_EQ(model.CreateData(), Next::Stay);
  EXPECT_EQ(Texts(), std::vector<std::string>{kQuestion});
  EXPECT_EQ(test::FileBytes(SettingsFile()), before);
}

TEST_F(SeedmakerModelTest, CreatingTheDataReplacesTheSystemDatabaseAndEveryAccountSet) {
  const SeedTarget& target = own_.target;
  OwnDatabases::Create(target.systemDatabase, "old_system_marker");
  OwnDatabases::Create(target.FirstAccountSetName(), "old_set_marker");
  OwnDatabases::Create(target.accountSetPrefix + "0002");
  OwnDatabases::Create(own_.Unrelated());
  WriteTemplateBackup();
  const std::filesystem::path files = install_.folder() / "datafiles";

  Typed().Folder = files.string();
  EXPECT_EQ(CreateData(), std::make_pair(RebuildEnd::Created, Next::Close));

  EXPECT_EQ(Texts(), (std::vector<std::string>{kQuestion, "创建数据库成功!"}));
  EXPECT_EQ(test::WithIcons(messages_.Messages()).back(), "信息: 创建数据库成功!");
  EXPECT_TRUE(std::filesystem::is_directory(files));
  EXPECT_EQ(server::ReadSystemSettings(install_.folder().string())->password, server_.password);
  // Every set of the directory is served by the new first set, on this server for this user;
  // the password is not kept there.
  EXPECT_EQ(OwnDatabases::Query(target.systemDatabase,
                                "select l_ZtID, l_Service, l_ServiceUser, l_ServicePassword, "
                                "l_DatabaseName, l_StartDate from TZ_ZtInfo"),
            std::vector<std::string>{"1|" + server_.Address() + "|" + server_.user + "||" +
                                     target.FirstAccountSetName() + "|" + ThisYearsFirstDay()});
  EXPECT_EQ(
      OwnDatabases::Query(target.systemDatabase,
                          "select count(*) from pg_tables where tablename = 'old_system_marker'"),
      std::vector<std::string>{"0"});
  // The first set is the template's copy, not what was there before.
  EXPECT_EQ(
      OwnDatabases::Query(target.FirstAccountSetName(), "select count(*) > 0 from ta_tablename"),
      std::vector<std::string>{"t"});
  EXPECT_EQ(
      OwnDatabases::Query(target.FirstAccountSetName(),
                          "select count(*) from pg_tables where tablename = 'old_set_marker'"),
      std::vector<std::string>{"0"});
  EXPECT_FALSE(OwnDatabases::Exists(target.accountSetPrefix + "0002"));
  EXPECT_FALSE(OwnDatabases::Exists("koval_seed_" + target.systemDatabase));
  EXPECT_TRUE(OwnDatabases::Exists(own_.Unrelated()));
}

// On a server without any of its databases, the rebuild makes the system database and the first
// account set from the delivered ones, and the client logs in to them. The set is one of the
// "Nadrel" sets the servers look for, and only it is replaced beside the other tests' sets.
TEST_F(SeedmakerModelTest, OnAnEmptyServerTheClientLogsInToWhatTheRebuildMade) {
  static std::atomic<int> counter{0};
  const int32_t ztId = 3000000 + (static_cast<int>(getpid()) % 90000) * 10 + counter++ % 10;
  const std::string setName = text::AsciiLower(server::AccountSetDatabaseName(ztId));
  SeedmakerModel& model = Typed();
  model.Target = SeedTarget{own_.target.systemDatabase, "Nadrel", ztId, setName};
  struct DropSet {
    std::string name;
    ~DropSet() { test::TestServer::Get().DropDatabase(name); }
  } dropSet{setName};
  ASSERT_FALSE(OwnDatabases::Exists(setName));
  ASSERT_FALSE(OwnDatabases::Exists(own_.target.systemDatabase));
  EXPECT_EQ(CreateData(), std::make_pair(RebuildEnd::Created, Next::Close));

  for (const char* library : {"Billcore", "Gatehouse", "Rightsdesk", "Quotawatch", "Staffrights"}) {
    std::string whyNot;
    ASSERT_EQ(com::RegisterServerLibrary(test::TempInstall::LibraryPath(library), &whyNot), 0)
        << whyNot;
  }
  registry::SetValue(registry::kProductKey, "Ver", "3");
  test::TempFolder runtime;
  pressroom::test::ScopedEnvironment runtimeDir("KOVAL_RUNTIME_DIR", runtime.path().string());
  pressroom::test::ScopedEnvironment systemDatabase("KOVAL_SYSTEM_DATABASE",
                                                    own_.target.systemDatabase);
  pressroom::test::ScopedEnvironment computer("COMPUTERNAME", "SEED" + std::to_string(ztId));
  client::EnterModel login(client::theApp.WorkstationRow, client::theApp.EnterMapping);
  login.FillAccountSets(0);
  ASSERT_EQ(login.AccountSets().size(), 1u);
  EXPECT_EQ(login.AccountSets()[0].ZtID, ztId);
  login.SelectAccountSet(0);
  ASSERT_FALSE(login.Users().empty());
  ASSERT_EQ(login.Users()[0].id, 0);  // the super user
  login.SelectUser(0);
  std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  messages_.Clear();
  EXPECT_EQ(login.OnLogin({"", today.tm_year + 1900, today.tm_mon + 1, today.tm_mday}),
            client::EnterModel::LoginResult::Accepted)
      << (Texts().empty() ? "" : Texts().front());
  // The session row on the new system database names the new first set.
  EXPECT_EQ(OwnDatabases::Query(own_.target.systemDatabase,
                                "select l_ZtID, l_ComputerName from l_CurrUser"),
            std::vector<std::string>{std::to_string(ztId) + "|SEED" + std::to_string(ztId)});
}

TEST_F(SeedmakerModelTest, AFailedRebuildLeavesTheOldDatabasesInPlace) {
  const SeedTarget& target = own_.target;
  OwnDatabases::Create(target.systemDatabase, "old_system_marker");
  OwnDatabases::Create(target.accountSetPrefix + "0002");
  // A backup the server cannot restore.
  std::filesystem::create_directories(booksetup::DataFolder(install_.folder().string()));
  std::ofstream(booksetup::TemplateBackupPath(install_.folder().string())) << "no backup";

  Typed();
  EXPECT_EQ(CreateData(), std::make_pair(RebuildEnd::DatabaseFailed, Next::Close));
  EXPECT_EQ(Texts(), (std::vector<std::string>{kQuestion, "创建数据库失败"}));
  EXPECT_EQ(
      OwnDatabases::Query(target.systemDatabase,
                          "select count(*) from pg_tables where tablename = 'old_system_marker'"),
      std::vector<std::string>{"1"});
  EXPECT_TRUE(OwnDatabases::Exists(target.accountSetPrefix + "0002"));
  EXPECT_FALSE(OwnDatabases::Exists("koval_seed_" + target.systemDatabase));
  EXPECT_FALSE(OwnDatabases::Exists("koval_seed_" + target.FirstAccountSetName()));
}

TEST_F(SeedmakerModelTest, AnUnwritableSettingsFileStopsTheRebuildWithTheDialogOpen) {
  std::filesystem::remove_all(SettingsFile().parent_path());
  std::ofstream(SettingsFile().parent_path()) << "a file where the folder should be";
  Typed();
  EXPECT_EQ(CreateData(), std::make_pair(RebuildEnd::SettingsNotWritten, Next::Stay));
  EXPECT_EQ(Texts(), (std::vector<std::string>{kQuestion, "打开文件失败!"}));
  EXPECT_FALSE(OwnDatabases::Exists(own_.target.systemDatabase));
}

}  // namespace
}  // namespace koval::seedmaker
