#include "tools/seedmaker/SeedmakerDlg.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <ctime>

#include "platform/ui/MessageHook.h"
#include "server/admin/booksetup/AccountSetTemplate.h"
#include "server/admin/vaultkeep/DatabaseDump.h"
#include "server/base/SystemSettings.h"
#include "tests/support/AccountSet.h"
#include "tests/support/Catalogue.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TempInstall.h"
#include "tests/support/TestServer.h"
#include "tests/support/client/ModalDriver.h"

namespace koval::seedmaker {
namespace {

using test::TestServer;

const char* const kQuestion =
    "系统再次提示您:请备份原有数据库,一旦执行此操作原有数据库将全部被清除,请慎重!!!\n"
    "您真的要执行此操作吗?";

// Databases of the test's own that a rebuild may make: a system database and account sets under
// a prefix nothing else on the test server uses. All are dropped when the test ends.
struct OwnDatabases {
  OwnDatabases() {
    static std::atomic<int> counter{0};
    const std::string stem = "seed" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    target = SeedTarget{stem + "_system", stem + "_set", 1};
  }
  ~OwnDatabases() {
    for (const std::string& name : Names()) TestServer::Get().DropDatabase(name);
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
    TestServer::Get().CreateDatabase(name, "template0");
    if (marker.empty()) return;
    db::Connection c;
    TestServer::Get().Open(c, name);
    c.Execute("create table " + marker + " (l_id int)");
  }
  static bool Exists(const std::string& name) {
    db::Connection c;
    TestServer::Get().Open(c);
    return !c.Execute("select 1 from pg_database where datname = $1", {name}).IsEOF();
  }
  static std::vector<std::string> Query(const std::string& database, const std::string& sql) {
    db::Connection c;
    TestServer::Get().Open(c, database);
    return test::Rows(c, sql);
  }

  SeedTarget target;
};

class SeedmakerDlgTest : public ::testing::Test {
 protected:
  std::filesystem::path SettingsFile() const {
    return server::SystemSettingsPath(install_.folder().string());
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const ui::Message& m : messages_.Messages()) texts.push_back(m.text);
    return texts;
  }
  // The dialog with the test server's login typed in, aimed at the test's own databases.
  std::unique_ptr<SeedmakerDlg> Dialog() {
    auto dialog = std::make_unique<SeedmakerDlg>();
    dialog->Model().Target = own_.target;
    dialog->UserEdit->setText(QString::fromStdString(server_.user));
    dialog->PasswordEdit->setText(QString::fromStdString(server_.password));
    dialog->CreationPasswordEdit->setText(QString::fromStdString(server_.password));
    dialog->show();
    return dialog;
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

  const TestServer& server_ = TestServer::Get();
  test::TempInstall install_{test::TempInstall::Options{.libraries = {"Sitecard"}}};
  ui::MessageRecorder messages_{ui::MessageResult::Yes};
  OwnDatabases own_;
};

TEST_F(SeedmakerDlgTest, TheFieldsStartFromTheInstallation) {
  SeedmakerDlg dialog;
  EXPECT_EQ(dialog.Model().InstallFolder(), install_.folder().string());
  // The server this installation already uses, kept out of sight.
  EXPECT_EQ(dialog.ServerEdit->text().toStdString(), server_.Address());
  EXPECT_TRUE(dialog.ServerEdit->isHidden());
  EXPECT_EQ(dialog.UserEdit->text(), "sa");
  EXPECT_EQ(dialog.PasswordEdit->text(), "");
  EXPECT_EQ(dialog.PasswordEdit->echoMode(), QLineEdit::Password);
  EXPECT_EQ(dialog.CreationPasswordEdit->echoMode(), QLineEdit::Password);
  EXPECT_EQ(dialog.FolderEdit->text().toStdString(), install_.folder().string() + "/Pelmarix/data");
  EXPECT_EQ(dialog.windowTitle(), "Koval运行平台建库工具");
  EXPECT_TRUE(Texts().empty());
}

TEST_F(SeedmakerDlgTest, WithoutSitecardTheFieldsStayEmpty) {
  test::TempInstall bare{test::TempInstall::Options{.libraries = {}}};
  SeedmakerDlg dialog;
  EXPECT_EQ(Texts(), std::vector<std::string>{"创建中间层失败 "});
  EXPECT_EQ(dialog.UserEdit->text(), "");
  EXPECT_EQ(dialog.FolderEdit->text(), "");
  // With no install folder there is no settings file to write.
  dialog.UserEdit->setText("sa");
  messages_.Clear();
  dialog.OnCancel();
  EXPECT_EQ(Texts(), std::vector<std::string>{"打开文件失败!"});
}

TEST_F(SeedmakerDlgTest, TheFolderPickerReplacesTheFolderUnlessCancelled) {
  auto dialog = Dialog();
  const std::filesystem::path chosen = install_.folder() / "chosen";
  std::filesystem::create_directories(chosen);
  test::WhenModal<QFileDialog>([&](QFileDialog& picker) {
    EXPECT_EQ(picker.windowTitle(), "数据库文件存放路径:");
    picker.selectFile(QString::fromStdString(chosen.string()));
    static_cast<QDialog&>(picker).accept();
  });
  QTest::mouseClick(dialog->BrowseButton, Qt::LeftButton);
  EXPECT_EQ(dialog->FolderEdit->text().toStdString(), chosen.string());
  test::WhenModal<QFileDialog>([](QFileDialog& picker) { picker.reject(); });
  QTest::mouseClick(dialog->BrowseButton, Qt::LeftButton);
  EXPECT_EQ(dialog->FolderEdit->text().toStdString(), chosen.string());
}

TEST_F(SeedmakerDlgTest, KeepingTheDataWritesOnlyTheSettingsFile) {
  auto dialog = Dialog();
  dialog->UserEdit->setText("koval2");
  dialog->PasswordEdit->setText("p w");
  ASSERT_EQ(chmod(SettingsFile().c_str(), 0644), 0);
  QTest::mouseClick(dialog->KeepButton, Qt::LeftButton);
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_TRUE(Texts().empty());
  EXPECT_EQ(test::FileBytes(SettingsFile()), "#Server\t\tSQLSERVER\r\n#Service\t" +
                                                 server_.Address() +
                                                 "\r\n#User\t\tkoval2\r\n#Password\tp w\r\n");
  struct stat st {};
  ASSERT_EQ(stat(SettingsFile().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_FALSE(OwnDatabases::Exists(own_.target.systemDatabase));
}

TEST_F(SeedmakerDlgTest, AnEmptyUserNameIsRefusedAndTheFileKept) {
  const std::string before = test::FileBytes(SettingsFile());
  auto dialog = Dialog();
  dialog->UserEdit->clear();
  QTest::mouseClick(dialog->KeepButton, Qt::LeftButton);
  // Escape is the same action.
  QTest::keyClick(dialog.get(), Qt::Key_Escape);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"用户名不能为空", "用户名不能为空"}));
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(test::FileBytes(SettingsFile()), before);
}

TEST_F(SeedmakerDlgTest, TheCreationPasswordMustRepeatTheLoginsPasswordExactly) {
  const std::string before = test::FileBytes(SettingsFile());
  auto dialog = Dialog();
  dialog->PasswordEdit->setText("Secret");
  for (const char* typed : {"secret", "", "mepdra", "Secret "}) {
    messages_.Clear();
    dialog->CreationPasswordEdit->setText(typed);
    dialog->OnOK();
    EXPECT_EQ(Texts(),
              std::vector<std::string>{
                  "您输入的建库密码不正确,不能建立数据库!请与系统管理员或软件供应商联系!"})
        << typed;
    EXPECT_FALSE(dialog->RebuildTimer.isActive());
  }
  // Answering no leaves everything as it was, too.
  messages_.Clear();
  messages_.SetAnswer(ui::MessageResult::No);
  dialog->CreationPasswordEdit->setText("Secret");
  dialog->OnOK();
  EXPECT_EQ(Texts(), std::vector<std::string>{kQuestion});
  EXPECT_FALSE(dialog->RebuildTimer.isActive());
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(test::FileBytes(SettingsFile()), before);
}

TEST_F(SeedmakerDlgTest, CreatingTheDataReplacesTheSystemDatabaseAndEveryAccountSet) {
  const SeedTarget& target = own_.target;
  OwnDatabases::Create(target.systemDatabase, "old_system_marker");
  OwnDatabases::Create(target.FirstAccountSetName(), "old_set_marker");
  OwnDatabases::Create(target.accountSetPrefix + "0002");
  OwnDatabases::Create(own_.Unrelated());
  WriteTemplateBackup();
  const std::filesystem::path files = install_.folder() / "datafiles";

  auto dialog = Dialog();
  dialog->FolderEdit->setText(QString::fromStdString(files.string()));
  QTest::mouseClick(dialog->CreateButton, Qt::LeftButton);
  ASSERT_TRUE(dialog->RebuildTimer.isActive());
  dialog->OnTimer();

  EXPECT_EQ(Texts(), (std::vector<std::string>{kQuestion, "创建数据库成功!"}));
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_FALSE(dialog->RebuildTimer.isActive());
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

TEST_F(SeedmakerDlgTest, AFailedRebuildLeavesTheOldDatabasesInPlace) {
  const SeedTarget& target = own_.target;
  OwnDatabases::Create(target.systemDatabase, "old_system_marker");
  OwnDatabases::Create(target.accountSetPrefix + "0002");
  // A backup the server cannot restore.
  std::filesystem::create_directories(booksetup::DataFolder(install_.folder().string()));
  std::ofstream(booksetup::TemplateBackupPath(install_.folder().string())) << "no backup";

  auto dialog = Dialog();
  dialog->OnOK();
  dialog->OnTimer();

  EXPECT_EQ(Texts(), (std::vector<std::string>{kQuestion, "创建数据库失败"}));
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(
      OwnDatabases::Query(target.systemDatabase,
                          "select count(*) from pg_tables where tablename = 'old_system_marker'"),
      std::vector<std::string>{"1"});
  EXPECT_TRUE(OwnDatabases::Exists(target.accountSetPrefix + "0002"));
  EXPECT_FALSE(OwnDatabases::Exists("koval_seed_" + target.systemDatabase));
  EXPECT_FALSE(OwnDatabases::Exists("koval_seed_" + target.FirstAccountSetName()));
}

TEST_F(SeedmakerDlgTest, AnUnwritableSettingsFileStopsTheRebuildWithTheDialogOpen) {
  std::filesystem::remove_all(SettingsFile().parent_path());
  std::ofstream(SettingsFile().parent_path()) << "a file where the folder should be";
  auto dialog = Dialog();
  dialog->OnOK();
  dialog->OnTimer();
  EXPECT_EQ(Texts(), (std::vector<std::string>{kQuestion, "打开文件失败!"}));
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_FALSE(OwnDatabases::Exists(own_.target.systemDatabase));
}

}  // namespace
}  // namespace koval::seedmaker
