/*
 * Drives the dialog that makes a new account set, either from the template backup or as a copy of
 * a set in use, and the checks that stop it. NextSetGets ties the coming set to a reserved number
 * before the dialog runs, so the tests know which directory row and which database to look at.
 * Success is judged by that row, by the contents of the new database, by the message and by the
 * log. The last test uses a fixture of its own, because it has to change rights before logging in.
 */
#include "client/admin/CCreateZTDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QRadioButton>
#include <filesystem>

#include "client/shell/CMyedit.h"
#include "client/shell/CXPButton.h"
#include "server/admin/booksetup/AccountSetTemplate.h"
#include "server/admin/vaultkeep/DatabaseDump.h"
#include "server/base/ConnectData.h"
#include "tests/client/admin/AdminFixture.h"
#include "tests/support/AccountSet.h"
#include "tests/support/TestServer.h"

namespace koval::client {
namespace {

class CCreateZTDlgTest : public AdminTest {
 protected:
  CCreateZTDlgTest() { LogIn(); }

  // The template backup as the installation carries it: a dump of the delivered account set.
  void WriteTemplateBackup() const {
    const test::TestServer& s = test::TestServer::Get();
    const std::filesystem::path file = booksetup::TemplateBackupPath(client_.folder().string());
    // The dump is written to a file inside this folder, so the folder has to exist first.
    std::filesystem::create_directories(file.parent_path());
    server::ConnectData helper;
    vaultkeep::DumpDatabase(vaultkeep::ServerLoginFor(helper, s.Address(), s.user, s.password),
                            test::AccountSet::TemplateName(), file.string());
  }

  // Fills in everything a valid set needs. The server is left to the caller, so that a test can
  // name one that cannot be reached; the start date comes back as 2026-04-01 in NewSetRow.
  static void Fill(CCreateZTDlg& dlg, const std::string& server) {
    const test::TestServer& s = test::TestServer::Get();
    dlg.SetNameEdit->setText("新建的账套");
    dlg.UnitNameEdit->setText("新单位");
    dlg.ServerEdit->setText(QString::fromStdString(server));
    dlg.UserEdit->setText(QString::fromStdString(s.user));
    dlg.PasswordEdit->setText(QString::fromStdString(s.password));
    dlg.StartDateEdit->setDate(QDate(2026, 4, 1));
  }

  // The fields come as name, unit, start date, l_cbtype, l_Property, l_IsUse, l_warn and database.
  // The result is empty when no set was registered under the number, which the failure test relies
  // on.
  Lines NewSetRow(int32_t number) const {
    return SystemQuery(
        "SELECT l_ZtName, l_Extern, to_char(l_StartDate, 'YYYY-MM-DD'), l_cbtype, l_Property, "
        "l_IsUse, l_warn, l_DatabaseName FROM TZ_ZtInfo WHERE l_ZtID = $1",
        {number});
  }

  // The new set is not the one the client is logged in to, so its tables are read over a separate
  // connection.
  static Lines QueryOn(const std::string& database, const std::string& sql) {
    db::Connection c;
    test::TestServer::Get().Open(c, database);
    return Rows(c.Execute(sql));
  }
};

TEST_F(CCreateZTDlgTest, EveryEmptyFieldIsReportedInOneMessageAndNothingIsMade) {
  CCreateZTDlg dlg;
  // The ids are kept from before the attempts, so that comparing them afterwards shows that
  // neither refused attempt added a set.
  const Lines sets = SystemQuery("SELECT l_ZtID FROM TZ_ZtInfo ORDER BY l_ZtID");
  dlg.CreateButton->click();
  EXPECT_EQ(answers_.Texts(), Lines{"账套名称不能为空!\n单位名称不能为空!\n服务器名称不能为空!\n"});
  // A server that cannot be reached is one more problem of the same message.
  answers_.Clear();
  Fill(dlg, "127.0.0.1,1");
  // Clearing the name after Fill leaves exactly two faults, the name and the connection. Both
  // appear in one text, so the checks do not stop at the first.
  dlg.SetNameEdit->clear();
  dlg.OnOK();
  EXPECT_EQ(answers_.Texts(), Lines{"账套名称不能为空!\n与制定的数据库连接失败\n"});
  EXPECT_EQ(SystemQuery("SELECT l_ZtID FROM TZ_ZtInfo ORDER BY l_ZtID"), sets);
  EXPECT_TRUE(LogTexts().empty());
  // The server's name takes at most 21 characters.
  dlg.ServerEdit->setText(QString(30, 'x'));
  EXPECT_EQ(dlg.ServerEdit->text().size(), 21);
}

TEST_F(CCreateZTDlgTest, ASetIsMadeFromTheTemplateBackup) {
  WriteTemplateBackup();
  ReservedSetNumber reserved;
  NextSetGets(reserved);
  CCreateZTDlg dlg;
  Fill(dlg, test::TestServer::Get().Address());
  // This choice is stored as l_cbtype 1; the copy test below leaves it alone and gets 0.
  dlg.PerWarehouse->setChecked(true);
  // The copy box starts ticked, so this click clears it. Without a copy there is no source to
  // choose: the two dependent controls are locked and sourceSet becomes 0, which leads to the
  // template backup.
  dlg.CopyCheck->click();
  EXPECT_FALSE(dlg.SourceBox->isEnabled());
  EXPECT_FALSE(dlg.KeepBasicCheck->isEnabled());
  EXPECT_EQ(dlg.Input().sourceSet, 0);
  dlg.CreateButton->click();
  EXPECT_EQ(answers_.Texts(), Lines{"创建新账套成功!"});
  // Without 复制基本信息 the set's log switch is off (-1).
  EXPECT_EQ(NewSetRow(reserved.number()), Lines{"新建的账套|新单位|2026-04-01|1|-1|0|0|" +
                                                server::AccountSetDatabaseName(reserved.number())});
  // The table definitions must have arrived from the backup, so the new database has as many of
  // them as the set logged in to.
  EXPECT_EQ(QueryOn(reserved.Database(), "SELECT count(*) FROM ta_tablename"),
            Query("SELECT count(*) FROM ta_tablename"));
  EXPECT_EQ(LogTexts(), Lines{"执行建新账套操作"});
}

TEST_F(CCreateZTDlgTest, ACopyKeepsTheDefinitionsAndBasicDataButNoBills) {
  // One bill head and one unit in the source set: the copy must drop the first and keep the
  // second.
  Exec("INSERT INTO ta_14 (l_billid, l_date) VALUES (1, '2026-01-05')");
  Exec("INSERT INTO ta_1 (l_1) VALUES ('件')");
  ReservedSetNumber reserved;
  NextSetGets(reserved);
  CCreateZTDlg dlg;
  // The sets in use are offered, the test's own first.
  ASSERT_EQ(dlg.SourceBox->count(), 1);
  EXPECT_EQ(dlg.SourceBox->currentData().toInt(), client_.accountSet().ztId());
  Fill(dlg, test::TestServer::Get().Address());
  // Keeping the basic data carries the unit '件' over and also gives the new set l_Property 1,
  // where the set made from the template got -1.
  dlg.KeepBasicCheck->setChecked(true);
  dlg.OnOK();
  EXPECT_EQ(answers_.Texts(), Lines{"创建新账套成功!"});
  EXPECT_EQ(NewSetRow(reserved.number()), Lines{"新建的账套|新单位|2026-04-01|0|1|0|0|" +
                                                server::AccountSetDatabaseName(reserved.number())});
  EXPECT_EQ(QueryOn(reserved.Database(), "SELECT count(*) FROM ta_14"), Lines{"0"});
  EXPECT_EQ(QueryOn(reserved.Database(), "SELECT l_1 FROM ta_1 WHERE l_1 = '件'"), Lines{"件"});
}

TEST_F(CCreateZTDlgTest, AFailedCreationIsSaidAndStillLogged) {
  // No template backup in the data folder.
  ReservedSetNumber reserved;
  NextSetGets(reserved);
  CCreateZTDlg dlg;
  Fill(dlg, test::TestServer::Get().Address());
  // With copying switched off the template is needed, and since WriteTemplateBackup was not called
  // the creation fails after the input has passed its checks.
  dlg.CopyCheck->click();
  dlg.OnOK();
  EXPECT_EQ(answers_.Texts().back(), "创建新账套失败!");
  // A failed creation leaves no directory row behind, although the attempt itself is logged.
  EXPECT_TRUE(NewSetRow(reserved.number()).empty());
  EXPECT_EQ(LogTexts(), Lines{"执行建新账套操作"});
}

// Unlike the fixture above, this one does not log in, because the test must set up the rights and
// the operator first.
class CCreateZTDlgRightTest : public AdminTest {};

TEST_F(CCreateZTDlgRightTest, AnOperatorWithoutTheRightIsRefusedBeforeAnythingRuns) {
  Exec("DELETE FROM TA_SmallPurview");
  Exec("INSERT INTO TA_SmallPurview VALUES (5000, 1, '新建帐套', 10000)");
  // The operator holds 10000 but not 5000, the first value of the row just inserted and the one
  // the dialog reports as CreateRight.
  LogIn(client_.AddOperator("王五", "", ",10000,"));
  CCreateZTDlg dlg;
  EXPECT_EQ(dlg.CreateRight, 5000);
  // All fields are still empty, yet the only message is about the right, so the right is checked
  // before the input.
  dlg.OnOK();
  EXPECT_EQ(answers_.Texts(), Lines{"您没有操作此功能的权限!"});
}

}  // namespace
}  // namespace koval::client
