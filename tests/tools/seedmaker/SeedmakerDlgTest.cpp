#include "tools/seedmaker/SeedmakerDlg.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <fstream>
#include <functional>

#include "standins/financedb/FinanceDatabase.h"
#include "standins/oldfin/AccessFile.h"
#include "standins/oldfin/OldFinProgram.h"
#include "tests/support/TempFolder.h"
#include "tests/support/client/ModalDriver.h"
#include "tests/support/client/Screens.h"
#include "tests/support/qt/UserInput.h"
#include "tests/tools/seedmaker/SeedmakerFixture.h"

namespace koval::seedmaker {
namespace {

class SeedmakerDlgTest : public SeedmakerFixture {
 protected:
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
};

TEST_F(SeedmakerDlgTest, TheFieldsShowWhatTheModelStartsWith) {
  SeedmakerDlg dialog;
  dialog.show();
  EXPECT_EQ(dialog.ServerEdit->text().toStdString(), dialog.Model().Server);
  EXPECT_TRUE(dialog.ServerEdit->isHidden());
  EXPECT_EQ(dialog.UserEdit->text().toStdString(), server_.user);
  EXPECT_EQ(dialog.PasswordEdit->text(), "");
  EXPECT_EQ(dialog.PasswordEdit->placeholderText(), "不输入则保留原密码");
  EXPECT_EQ(dialog.PasswordEdit->echoMode(), QLineEdit::Password);
  EXPECT_EQ(dialog.CreationPasswordEdit->echoMode(), QLineEdit::Password);
  EXPECT_EQ(dialog.FolderEdit->text().toStdString(), dialog.Model().Folder);
  EXPECT_EQ(dialog.windowTitle(), "Koval运行平台建库工具");
  EXPECT_TRUE(dialog.CreateButton->isDefault());
  EXPECT_TRUE(Texts().empty());
  test::GrabScreen(dialog, "SeedmakerDlg");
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

TEST_F(SeedmakerDlgTest, KeepingTheDataTakesTheFields) {
  const std::string before = test::FileBytes(SettingsFile());
  auto dialog = Dialog();
  dialog->UserEdit->clear();
  QTest::mouseClick(dialog->KeepButton, Qt::LeftButton);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"用户名不能为空"}));
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(test::FileBytes(SettingsFile()), before);

  QTest::keyClicks(dialog->UserEdit, "koval2");
  QTest::keyClick(dialog->PasswordEdit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(dialog->PasswordEdit, "typed");
  QTest::mouseClick(dialog->KeepButton, Qt::LeftButton);
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
  EXPECT_FALSE(dialog->isVisible());
  const std::optional<server::SystemSettings> written =
      server::ReadSystemSettings(install_.folder().string());
  ASSERT_TRUE(written);
  EXPECT_EQ(written->user, "koval2");
  EXPECT_EQ(written->password, "typed");
}

// The form starts from the installation's settings file: 保留数据 pressed without a change writes
// the login the file held; a new user or password typed replaces only that, and an untouched
// password field keeps the password the file held.
TEST_F(SeedmakerDlgTest, KeepingTheDataStartsFromTheInstallationsLogin) {
  const std::string before = test::FileBytes(SettingsFile());
  ASSERT_FALSE(before.empty());
  struct Case {
    const char* typedUser;       // null: the field as the form shows it
    const char* typedPassword;   // null: nothing typed
    std::string user, password;  // SysSet.DAT afterwards
  };
  const Case cases[] = {
      {nullptr, nullptr, server_.user, server_.password},
      {"koval2", nullptr, "koval2", server_.password},
      {nullptr, "typed", server_.user, "typed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typedUser ? c.typedUser : "-") + "/" +
                 (c.typedPassword ? c.typedPassword : "-"));
    ASSERT_TRUE(server::WriteSystemSettings(
        install_.folder().string(),
        server::SystemSettings{"SQLSERVER", server_.Address(), server_.user, server_.password}));
    SeedmakerDlg dialog;
    dialog.Model().Target = own_.target;
    test::ShowOnDesktop(dialog);
    EXPECT_EQ(dialog.UserEdit->text().toStdString(), server_.user);
    EXPECT_EQ(dialog.PasswordEdit->text(), "");
    test::GrabScreen(dialog, "SeedmakerDlg_installation");
    if (c.typedUser) test::ReplaceText(*dialog.UserEdit, QString::fromUtf8(c.typedUser));
    if (c.typedPassword) {
      test::Click(dialog.PasswordEdit);
      test::Type(QString::fromUtf8(c.typedPassword));
    }
    test::Click(test::Button(dialog, "保留数据(&R)"));
    EXPECT_FALSE(dialog.isVisible());
    const std::optional<server::SystemSettings> written =
        server::ReadSystemSettings(install_.folder().string());
    ASSERT_TRUE(written);
    EXPECT_EQ(written->service, server_.Address());
    EXPECT_EQ(written->user, c.user);
    EXPECT_EQ(written->password, c.password);
    if (!c.typedUser && !c.typedPassword) EXPECT_EQ(test::FileBytes(SettingsFile()), before);
  }
  EXPECT_TRUE(Texts().empty());
}

// Escape and the window's close box leave the installation as it was: no settings file is
// written with the login the fields happen to hold.
TEST_F(SeedmakerDlgTest, ClosingTheWindowWritesNothing) {
  const std::string before = test::FileBytes(SettingsFile());
  ASSERT_FALSE(before.empty());
  const std::function<void(SeedmakerDlg&)> closings[] = {
      [](SeedmakerDlg& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); },
      // The window system's close request, as the close box sends it.
      [](SeedmakerDlg& dialog) {
        QCloseEvent close;
        QCoreApplication::sendEvent(dialog.windowHandle(), &close);
      },
  };
  for (const auto& closeWindow : closings) {
    auto dialog = std::make_unique<SeedmakerDlg>();
    dialog->Model().Target = own_.target;
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    // The fields as the tool fills them: the installation's user, no password shown.
    EXPECT_EQ(dialog->UserEdit->text().toStdString(), server_.user);
    closeWindow(*dialog);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(test::FileBytes(SettingsFile()), before);
    EXPECT_TRUE(Texts().empty());
    EXPECT_FALSE(dialog->RebuildTimer.isActive());
  }
}

// The creation password is no secret of the tool's: the dialog says it is the database
// password typed again, and that is what it takes.
TEST_F(SeedmakerDlgTest, TheCreationPasswordIsSaidToBeTheDatabasePasswordTypedAgain) {
  auto dialog = Dialog();
  EXPECT_TRUE(dialog->CreationPasswordHint->isVisible());
  EXPECT_NE(dialog->CreationPasswordHint->text().indexOf("SQL Server 密码"), -1);
  EXPECT_NE(dialog->CreationPasswordHint->text().indexOf("再输入"), -1);
  EXPECT_EQ(dialog->CreationPasswordEdit->toolTip(), dialog->CreationPasswordHint->text());
  test::GrabScreen(*dialog, "SeedmakerDlg_creationPassword");
}

// Lets the armed timer fire and its tick run to the end (the tick stops the timer first and runs
// the rebuild before it returns to the event loop); false when it did not within the deadline.
bool TickRan(SeedmakerDlg& dialog) {
  return QTest::qWaitFor([&] { return !dialog.RebuildTimer.isActive(); }, 120000);
}

TEST_F(SeedmakerDlgTest, CreatingTheDataArmsTheTimerWhoseTickRunsTheRebuildOnce) {
  auto dialog = Dialog();
  dialog->CreationPasswordEdit->setText("wrong");
  QTest::mouseClick(dialog->CreateButton, Qt::LeftButton);
  EXPECT_FALSE(dialog->RebuildTimer.isActive());

  // A settings file that cannot be written: the dialog stays open.
  std::filesystem::remove_all(SettingsFile().parent_path());
  std::ofstream(SettingsFile().parent_path()) << "a file where the folder should be";
  messages_.Clear();
  dialog->CreationPasswordEdit->setText(QString::fromStdString(server_.password));
  QTest::mouseClick(dialog->CreateButton, Qt::LeftButton);
  ASSERT_TRUE(dialog->RebuildTimer.isActive());
  EXPECT_EQ(dialog->RebuildTimer.interval(), 1);
  ASSERT_TRUE(TickRan(*dialog));
  EXPECT_EQ(Texts(), (std::vector<std::string>{kQuestion, "打开文件失败!"}));
  EXPECT_TRUE(dialog->isVisible());

  // Made: the dialog closes accepted.
  std::filesystem::remove(SettingsFile().parent_path());
  WriteTemplateBackup();
  messages_.Clear();
  QTest::mouseClick(dialog->CreateButton, Qt::LeftButton);
  ASSERT_TRUE(TickRan(*dialog));
  EXPECT_EQ(Texts(), (std::vector<std::string>{kQuestion, "创建数据库成功!"}));
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_TRUE(OwnDatabases::Exists(own_.target.systemDatabase));
}

}  // namespace
}  // namespace koval::seedmaker

namespace koval::seedmaker {
namespace {

// An install that had data: its directory lists an account set with a finance side; the finance
// directory keeps the side of another, deleted since; the older finance program holds a ledger
// with a voucher of set 1, which the rebuild's new set 1 would take for its own.
TEST_F(SeedmakerDlgTest, CreatingTheDataLeavesNothingOfTheOldSetsForTheNewOnesToFind) {
  const db::ServerLogin login{server_.ConnectionString(), server_.user, server_.password};
  const int32_t base = 3000000 + (static_cast<int32_t>(getpid()) % 90000) * 10;
  const int32_t listed = base + 1, deleted = base + 2, elsewhere = base + 3;
  constexpr int kYear = 2025;
  OwnDatabases::Create(own_.target.systemDatabase);
  {
    db::Connection system;
    server_.Open(system, own_.target.systemDatabase);
    system.Execute("create table TZ_ZtInfo (l_ZtID int)");
    system.Execute("insert into TZ_ZtInfo values ($1)", {listed});
  }
  financedb::CreateFinanceDirectory(login);
  for (int32_t id : {listed, deleted, elsewhere})
    financedb::CreateFinanceDatabase(login, id, kYear);
  {
    db::Connection directory;
    server_.Open(directory, finance_.directory());
    directory.Execute(
        "insert into TA_FinanceZt (l_Number, l_Name) values ($1, '总店'), ($2, '分店')",
        {listed, deleted});
  }
  const std::filesystem::path program = install_.folder() / "oldfinance";
  oldfin::Install(install_.folder(), program, {"1", "总店"}, kYear);
  {
    oldfin::AccessFile ledger =
        oldfin::AccessFile::Open(oldfin::LedgerPath(program, "1", kYear), /*forWriting=*/true);
    ledger.Insert("l_pz3", {{"warrantNumber", "1001"}, {"brief", "结转库存成本"}});
    ledger.Commit();
  }
  WriteTemplateBackup();

  auto dialog = Dialog();
  messages_.Clear();
  test::Click(dialog->CreateButton);
  ASSERT_TRUE(TickRan(*dialog));
  const std::vector<std::string> texts = Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], kQuestion);
  const std::string said = "创建数据库成功!\n旧版财务软件原有的账套列表和账簿已改名保留为:\n" +
                           (program / "system" / "zt.mdb").string() + ".replaced-";
  EXPECT_EQ(texts[1].substr(0, said.size()), said) << texts[1];
  EXPECT_EQ(dialog->result(), QDialog::Accepted);

  // The finance side of every old set is gone; a database of no set of this install stays.
  EXPECT_FALSE(test::OwnFinanceDatabases::Exists(financedb::FinanceDatabaseName(listed, kYear)));
  EXPECT_FALSE(test::OwnFinanceDatabases::Exists(financedb::FinanceDatabaseName(deleted, kYear)));
  EXPECT_TRUE(test::OwnFinanceDatabases::Exists(financedb::FinanceDatabaseName(elsewhere, kYear)));
  server_.DropDatabase(financedb::FinanceDatabaseName(elsewhere, kYear));
  EXPECT_EQ(finance_.Directory("select count(*) from TA_FinanceZt"), std::vector<std::string>{"0"});
  // The older program lists no set, and the new set 1 gets a ledger of its own; the old one, its
  // voucher in it, is kept under the name it was set aside with.
  EXPECT_TRUE(oldfin::AccountSets(program).empty());
  EXPECT_TRUE(oldfin::Install(install_.folder(), program, {"1", "新总店"}, kYear).ledger);
  const oldfin::AccessFile fresh =
      oldfin::AccessFile::Open(oldfin::LedgerPath(program, "1", kYear), /*forWriting=*/false);
  EXPECT_TRUE(fresh.Rows("l_pz3").empty());
  const std::string aside = texts[1].substr(texts[1].rfind('\n') + 1);
  EXPECT_EQ(aside.substr(0, (program / "Data").string().size() + 10),
            (program / "Data").string() + ".replaced-");
  const oldfin::AccessFile old = oldfin::AccessFile::Open(
      std::filesystem::path(aside) / "zt1" / "2025" / "ly.mdb", /*forWriting=*/false);
  EXPECT_EQ(old.Rows("l_pz3").size(), 1u);
}

}  // namespace
}  // namespace koval::seedmaker
