/*
 * Runs whole logins through EnterModel against a test server and checks each by three things: the
 * result of OnLogin, the messages told and the session row left in l_CurrUser. FillAccountSets
 * loads the account sets and operators, the choice fills the model's block, and OnLogin then
 * checks versions, password and dates around writing the row. Choose returns a model with that
 * choice already made, and Input supplies the typed password and the login year. Messages pile up
 * in messages_ across logins, so a test clears them before comparing the texts of a later one.
 */
#include "client/shell/EnterModel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include "addins/sitecard/IClientGloble.h"
#include "common/serverframe/PasswordHash.h"
#include "platform/com/CreateObject.h"
#include "platform/ipc/NamedMutex.h"
#include "platform/registry/Registry.h"
#include "tests/client/shell/LoginFixture.h"
#include "tests/support/AccountSet.h"
#include "tests/support/TestServer.h"
#include "tests/support/Workstation.h"

namespace koval::client {
namespace {

using LoginResult = EnterModel::LoginResult;

using EnterModelTest = LoginTest;
using Lines = std::vector<std::string>;

TEST_F(EnterModelTest, TheListsOfferTheSetsInUseAndTheirOperatorsAfterTheSuperUser) {
  EnterModel model(theApp.WorkstationRow, theApp.EnterMapping);
  // With 0 only the sets in use are listed, so the hidden default set is missing until the list is
  // filled again with 1.
  model.FillAccountSets(0);
  ASSERT_EQ(model.AccountSets().size(), 1u);
  // This refers into the model's own list, so it must be read before FillAccountSets runs again
  // and rebuilds that list.
  const AccountSetItem& set = model.AccountSets()[0];
  EXPECT_EQ(set.ZtName, test::ClientInstall::kZtName);
  EXPECT_EQ(set.ZtID, client_.accountSet().ztId());
  EXPECT_EQ(set.ZtNumber, test::ClientInstall::kZtNumber);
  EXPECT_EQ(set.StartDate, std::to_string(ThisYear()) + "-01-01");
  EXPECT_EQ(set.Property, 1);
  EXPECT_EQ(set.ServicePassword, "");
  EXPECT_EQ(model.SelectedSet(), 0);
  ASSERT_EQ(model.Users().size(), 2u);
  // The super user comes first with id 0, which puts the operators from index 1 on.
  EXPECT_EQ(model.Users()[0].name, "超级用户");
  EXPECT_EQ(model.Users()[0].id, 0);
  EXPECT_EQ(model.Users()[1].name, "王五");
  EXPECT_EQ(model.Users()[1].id, clerk_);
  EXPECT_EQ(model.SelectedUser(), 0);

  // "全部弹出" lists the hidden sets too.
  model.FillAccountSets(1);
  ASSERT_EQ(model.AccountSets().size(), 2u);
  // The hidden set comes first here, so an index taken from the shorter list no longer names the
  // same set.
  EXPECT_EQ(model.AccountSets()[0].ZtName, "默认账套");
}

TEST_F(EnterModelTest, TheSuperUsersLoginWritesTheSessionRowAndPublishesIt) {
  auto model = Choose("超级用户");
  ASSERT_EQ(model->OnLogin(Input("")), LoginResult::Accepted) << ::testing::PrintToString(Texts());
  EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());

  // The fields are read by position below, so a column added in the middle of this list shifts
  // every check after it.
  db::Recordset row = client_.QuerySystem(
      "SELECT l_ZtID, l_ZtName, l_UserID, l_UserName, l_Right, l_ManagerID, l_ManagerName, "
      "l_ComputerName, l_Property, l_ServerPassword, to_char(l_LoginTime, 'YYYY-MM-DD'), "
      "to_char(l_StartDate, 'YYYY-MM-DD'), l_Bwb, l_Extern, l_Server "
      "FROM l_CurrUser WHERE l_ComputerName = $1",
      {client_.computerName()});
  ASSERT_FALSE(row.IsEOF());
  EXPECT_EQ(row.Fields(0).AsInt(), client_.accountSet().ztId());
  EXPECT_EQ(row.Fields(1).AsText(), test::ClientInstall::kZtName);
  EXPECT_EQ(row.Fields(2).AsInt(), 0);
  EXPECT_EQ(row.Fields(3).AsText(), "超级用户");
  // Each right is followed by a comma, the last one included.
  EXPECT_EQ(row.Fields(4).AsText(), "10000,10001,10002,10003,10004,10005,");
  EXPECT_EQ(row.Fields(5).AsInt(), 0);
  EXPECT_EQ(row.Fields(6).AsText(), "系统管理员");
  EXPECT_EQ(row.Fields(7).AsText(), client_.computerName());
  EXPECT_EQ(row.Fields(8).AsInt(), 1);
  EXPECT_EQ(row.Fields(9).AsText(), "");
  // The day is fixed whenever the test runs: the login time comes from the date given at login,
  // not from the clock.
  EXPECT_EQ(row.Fields(10).AsText(), std::to_string(ThisYear()) + "-03-15");
  EXPECT_EQ(row.Fields(11).AsText(), std::to_string(ThisYear()) + "-01-01");
  EXPECT_EQ(row.Fields(12).AsText(), "人民币");
  EXPECT_EQ(row.Fields(13).AsText(), "测试公司");
  EXPECT_EQ(row.Fields(14).AsText(), test::TestServer::Get().Address());
  row.MoveNext();
  EXPECT_TRUE(row.IsEOF()) << "one session row per computer";

  // The other programs of the workstation learn of the login through Sitecard.
  auto card = com::CreateInstance<IClientGloble>("Sitecard.ClientGloble");
  ASSERT_TRUE(card);
  EXPECT_EQ(card->GetHostID(), Variant::Int(1));
  // The computer's last login is remembered for the next start.
  db::Recordset last =
      client_.QuerySystem("SELECT l_ZtName, l_UserName FROM l_LoginInfo WHERE l_Computer = $1",
                          {client_.computerName()});
  ASSERT_FALSE(last.IsEOF());
  EXPECT_EQ(last.Fields(0).AsText(), test::ClientInstall::kZtName);
  EXPECT_EQ(last.Fields(1).AsText(), "超级用户");
}

TEST_F(EnterModelTest, TheOperatorsPasswordIsCheckedByTheOperatorService) {
  // The accepted case has to stay last. Every refusal is checked to leave no session row, and a
  // login that succeeded earlier in the loop would already have left one.
  struct Case {
    std::string typed;
    LoginResult result;
  } cases[] = {
      {"Secret", LoginResult::WrongPassword},  // letter case counts
      {"", LoginResult::WrongPassword},
      {"secre", LoginResult::WrongPassword},
      {"secret  ", LoginResult::Accepted},  // trailing blanks do not
  };
  for (const Case& c : cases) {
    messages_.Clear();
    auto model = Choose("王五");
    // The choice alone puts the operator's id into the block, before any password is checked.
    ASSERT_EQ(model->Block().userId, clerk_);
    EXPECT_EQ(model->OnLogin(Input(c.typed)), c.result) << c.typed;
    if (c.result == LoginResult::WrongPassword) {
      EXPECT_EQ(Texts(), Lines{"密码错误"}) << c.typed;
      EXPECT_EQ(client_.SessionRows(), 0) << c.typed;
    }
  }
  EXPECT_EQ(client_.SessionRows(), 1);
  db::Recordset row =
      client_.QuerySystem("SELECT l_UserID, l_Right FROM l_CurrUser WHERE l_ComputerName = $1",
                          {client_.computerName()});
  EXPECT_EQ(row.Fields(0).AsInt(), clerk_);
  EXPECT_EQ(row.Fields(1).AsText(), kClerkRights);
}

// A password kept from before its length was limited opens the operator service's check but not
// the login's row, whose block holds 49 bytes of it: the refusal is told once, in its own words.
TEST_F(EnterModelTest, ALoginRefusedAfterThePasswordCheckPassedIsToldOnce) {
  const std::string longer(60, 'x');
  // The hash goes straight into the table, because the operator service checks the typed password
  // against a hash.
  client_.QueryAccountSet("UPDATE TA_EnterEmployee SET l_Password = $1 WHERE l_ID = $2 RETURNING l_ID",
                          {server::HashPassword(longer), clerk_});
  auto model = Choose("王五");
  // The result is Refused, not WrongPassword: all 60 characters pass the service's check, but the
  // 49 bytes that fit the block no longer match.
  EXPECT_EQ(model->OnLogin(Input(longer)), LoginResult::Refused);
  EXPECT_EQ(Texts(), Lines{"密码错误"});
  EXPECT_EQ(client_.SessionRows(), 0);
}

TEST_F(EnterModelTest, AnOperatorWithoutAPasswordLogsInWithAnyTyped) {
  // An empty stored password means that nothing is compared, so even a wrong guess is accepted.
  client_.AddOperator("赵六", "");
  EXPECT_EQ(Choose("赵六")->OnLogin(Input("whatever")), LoginResult::Accepted);
  EXPECT_EQ(client_.SessionRows(), 1);
}

TEST_F(EnterModelTest, WithoutTheInstalledDataVersionNobodyLogsIn) {
  // Choosing the user still works without this value; it is OnLogin that reads it and stops.
  registry::DeleteValue(registry::kProductKey, "Ver");
  EXPECT_EQ(Choose("超级用户")->OnLogin(Input("")), LoginResult::Refused);
  EXPECT_EQ(Texts(), Lines{"读取注册表信息失败!程序不能登录，请与软件供应商联系!"});
  EXPECT_EQ(client_.SessionRows(), 0);
}

TEST_F(EnterModelTest, ALoginWhoseServerCallsFailIsRefusedAndLeavesNoSession) {
  // The choice is made while the server still answers, since the lists are loaded from it.
  auto model = Choose("王五");
  {
    // The outage lasts until the end of this block. The session count after it needs the server
    // back.
    test::ClientInstall::ServerOutage outage(client_);
    messages_.Clear();
    EXPECT_EQ(model->OnLogin(Input("secret")), LoginResult::Refused);
    // The data version could not be compared: told, and nothing goes further.
    ASSERT_FALSE(Texts().empty());
    // Only the last text is compared, as other failed calls may have been told before it.
    EXPECT_EQ(Texts().back(), "更新数据库过程中出现异常!");
  }
  EXPECT_EQ(client_.SessionRows(), 0);
  // The same choice logs in once the server answers.
  messages_.Clear();
  // The model is the one that was refused, so a refusal must leave its choice intact for another
  // try.
  EXPECT_EQ(model->OnLogin(Input("secret")), LoginResult::Accepted);
  EXPECT_EQ(client_.SessionRows(), 1);
}

TEST_F(EnterModelTest, AnOlderDataVersionIsUpgradedBeforeTheSessionIsWritten) {
  // The stream is a temporary that closes at the end of this statement, so the file is completely
  // written before a login reads it. It names 3 as the wanted version, and section [3] holds the
  // statement that leads to it.
  std::ofstream(client_.folder() / "Pelmarix" / "KovalDataUpdate.ini")
      << "[dataVer]\r\nver=3\r\n[3]\r\nData=CREATE TABLE upgraded_mark (l_id int)\r\n"
         "System=\r\n";
  // Counts the table that section [3] creates: 1 once the upgrade has run, 0 before.
  auto upgraded = [&] {
    return client_
        .QueryAccountSet("SELECT count(*) FROM pg_tables WHERE tablename = 'upgraded_mark'")
        .Fields(0)
        .AsInt();
  };
  // One behind the ver=3 of the file, so the login has exactly one step to run.
  client_.QueryAccountSet("UPDATE TA_Version SET edition = 2");
  ASSERT_EQ(Choose("超级用户")->OnLogin(Input("")), LoginResult::Accepted);
  EXPECT_EQ(client_.QueryAccountSet("SELECT edition FROM TA_Version").Fields(0).AsInt(), 3);
  EXPECT_EQ(upgraded(), 1);

  // An upgrade that fails (the table is there now) refuses the login before anything is
  // written.
  client_.QueryAccountSet("UPDATE TA_Version SET edition = 2");
  // The first login's row has to go, or the count of 0 below could not show that the refused login
  // wrote nothing.
  client_.ExecSystem("DELETE FROM l_CurrUser WHERE l_ComputerName = $1", {client_.computerName()});
  ASSERT_TRUE(test::AwaitNoLogin());
  messages_.Clear();
  EXPECT_EQ(Choose("超级用户")->OnLogin(Input("")), LoginResult::Refused);
  EXPECT_EQ(Texts(), Lines{"更新数据库过程中出现异常!"});
  EXPECT_EQ(client_.SessionRows(), 0);
  // The edition moves on only with a successful upgrade. It stays at 2 here, so the step is still
  // due at the next login.
  EXPECT_EQ(client_.QueryAccountSet("SELECT edition FROM TA_Version").Fields(0).AsInt(), 2);
}

TEST_F(EnterModelTest, WhileTheDesignerRunsOnlyTheLastAccountSetMayBeChosen) {
  test::AccountSet other;
  // Registered with l_IsUse 0, the second set is in use and appears in the list beside the first.
  client_.ExecSystem(
      "INSERT INTO TZ_ZtInfo (l_ZtID, l_ZtNumber, l_ZtName, l_StartDate, l_DatabaseName, "
      "l_Service, l_Property, l_IsUse) VALUES ($1, 3, '另一账套', date_trunc('year', "
      "localtimestamp), $2, $3, 0, 0)",
      {other.ztId(), other.name(), test::TestServer::Get().Address()});
  // This login makes the first set the last one used, which is the set the designer's check
  // compares with.
  ASSERT_EQ(Choose("超级用户")->OnLogin(Input("")), LoginResult::Accepted);

  // Holding this named mutex is what makes the designer count as running. It is held to the end of
  // the test, so both logins below take place under it.
  ipc::NamedMutex designer("Nadrel-2005");
  ASSERT_TRUE(designer.owned());
  messages_.Clear();
  auto model = Choose("超级用户", "另一账套");
  // The preselected index still points at the set of the last login, although another one has been
  // chosen.
  EXPECT_EQ(model->PreselectedSetIndex, 0);
  EXPECT_EQ(model->OnLogin(Input("")), LoginResult::Refused);
  EXPECT_EQ(Texts(), Lines{"Koval设计平台正在运行,暂时不能切换账套!"});

  messages_.Clear();
  // Choosing the last set again is no switch, so the login goes through while the mutex is still
  // held.
  EXPECT_EQ(Choose("超级用户")->OnLogin(Input("")), LoginResult::Accepted);
  EXPECT_TRUE(Texts().empty());
}

TEST_F(EnterModelTest, ALoginDateBeforeTheStartYearIsRefusedAndLeavesNoSession) {
  // At start-up the session row was written before the dates are checked: it goes again.
  auto startup = Choose("超级用户");
  // The set starts on 1 January of this year, so any date in the year before is too early.
  EXPECT_EQ(startup->OnLogin(Input("", ThisYear() - 1)), LoginResult::Refused);
  EXPECT_EQ(Texts(), Lines{"登录日期不正确!"});
  EXPECT_EQ(client_.SessionRows(), 0);

  // A re-login checks the dates before it writes anything.
  client_.ExecSystem("DELETE FROM l_LoginInfo");
  messages_.Clear();
  auto relogin = Choose("超级用户");
  // The flag must be set before OnLogin, which picks the order of its checks by it.
  relogin->ReloginFlag = 1;
  EXPECT_EQ(relogin->OnLogin(Input("", ThisYear() - 1)), LoginResult::Refused);
  EXPECT_EQ(Texts(), Lines{"登录日期不正确!"});
  EXPECT_EQ(client_.QuerySystem("SELECT count(*) FROM l_LoginInfo").Fields(0).AsInt(), 0);
  EXPECT_EQ(client_.SessionRows(), 0);
}

TEST_F(EnterModelTest, ALaterYearNeedsTheYearBeforeSettled) {
  EXPECT_EQ(Choose("超级用户")->OnLogin(Input("", ThisYear() + 1)), LoginResult::Refused);
  EXPECT_EQ(Texts(), Lines{"本年度不能登录,请把之前所有年份的数据进行结账!"});
  EXPECT_EQ(client_.SessionRows(), 0);

  // A settled December with l_tag 1 is enough for the whole year to count as closed; the other
  // months need no rows.
  client_.QueryAccountSet("INSERT INTO ta_MonthSettle (l_Year, l_Month, l_tag) VALUES ($1, 12, 1)",
                          {ThisYear()});
  messages_.Clear();
  EXPECT_EQ(Choose("超级用户")->OnLogin(Input("", ThisYear() + 1)), LoginResult::Accepted);
  EXPECT_EQ(client_.SessionRows(), 1);
}

TEST_F(EnterModelTest, NoAccountSetNoLogin) {
  // With l_IsUse at 1 for every set the list comes up empty, and OnLogin has nothing chosen to
  // work with.
  client_.ExecSystem("UPDATE TZ_ZtInfo SET l_IsUse = 1");
  auto model = Choose("超级用户");
  EXPECT_EQ(model->AccountSets().size(), 0u);
  EXPECT_EQ(model->OnLogin(Input("")), LoginResult::Refused);
  EXPECT_EQ(Texts(), Lines{"请选择账套"});
}

TEST_F(EnterModelTest, AnOperatorWorkingOnAnotherWorkstationIsToldWhichAndLogsIn) {
  const int other = client_.AddOperator("赵六", "");
  const int set = client_.accountSet().ztId();
  const test::AccountSet anotherSet;
  // The notice needs the same set and the same operator id on the other workstation. An equal id
  // in another set belongs to someone else, and the super user is never reported, even when set
  // and id both match.
  struct Case {
    const char* what;
    int ztIdElsewhere, userIdElsewhere;
    std::optional<std::string> passwordElsewhere;  // none: an operator made there
    std::string userName;                          // who logs in here
    bool told;
  } cases[] = {
      {"the same operator in the same set", set, clerk_, "secret", "王五", true},
      {"another operator", set, other, "", "王五", false},
      {"the same id in another set, another person", anotherSet.ztId(), clerk_, std::nullopt,
       "王五", false},
      {"the super user", set, 0, "", "超级用户", false},
  };
  for (const Case& c : cases) {
    // Made anew for each case, since both the session and the computer name in the expected text
    // belong to it.
    test::LoginElsewhere elsewhere(
        {.ztId = c.ztIdElsewhere, .userId = c.userIdElsewhere, .password = c.passwordElsewhere});
    messages_.Clear();
    auto model = Choose(c.userName);
    EXPECT_EQ(model->OnLogin(Input(c.userName == "王五" ? "secret" : "")), LoginResult::Accepted)
        << c.what;
    const Lines told{"操作员王五已在工作站" + elsewhere.computerName() + "登录!"};
    EXPECT_EQ(Texts(), c.told ? told : Lines{}) << c.what;
    // Still one row after several logins in a row, and with the other workstation logged in: each
    // login replaces this computer's previous row and leaves the other one out of the count.
    EXPECT_EQ(client_.SessionRows(), 1) << c.what;
  }

  // This workstation's own row, left by its last login, is no other workstation.
  messages_.Clear();
  ASSERT_EQ(Choose("王五")->OnLogin(Input("secret")), LoginResult::Accepted);
  EXPECT_EQ(Texts(), Lines{});
}

TEST_F(EnterModelTest, TheLastLoginIsChosenAgainAndTheBlockFollowsTheChoice) {
  ASSERT_EQ(Choose("王五")->OnLogin(Input("secret")), LoginResult::Accepted);
  EnterModel model(theApp.WorkstationRow, theApp.EnterMapping);
  model.FillAccountSets(0);
  // Index 1 is the clerk, right after the super user: the new model took the choice from the
  // stored last login.
  ASSERT_EQ(model.SelectedUser(), 1);
  EXPECT_EQ(model.PreselectedSetIndex, 0);
  EXPECT_EQ(model.Block().userId, clerk_);
  EXPECT_EQ(model.Block().userName, "王五");
  EXPECT_EQ(model.Block().rights, kClerkRights);
  EXPECT_EQ(model.Block().ztId, client_.accountSet().ztId());
  // The last login brings back the user but not the password, which has to be typed again.
  EXPECT_EQ(model.Block().password, "");

  // Selecting rewrites the id and the rights together, so the block never mixes two users.
  model.SelectUser(0);
  EXPECT_EQ(model.Block().userId, 0);
  EXPECT_EQ(model.Block().rights, EnterModel::kSuperUserRights);
}

TEST(EnterModelSearch, TheSearchStartsAfterTheGivenEntryAndWraps) {
  const std::vector<std::string> names = {"甲", "乙", "丙", "乙"};
  // The search begins at index 2, so it finds the second match at 3 and passes over the one at 1.
  // For the first name it runs off the end and wraps round to 0.
  EXPECT_EQ(EnterModel::FindAfter(names, 1, "乙"), 3);
  EXPECT_EQ(EnterModel::FindAfter(names, 1, "甲"), 0);
  EXPECT_EQ(EnterModel::FindAfter(names, 1, "丁"), -1);
  // A starting entry beyond the end of the list is allowed: the search wraps at once and finds
  // index 0. An empty list gives -1.
  EXPECT_EQ(EnterModel::FindAfter({"甲"}, 1, "甲"), 0);
  EXPECT_EQ(EnterModel::FindAfter({}, 1, "甲"), -1);
}

}  // namespace
}  // namespace koval::client
