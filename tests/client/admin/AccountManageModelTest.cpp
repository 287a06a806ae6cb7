/*
 * Runs the account-set window's model without widgets against a real test database: listing,
 * modifying, deleting and exporting sets, and the rights these actions need. The fixture logs in
 * and loads the list, so each test starts with rows it can address by index. An action's outcome
 * is read back from the messages shown, the directory table TZ_ZtInfo and the operation log. A
 * modification takes three steps in order: StartModify, the calls on its information object, then
 * FinishModify, which reads the list again and logs. Tests that need a second set with a database
 * reserve its number first, so parallel test processes do not collide.
 */
#include "client/admin/AccountManageModel.h"

#include "standins/financedb/FinanceAccountSet.h"
#include "standins/financedb/FinanceDatabase.h"
#include "tests/client/admin/AdminFixture.h"
#include "tests/support/FinanceDatabases.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestServer.h"
#include "tests/support/Workstation.h"

namespace koval::client {
namespace {

using ui::MessageResult;

// The test's own set (number 2, in use) and the delivered set 1 (hidden) are listed.
class AccountManageModelTest : public AdminTest {
 protected:
  // The login has to come first, because OnInitDialog fills the list through the session it opens.
  // The model itself is already constructed by then, as members are built before this body runs.
  AccountManageModelTest() {
    LogIn();
    model_.OnInitDialog();
  }

  // One line for each listed set, as id|number|unit|name, so that a whole list compares at once.
  // The id is the directory's key; the number is what the operator sees.
  Lines Shown() const {
    Lines rows;
    for (const AccountSetRow& set : model_.Rows())
      rows.push_back(std::to_string(set.ztId) + "|" + set.number + "|" + set.unitName + "|" +
                     set.name);
    return rows;
  }

  // A set of the reserved number, in use, listed third.
  void AddSet(const ReservedSetNumber& reserved) const {
    // Here l_ZtID is the reserved number, while l_ZtNumber 3 is what the questions and the log
    // show. The flags 0, 0, 1 mean listed, alarm shown and operations logged. Only the directory
    // row is made; a test that needs the database creates it itself.
    client_.ExecSystem(
        "INSERT INTO TZ_ZtInfo (l_ZtID, l_ZtNumber, l_ZtName, l_Extern, l_DatabaseName, "
        "l_IsUse, l_warn, l_Property) VALUES ($1, 3, '旧账套', '旧公司', $2, 0, 0, 1)",
        {reserved.number(), reserved.Database()});
  }

  // The stored row of the set this workstation works in, as unit|name|l_IsUse|l_warn|l_Property,
  // read past the model.
  Lines Directory() const {
    return SystemQuery(
        "SELECT l_Extern, l_ZtName, l_IsUse, l_warn, l_Property FROM TZ_ZtInfo WHERE l_ZtID = $1",
        {client_.accountSet().ztId()});
  }

  std::string Set() const { return std::to_string(client_.accountSet().ztId()); }

  AccountManageModel model_{app_};
};

TEST_F(AccountManageModelTest, TheListShowsTheSetsInUseAndAllOnRequest) {
  EXPECT_EQ(Shown(), Lines{Set() + "|2|测试公司|测试账套"});
  EXPECT_EQ(model_.Rows()[0].startDate.substr(0, 4),
            std::to_string(test::ClientInstall::Today().year));
  // 1 asks for the hidden sets as well, so the delivered set 1 joins the list. The 0 passed in
  // later tests lists only the sets in use.
  model_.LoadList(1);
  EXPECT_EQ(model_.Rows().size(), 2u);
}

TEST_F(AccountManageModelTest, TheInformationIsStoredAfterModifyAndConfirmAndLogged) {
  auto modification = model_.StartModify(0);
  ASSERT_TRUE(modification);
  ZtAidModel& info = modification->information;
  // The set logs and shows the alarm window (l_warn 0).
  const AidChecks shown = info.StoredChecks();
  EXPECT_TRUE(shown.alarm && shown.log && !shown.hidden);
  EXPECT_EQ(info.Stored().unitName, "测试公司");
  // Confirming before 修改 does nothing.
  EXPECT_FALSE(info.OnOK("新公司", "新账套名", {false, false, true}));
  EXPECT_EQ(answers_.Questions(), 0);
  // OnModify opens the information for editing; until then OnOK returns false without asking.
  info.OnModify();
  answers_.Next({MessageResult::Ok});
  ASSERT_TRUE(info.OnOK("新公司", "新账套名", {false, false, true}));
  EXPECT_EQ(info.EditFlag, 0);
  // The checks {false, false, true} stand for hidden, alarm and log. They are stored as 0|1|1
  // because l_warn runs the other way round: 1 means no alarm.
  EXPECT_EQ(Directory(), Lines{"新公司|新账套名|0|1|1"});
  EXPECT_EQ(answers_.Texts(), (Lines{"您确认修改如下信息吗?一旦修改,以前的信息将被覆盖,请慎重!",
                                     "修改账套信息成功,重新登录后设置将生效!"}));
  model_.FinishModify(*modification);
  // The list is read again; the log names the set as the list showed it.
  EXPECT_EQ(Shown(), Lines{Set() + "|2|新公司|新账套名"});
  EXPECT_EQ(LogTexts(), Lines{"执行修改 2 号 账套 [测试账套] 操作"});
}

// A name longer than the directory holds (200 characters) is refused naming the field before
// anything is asked, and nothing is stored; one as long as it holds is asked about and stored.
TEST_F(AccountManageModelTest, ANameTooLongForTheDirectoryIsRefusedBeforeTheQuestion) {
  auto modification = model_.StartModify(0);
  ASSERT_TRUE(modification);
  ZtAidModel& info = modification->information;
  info.OnModify();
  std::string longest;
  // The limit counts characters, not bytes: 200 of these take 600 bytes in UTF-8 and are still
  // accepted, and the one "x" more makes 201.
  for (int i = 0; i < 200; ++i) longest += "名";
  const std::string tooLong = longest + "x";
  struct Case {
    const char* why;
    std::string unit, set;
    Lines told;
  } cases[] = {
      {"the unit's name", tooLong, "测试账套", {"单位名称最长200个字,现有201个字!"}},
      {"the set's name", "测试公司", tooLong, {"账套名称最长200个字,现有201个字!"}},
  };
  for (const Case& c : cases) {
    answers_.Clear();
    // An OK stands ready although no question is expected: if one were asked after all, the name
    // would go on to be stored and the directory check would show it.
    answers_.Next({MessageResult::Ok});
    EXPECT_FALSE(info.OnOK(c.unit, c.set, {false, true, true})) << c.why;
    EXPECT_EQ(answers_.Texts(), c.told) << c.why;
    EXPECT_EQ(answers_.Questions(), 0) << c.why;
    EXPECT_EQ(Directory(), Lines{"测试公司|测试账套|0|0|1"}) << c.why;
  }
  answers_.Clear();
  // There is no second OnModify: a refusal leaves the editing open, so the same object can confirm
  // again. Clear empties the recorded messages and the count but keeps the OK waiting.
  ASSERT_TRUE(info.OnOK(longest, longest, {false, true, true}));
  EXPECT_EQ(answers_.Questions(), 1);
  EXPECT_EQ(Directory(), Lines{longest + "|" + longest + "|0|0|1"});
}

// A set without a name could not be told apart in the list: an empty (or blank) set name is
// refused naming the field before anything is asked, and nothing is stored.
TEST_F(AccountManageModelTest, AnEmptySetNameIsRefusedBeforeTheQuestion) {
  auto modification = model_.StartModify(0);
  ASSERT_TRUE(modification);
  ZtAidModel& info = modification->information;
  info.OnModify();
  // Three blanks count as empty here, and the valid unit name given with them is not stored
  // either: the two names are stored together or not at all.
  for (const char* name : {"", "   "}) {
    answers_.Clear();
    answers_.Next({MessageResult::Ok});
    EXPECT_FALSE(info.OnOK("新公司", name, {false, true, true})) << "[" << name << "]";
    EXPECT_EQ(answers_.Texts(), Lines{"账套名称不能为空!"}) << "[" << name << "]";
    EXPECT_EQ(answers_.Questions(), 0);
    EXPECT_EQ(Directory(), Lines{"测试公司|测试账套|0|0|1"});
  }
}

TEST_F(AccountManageModelTest, AModificationThatStoredNothingIsNotLogged) {
  auto modification = model_.StartModify(0);
  ASSERT_TRUE(modification);
  modification->information.OnModify();
  answers_.Next({MessageResult::Cancel});
  EXPECT_FALSE(modification->information.OnOK("x", "y", {}));
  modification->information.OnGiveUp();
  // FinishModify is called after a cancelled modification too, so it has to tell by itself that
  // nothing was stored and leave the log alone.
  model_.FinishModify(*modification);
  EXPECT_EQ(Directory(), Lines{"测试公司|测试账套|0|0|1"});
  EXPECT_TRUE(LogTexts().empty());
}

TEST_F(AccountManageModelTest, ADeletedSetLeavesTheDirectoryItsDatabaseAndItsFinanceSide) {
  ReservedSetNumber reserved;
  // An empty database is enough here: the deletion only has to find one of that name and drop it.
  test::TestServer::Get().CreateDatabase(reserved.Database(), "template0");
  AddSet(reserved);
  test::OwnFinanceDatabases finance;
  const test::TestServer& server = test::TestServer::Get();
  const db::ServerLogin login{server.ConnectionString(), server.user, server.password};
  // The finance side has a database for each set and year, so the deletion has to remove two of
  // them, not just the latest.
  for (int32_t year : {2025, 2026})
    financedb::MakeFinanceAccountSet(login, {reserved.number(), "旧账套", "", "", year});
  // The finance side of the set that stays.
  financedb::MakeFinanceAccountSet(login, {client_.accountSet().ztId(), "测试账套", "", "", 2026});
  // The row was inserted behind the model's back, so the list must be loaded again before index 1
  // means the new set.
  model_.LoadList(0);
  ASSERT_EQ(model_.Rows().size(), 2u);
  answers_.Next({MessageResult::Cancel});
  EXPECT_FALSE(model_.OnDeleteSet(1));
  // The question names the set that would go, by its number and name.
  EXPECT_EQ(answers_.Texts(),
            Lines{"您确认删除 3 号账套 [旧账套] 吗,一旦删除,此账套将永远消失,请慎重!"});
  // The cancelled attempt left the set and the list as they were, so the same index still names
  // it. The single log line checked at the end shows that only this second attempt was logged.
  answers_.Next({MessageResult::Ok});
  ASSERT_TRUE(model_.OnDeleteSet(1));
  EXPECT_EQ(SystemQuery("SELECT count(*) FROM TZ_ZtInfo WHERE l_ZtID = $1", {reserved.number()}),
            Lines{"0"});
  EXPECT_EQ(
      SystemQuery("SELECT count(*) FROM pg_database WHERE datname = $1", {reserved.Database()}),
      Lines{"0"});
  for (int32_t year : {2025, 2026})
    EXPECT_FALSE(
        test::OwnFinanceDatabases::Exists(financedb::FinanceDatabaseName(reserved.number(), year)));
  EXPECT_TRUE(test::OwnFinanceDatabases::Exists(
      financedb::FinanceDatabaseName(client_.accountSet().ztId(), 2026)));
  EXPECT_EQ(finance.Directory("select l_Number from TA_FinanceZt"),
            Lines{std::to_string(client_.accountSet().ztId())});
  EXPECT_EQ(Shown(), Lines{Set() + "|2|测试公司|测试账套"});
  // The line stays in the log of the set the operator works in.
  EXPECT_EQ(LogTexts(), Lines{"执行删除 3 号 账套 [旧账套] 操作"});
}

TEST_F(AccountManageModelTest, ASetAWorkstationWorksInIsRefusedNamingIt) {
  ReservedSetNumber reserved;
  test::TestServer::Get().CreateDatabase(reserved.Database(), "template0");
  AddSet(reserved);
  // Two workstations log in to it as their programs log in.
  const test::LoginElsewhere till({.ztId = reserved.number()}, "KASSE-2");
  // Both logins last as long as these objects, so the set stays in use until the test ends.
  const test::LoginElsewhere store({.ztId = reserved.number()}, "LAGER-1");
  model_.LoadList(0);
  ASSERT_EQ(model_.Rows().size(), 2u);
  struct Case {
    int row;
    int32_t ztId;
    std::string database;
    std::string names;
  } cases[] = {
      // The set this workstation is logged in to.
      {0, client_.accountSet().ztId(), client_.accountSet().name(), client_.computerName()},
      {1, reserved.number(), reserved.Database(), "KASSE-2,LAGER-1"},
  };
  for (const Case& c : cases) {
    answers_.Clear();
    // The refusal comes before any question, so it is the one text recorded. Answers gives OK by
    // default, so a question asked here would not stop the deletion.
    EXPECT_FALSE(model_.OnDeleteSet(c.row)) << c.row;
    EXPECT_EQ(answers_.Texts(),
              Lines{"工作站 " + c.names + " 正在使用此账套,不能删除!请先让其退出。"});
    EXPECT_EQ(SystemQuery("SELECT count(*) FROM TZ_ZtInfo WHERE l_ZtID = $1", {c.ztId}),
              Lines{"1"});
    EXPECT_EQ(SystemQuery("SELECT count(*) FROM pg_database WHERE datname = $1", {c.database}),
              Lines{"1"});
  }
  EXPECT_EQ(model_.Rows().size(), 2u);
  EXPECT_TRUE(LogTexts().empty());
}

TEST_F(AccountManageModelTest, ASetWhoseDatabaseCannotBeDroppedStaysListedAndIsNotLogged) {
  ReservedSetNumber reserved;
  test::TestServer::Get().CreateDatabase(reserved.Database(), "template0");
  AddSet(reserved);
  model_.LoadList(0);
  // Someone works in that set.
  db::Connection user;
  // This is a bare connection with no workstation login, so the check for workstations passes, the
  // question is asked, and only the drop fails: PostgreSQL does not drop a database that has
  // sessions. Declared after the reservation, the connection closes before the reservation's
  // destructor drops the database.
  test::TestServer::Get().Open(user, reserved.Database());
  answers_.Next({MessageResult::Ok});
  EXPECT_FALSE(model_.OnDeleteSet(1));
  // The service tells why, in words; the window adds nothing.
  EXPECT_EQ(answers_.Texts(), (Lines{"您确认删除 3 号账套 [旧账套] 吗,一旦删除,此账套将永远消失,请慎重!",
                                     "其他程序正在使用此账套,不能删除!请先让其退出。"}));
  EXPECT_EQ(SystemQuery("SELECT count(*) FROM TZ_ZtInfo WHERE l_ZtID = $1", {reserved.number()}),
            Lines{"1"});
  EXPECT_EQ(model_.Rows().size(), 2u);
  EXPECT_TRUE(LogTexts().empty());
}

TEST_F(AccountManageModelTest, TheLastSetCannotBeDeleted) {
  client_.ExecSystem("DELETE FROM TZ_ZtInfo WHERE l_ZtID <> $1", {client_.accountSet().ztId()});
  // Row 0 is also the set this workstation is logged in to, yet the message is the one about the
  // last set: that check comes before the one for workstations.
  EXPECT_FALSE(model_.OnDeleteSet(0));
  EXPECT_EQ(answers_.Texts(), Lines{"最后一个账套不能删除!否则您将无法登录程序!"});
  EXPECT_EQ(model_.Rows().size(), 1u);
}

TEST_F(AccountManageModelTest, TheExportHoldsTheTitleTheHeadingsAndTheSets) {
  test::TempFolder folder;
  const std::string file = (folder / "sets.xls").string();
  ASSERT_TRUE(model_.Export(file));
  const std::string text = test::FileBytes(file);
  // Cuts off the first two lines with their line ends. The title is 4 characters or 8 GBK bytes,
  // so its line end stands at 8, the second search starts at 10, and the last + 2 takes in the
  // line end it finds.
  const std::string heading = text.substr(0, text.find("\r\n", text.find("\r\n") + 2) + 2);
  // 账套管理, then 账套编码 单位名称 账套名称 所在服务器 创建日期.
  EXPECT_EQ(heading,
            "\xd5\xcb\xcc\xd7\xb9\xdc\xc0\xed\r\n"
            "\xd5\xcb\xcc\xd7\xb1\xe0\xc2\xeb\t\xb5\xa5\xce\xbb\xc3\xfb\xb3\xc6\t"
            "\xd5\xcb\xcc\xd7\xc3\xfb\xb3\xc6\t\xcb\xf9\xd4\xda\xb7\xfe\xce\xf1\xc6\xf7\t"
            "\xb4\xb4\xbd\xa8\xc8\xd5\xc6\xda\r\n");
  EXPECT_EQ(text.substr(heading.size(), 2), "2\t");
  // Three line ends: the title, the headings and one set. The hidden set is not exported, as the
  // list does not show it.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
  EXPECT_EQ(answers_.Texts(), Lines{"导出成功!"});
}

TEST_F(AccountManageModelTest, EachActionNeedsItsFineRight) {
  Exec(
      "INSERT INTO TA_SmallPurview VALUES (5001, 1, '导出', 10004), (5002, 2, '删除', 10004), "
      "(5003, 3, '修改', 10004)");
  // The operator holds the module 10004 and, of its three fine rights, only 5003 for 修改; 导出 and 删除
  // are left out.
  LogIn(client_.AddOperator("王五", "", ",10004,5003,"));
  // A second model is needed because the fixture's was loaded in the super user's session.
  AccountManageModel model{app_};
  model.OnInitDialog();
  answers_.Clear();
  EXPECT_TRUE(model.StartModify(0));
  EXPECT_TRUE(answers_.Texts().empty());
  EXPECT_FALSE(model.OnDeleteSet(0));
  EXPECT_FALSE(model.MayExport());
  // One refusal each for deleting and exporting. The deletion stops at the right, before it looks
  // at whether the set is the last one or in use.
  EXPECT_EQ(answers_.Texts(), Lines(2, "您没有操作此功能的权限!"));
  EXPECT_EQ(model.Rows().size(), 1u);
}

}  // namespace
}  // namespace koval::client
