/*
 * Tests the making of a new account set, from a template backup or as a copy of an existing set,
 * through the model behind the dialog. Tests fill an input, call OnOK and compare the answers, the
 * set's row in TZ_ZtInfo and the contents of the new database. A test that gets as far as creating
 * a set first reserves its number, so that it knows which row and which database to look at. The
 * last fixture checks that the right to create is required.
 */
#include "client/admin/CreateZtModel.h"

#include <filesystem>

#include "common/serverframe/ConnectData.h"
#include "common/serverframe/NetworkFault.h"
#include "server/admin/booksetup/AccountSetTemplate.h"
#include "server/admin/vaultkeep/DatabaseDump.h"
#include "tests/client/admin/AdminFixture.h"
#include "tests/support/AccountSet.h"
#include "tests/support/FinanceDatabases.h"
#include "tests/support/TestServer.h"

namespace koval::client {
namespace {

class CreateZtModelTest : public AdminTest {
 protected:
  CreateZtModelTest() {
    LogIn();
    model_.OnInitDialog();
  }

  // An input that passes every check when the server can be reached. Tests then alter the one
  // thing they are about.
  static NewAccountSetInput Input(const std::string& server) {
    const test::TestServer& s = test::TestServer::Get();
    NewAccountSetInput input;
    input.setName = "新建的账套";
    input.unitName = "新单位";
    input.server = server;
    input.user = s.user;
    input.password = s.password;
    input.start = {2026, 4, 1};
    return input;
  }

  // A copy of the test's set with its basic information.
  NewAccountSetInput CopyOfTheSet() const {
    NewAccountSetInput input = Input(test::TestServer::Get().Address());
    // Naming a source set makes this a copy; without one the set comes from the template backup.
    input.sourceSet = client_.accountSet().ztId();
    input.keepBasicInformation = 1;
    return input;
  }

  Lines NewSetRow(int32_t number) const {
    return SystemQuery(
        "SELECT l_ZtName, l_Extern, to_char(l_StartDate, 'YYYY-MM-DD'), l_cbtype, l_Property, "
        "l_IsUse, l_warn, l_DatabaseName, l_ServicePassword FROM TZ_ZtInfo WHERE l_ZtID = $1",
        {number});
  }

  // Opens a connection of its own, because the new set is a separate database from the one Query
  // reads.
  static Lines QueryOn(const std::string& database, const std::string& sql) {
    db::Connection c;
    test::TestServer::Get().Open(c, database);
    return Rows(c.Execute(sql));
  }

  // The finance side every new set gets.
  test::OwnFinanceDatabases finance_;
  CreateZtModel model_{app_};
};

TEST_F(CreateZtModelTest, EveryProblemIsReportedInOneMessageAndNothingIsMade) {
  // The list is taken before the attempts and compared after them, so a set made by mistake would
  // show.
  const Lines sets = SystemQuery("SELECT l_ZtID FROM TZ_ZtInfo ORDER BY l_ZtID");
  // An empty input breaks three rules at once, and each gives one line of the same message.
  EXPECT_FALSE(model_.OnOK({}));
  EXPECT_EQ(answers_.Texts(), Lines{"账套名称不能为空!\n单位名称不能为空!\n服务器名称不能为空!\n"});
  // A server that cannot be reached is one more problem of the same message.
  answers_.Clear();
  NewAccountSetInput input = Input("127.0.0.1,1");
  // The unit name stays filled in, so only the missing set name and the failed connection are
  // reported.
  input.setName.clear();
  EXPECT_FALSE(model_.OnOK(input));
  EXPECT_EQ(answers_.Texts(), Lines{"账套名称不能为空!\n与制定的数据库连接失败\n"});
  EXPECT_EQ(SystemQuery("SELECT l_ZtID FROM TZ_ZtInfo ORDER BY l_ZtID"), sets);
  EXPECT_TRUE(LogTexts().empty());
}

// A server the operator names and the program never reached has not gone away: its failure is
// told, and nothing waits for it to come back (which would tell the operator it "recovered").
TEST_F(CreateZtModelTest, AServerThatCannotBeReachedIsNoOutageOfTheProgramsOwn) {
  // Must exist before OnOK runs, since it is there to notice a fault raised during the call.
  const server::NetworkFaultSeen fault;
  EXPECT_FALSE(model_.OnOK(Input("127.0.0.1,1")));
  EXPECT_EQ(answers_.Texts(), Lines{"与制定的数据库连接失败\n"});
  EXPECT_FALSE(fault.Seen());
}

TEST_F(CreateZtModelTest, TheSetsInUseAreOfferedForCopying) {
  ASSERT_EQ(model_.Sources().size(), 1u);
  EXPECT_EQ(model_.Sources()[0].ztId, client_.accountSet().ztId());
  EXPECT_EQ(model_.SourceValue(true, 0), client_.accountSet().ztId());
  // With copying chosen but no line selected the value is -1, which differs from the 0 given when
  // copying is off.
  EXPECT_EQ(model_.SourceValue(true, -1), -1);
  EXPECT_EQ(model_.SourceValue(false, 0), 0);
}

TEST_F(CreateZtModelTest, ASetIsMadeFromTheTemplateBackupAndItsPasswordKeptNowhere) {
  const test::TestServer& s = test::TestServer::Get();
  // The backup is looked for below the client's data folder, so the test puts one there before
  // creating the set.
  const std::filesystem::path file = booksetup::TemplateBackupPath(client_.folder().string());
  std::filesystem::create_directories(file.parent_path());
  server::ConnectData helper;
  // The backup is a dump of the test template database, which is why the table counts can be
  // compared further down.
  vaultkeep::DumpDatabase(vaultkeep::ServerLoginFor(helper, s.Address(), s.user, s.password),
                          test::AccountSet::TemplateName(), file.string());
  ReservedSetNumber reserved;
  NextSetGets(reserved);
  NewAccountSetInput input = Input(s.Address());
  // Differs from the default 0 so that its way into l_cbtype can be seen: it is the fourth value
  // of the row.
  input.costing = 1;
  ASSERT_TRUE(model_.OnOK(input));
  EXPECT_EQ(answers_.Texts(), Lines{"创建新账套成功!"});
  // Without 复制基本信息 the set's log switch is off (-1); the server password is not kept.
  EXPECT_EQ(NewSetRow(reserved.number()),
            Lines{"新建的账套|新单位|2026-04-01|1|-1|0|0|" +
                  server::AccountSetDatabaseName(reserved.number()) + "|"});
  // Shows that the template's contents were restored, not merely that a database exists.
  EXPECT_EQ(QueryOn(reserved.Database(), "SELECT count(*) FROM ta_tablename"),
            Query("SELECT count(*) FROM ta_tablename"));
  EXPECT_EQ(LogTexts(), Lines{"执行建新账套操作"});
}

TEST_F(CreateZtModelTest, ACopyKeepsTheDefinitionsAndBasicDataButNoBills) {
  // A bill in the source, which must not reach the copy; the unit added next must.
  Exec("INSERT INTO ta_14 (l_billid, l_date) VALUES (1, '2026-01-05')");
  Exec("INSERT INTO ta_1 (l_1) VALUES ('件')");
  ReservedSetNumber reserved;
  NextSetGets(reserved);
  ASSERT_TRUE(model_.OnOK(CopyOfTheSet())) << ::testing::PrintToString(answers_.Texts());
  // The copy keeps basic information, so l_Property is 1 here and not -1. The costing was left at
  // 0.
  EXPECT_EQ(NewSetRow(reserved.number()),
            Lines{"新建的账套|新单位|2026-04-01|0|1|0|0|" +
                  server::AccountSetDatabaseName(reserved.number()) + "|"});
  EXPECT_EQ(QueryOn(reserved.Database(), "SELECT count(*) FROM ta_14"), Lines{"0"});
  EXPECT_EQ(QueryOn(reserved.Database(), "SELECT l_1 FROM ta_1 WHERE l_1 = '件'"), Lines{"件"});
}

// Other workstations work in the set being copied while it is copied.
TEST_F(CreateZtModelTest, ACopyIsMadeWhileOthersWorkInTheSource) {
  db::Connection other;
  client_.accountSet().Open(other);
  // The connection stays open during the copy. PostgreSQL refuses to use a database as a template
  // while others are connected to it, so the copy must not depend on being alone in the source.
  other.Execute("SELECT count(*) FROM ta_tablename");
  ReservedSetNumber reserved;
  NextSetGets(reserved);
  EXPECT_TRUE(model_.OnOK(CopyOfTheSet())) << ::testing::PrintToString(answers_.Texts());
  EXPECT_EQ(answers_.Texts().back(), "创建新账套成功!");
  EXPECT_EQ(QueryOn(reserved.Database(), "SELECT count(*) FROM ta_tablename"),
            Query("SELECT count(*) FROM ta_tablename"));
}

TEST_F(CreateZtModelTest, AFailedCreationIsSaidAndNotLogged) {
  // No template backup in the data folder.
  ReservedSetNumber reserved;
  NextSetGets(reserved);
  // The input itself is complete, so the missing backup is the only reason to fail.
  EXPECT_FALSE(model_.OnOK(Input(test::TestServer::Get().Address())));
  // One answer, the service's, naming what it missed.
  ASSERT_EQ(answers_.Texts().size(), 1u) << ::testing::PrintToString(answers_.Texts());
  // Looking from position 0 only makes this a test for the beginning of the text; what follows the
  // prefix may vary.
  EXPECT_EQ(answers_.Texts()[0].rfind("备份文件不存在或不能读取: ", 0), 0u) << answers_.Texts()[0];
  // The failed attempt must not leave the reserved number registered as a set.
  EXPECT_TRUE(NewSetRow(reserved.number()).empty());
  EXPECT_TRUE(LogTexts().empty());
}

class CreateZtRightTest : public AdminTest {};

TEST_F(CreateZtRightTest, AnOperatorWithoutTheRightIsRefusedBeforeAnythingRuns) {
  Exec("DELETE FROM TA_SmallPurview");
  Exec("INSERT INTO TA_SmallPurview VALUES (5000, 1, '新建帐套', 10000)");
  // The operator holds the function 10000 but not its fine right 5000.
  LogIn(client_.AddOperator("王五", "", ",10000,"));
  CreateZtModel model{app_};
  model.OnInitDialog();
  EXPECT_EQ(model.CreateRight, 5000);
  // An empty input would give three other messages. Hearing only about the right shows that it is
  // checked first.
  EXPECT_FALSE(model.OnOK({}));
  EXPECT_EQ(answers_.Texts(), Lines{"您没有操作此功能的权限!"});
}

TEST_F(CreateZtRightTest, AWorkstationWithoutALoginMakesNoSet) {
  ReservedSetNumber reserved;
  NextSetGets(reserved);
  ASSERT_FALSE(theApp.HasSession());
  CreateZtModel model{app_};
  model.OnInitDialog();
  // Drops anything said during initialisation, so that only the answer of OnOK is compared.
  answers_.Clear();
  // Everything is filled in, so the refusal can only come from the missing login and not from an
  // empty field.
  NewAccountSetInput input;
  input.setName = "无人登录";
  input.unitName = "新单位";
  input.server = test::TestServer::Get().Address();
  input.user = test::TestServer::Get().user;
  input.password = test::TestServer::Get().password;
  input.start = {2026, 4, 1};
  EXPECT_FALSE(model.OnOK(input));
  EXPECT_EQ(answers_.Texts(), Lines{"您没有操作此功能的权限!"});
  // Counts by the reserved number, the one a set made here would have received.
  EXPECT_EQ(SystemQuery("SELECT count(*) FROM TZ_ZtInfo WHERE l_ZtID = $1", {reserved.number()}),
            Lines{"0"});
}

}  // namespace
}  // namespace koval::client
