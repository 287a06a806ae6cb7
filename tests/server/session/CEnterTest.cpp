#include <optional>

#include "server/session/ICNewInfo.h"
#include "server/session/IEnter.h"

#include <functional>

#include "common/serverframe/HeldSessionRows.h"
#include "standins/financedb/FinanceAccountSet.h"
#include "standins/financedb/FinanceDatabase.h"
#include "tests/server/session/GatehouseFixture.h"
#include "tests/support/FinanceDatabases.h"
#include "tests/support/LoginEnded.h"

namespace koval::test {
namespace {

class CEnterTest : public GatehouseTest {
 protected:
  com::Ref<IEnter> enter_ = Create<IEnter>("Gatehouse.Enter");

  bool DatabaseExists(const std::string& name) const {
    return Int("SELECT count(*) FROM pg_database WHERE datname = $1", {name}) == 1;
  }
  // This workstation logged in to a set of its own, by an operator holding `rights`: deleting a
  // set is the account-set window's 删除 (5002), made under that right.
  void LogInHolding(const std::string& rights = kMayDelete) const {
    StoreLogin({.ztId = OwnSet(), .userId = 1, .rights = rights}, computer());
  }
  int OwnSet() const {
    if (!ownSet_) ownSet_.emplace();
    return ownSet_->ztId();
  }

  // The set this workstation's operator logs in to, made by the first login.
  mutable std::optional<AccountSet> ownSet_;

  // The host records and the NT users' current logins, one line each.
  std::vector<std::string> HostsAndUsers() const {
    return Lines(
        "SELECT concat_ws('|', l_HostID, l_HostName, l_NtUserID, l_ZtID) FROM TZ_HostInfo"
        " UNION ALL SELECT concat_ws('|', l_NtUserID, l_CurZtID, l_CurUserID, l_CurSession)"
        " FROM TZ_NtUser ORDER BY 1");
  }
  static constexpr const char* kMayDelete = "5002,";

  // A change of the set directory refused: told once, in the server's log, and the directory as
  // it was.
  void ExpectRefused(const std::function<void(com::Ref<IEnter>&)>& call, const std::string& told,
                     const char* why) {
    const std::vector<std::string> sets = Sets();
    messages_.Clear();
    const size_t logged = workstation_.install().ServerLog().size();
    auto enter = Create<IEnter>("Gatehouse.Enter");
    call(enter);
    EXPECT_TRUE(enter.Failed()) << why;
    std::vector<std::string> shown;
    for (const ui::Message& m : messages_.Messages()) shown.push_back(m.text);
    EXPECT_EQ(shown, std::vector<std::string>{told}) << why;
    EXPECT_NE(workstation_.install().ServerLog().substr(logged).find(told), std::string::npos)
        << why;
    EXPECT_EQ(Sets(), sets) << why;
  }
  std::vector<std::string> Sets() const {
    return Lines("SELECT concat_ws('|', l_ZtID, l_ZtName, l_Extern) FROM TZ_ZtInfo ORDER BY 1");
  }
};

TEST_F(CEnterTest, TheAccountSetListHasTwelveColumnsAndTheCallersLoginWithoutItsPassword) {
  Exec(
      "UPDATE TZ_ZtInfo SET l_Service = 'srv', l_ServiceUser = 'sa', l_ServicePassword = 'pw', "
      "l_PaybillDate = '2026-11-30', l_Extern = ' 单位 ', l_StartDate = '2026-01-01';"
      "INSERT INTO TZ_ZtInfo (l_ZtNumber, l_ZtName, l_IsUse) VALUES (5, '隐藏', 1), (3, '空', "
      "NULL)");
  auto all = PackedGrid::FromVariant(enter_->NewAccount());
  ASSERT_TRUE(all);
  ASSERT_EQ(all->Rows(), 3);
  ASSERT_EQ(all->Columns(), 12);
  const char* first[12] = {"1",          "默认账套", "srv",        TestServer::Get().user.c_str(),
                           "",           "1",        "2026-01-01", "2026-11-30",
                           "Nadrel0001", "人民币",   "1",          "单位"};
  for (int c = 0; c < 12; ++c) EXPECT_EQ(all->CellString(0, c), first[c]) << c;
  EXPECT_EQ(all->CellString(1, 0), "3");
  EXPECT_EQ(all->CellString(2, 0), "5");

  auto inUse = PackedGrid::FromVariant(enter_->NewAccountIsUse());
  ASSERT_TRUE(inUse);
  ASSERT_EQ(inUse->Rows(), 1);
  EXPECT_EQ(inUse->CellString(0, 1), "默认账套");
  EXPECT_EQ(enter_->ZtTotal(), Variant::Int(3));
}

TEST_F(CEnterTest, AnEmptyDirectoryListsNothing) {
  Exec("DELETE FROM TZ_ZtInfo");
  auto grid = PackedGrid::FromVariant(enter_->NewAccount());
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->Rows(), 0);
  EXPECT_EQ(grid->Columns(), 12);
  EXPECT_EQ(enter_->ZtTotal(), Variant::Int(0));
}

TEST_F(CEnterTest, AlterAidInformationStoresTheSwitchesItsTextsName) {
  struct Case {
    const char* m1;
    const char* m2;
    int32_t warn, property;
  } cases[] = {{"1", "0", 1, 0}, {"0", "1", 0, 1}, {"abc", " 1x", 0, 1}, {"-2", "", -2, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(enter_->AlterAidInformation(1, "新单位", "新名", 1, c.m1, c.m2, ""), Variant::Int(0));
    auto grid = PackedGrid::FromVariant(enter_->SingleZtInformation(1));
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Rows(), 1);
    EXPECT_EQ(grid->CellString(0, 0), "新名");
    EXPECT_EQ(grid->CellString(0, 2), "新单位");
    EXPECT_EQ(grid->CellString(0, 3), "1");
    EXPECT_EQ(grid->CellString(0, 4), std::to_string(c.warn)) << c.m1;
    EXPECT_EQ(grid->CellString(0, 5), std::to_string(c.property)) << c.m2;
  }
}

// A set's name may not be emptied by any caller, nor a name be longer than the directory keeps:
// refused in words naming the field, shown and logged; nothing is stored.
TEST_F(CEnterTest, ANameTheDirectoryCannotKeepIsRefusedByTheWriters) {
  const std::string empty = "账套名称不能为空,不能修改第1号账套!";
  const std::string longName(201, 'x');
  const std::string tooLong = "最长200个字符,现有201个字符,不能修改第1号账套!";
  struct Case {
    const char* why;
    std::function<void(com::Ref<IEnter>&)> call;
    std::string told;
  } cases[] = {
      {"AlterAidInformation empty",
       [&](auto& e) { e->AlterAidInformation(1, "新单位", "", 0, "1", "1", ""); }, empty},
      {"AlterAidInformation blank",
       [&](auto& e) { e->AlterAidInformation(1, "新单位", "  ", 0, "1", "1", ""); }, empty},
      {"AlterBill empty", [&](auto& e) { e->AlterBill(1, ""); }, empty},
      {"AlterAidInformation long set name",
       [&](auto& e) { e->AlterAidInformation(1, "新单位", longName, 0, "1", "1", ""); },
       "账套名称" + tooLong},
      {"AlterAidInformation long unit name",
       [&](auto& e) { e->AlterAidInformation(1, longName, "新账套", 0, "1", "1", ""); },
       "单位名称" + tooLong},
      {"AlterBill long set name", [&](auto& e) { e->AlterBill(1, longName); },
       "账套名称" + tooLong},
  };
  for (const Case& c : cases) ExpectRefused(c.call, c.told, c.why);
}

// A change of a set that is not there is refused naming it, shown and logged; nothing is stored.
TEST_F(CEnterTest, AChangeOfASetThatIsNotThereIsRefusedNamingIt) {
  const int32_t none = Int("SELECT max(l_ZtID) + 1 FROM TZ_ZtInfo");
  const std::string told = "第" + std::to_string(none) + "号账套不存在,不能修改!";
  struct Case {
    const char* why;
    std::function<void(com::Ref<IEnter>&)> call;
  } cases[] = {
      {"AlterAidInformation",
       [&](auto& e) { e->AlterAidInformation(none, "x", "y", 0, "1", "1", ""); }},
      {"AlterBill", [&](auto& e) { e->AlterBill(none, "改名"); }},
  };
  for (const Case& c : cases) ExpectRefused(c.call, told, c.why);
}

TEST_F(CEnterTest, AlterBillStoresTheNameWithoutTrailingBlanks) {
  EXPECT_TRUE(enter_->AlterBill(1, "改名  ").isEmpty());
  EXPECT_EQ(Int("SELECT count(*) FROM TZ_ZtInfo WHERE l_ZtName = '改名'"), 1);
}

TEST_F(CEnterTest, ZtAidInformationListsTheTextsInTheirOrder) {
  Exec("INSERT INTO TZ_AidInformation VALUES (1, 2, '第二'), (1, 1, '第一'), (2, 1, '别的')");
  auto grid = PackedGrid::FromVariant(enter_->ZtAidInformation(1));
  ASSERT_TRUE(grid);
  ASSERT_EQ(grid->Rows(), 2);
  EXPECT_EQ(grid->CellString(0, 1), "第一");
  EXPECT_EQ(grid->CellString(1, 0), "2");
}

TEST_F(CEnterTest, DeleteDropsTheDatabaseThenRemovesTheRow) {
  LogInHolding();
  ScratchDatabase accountSet;
  Exec("INSERT INTO TZ_ZtInfo (l_ZtID, l_ZtNumber, l_DatabaseName) VALUES ($1, 9, 'other')",
       {accountSet.ztId()});
  enter_->Delete(accountSet.ztId());
  EXPECT_FALSE(DatabaseExists(accountSet.name()));
  EXPECT_EQ(Int("SELECT count(*) FROM TZ_ZtInfo WHERE l_ZtID = $1", {accountSet.ztId()}), 0);
  // A set whose database is already gone leaves the directory too.
  enter_->Delete(1);
  EXPECT_EQ(Int("SELECT count(*) FROM TZ_ZtInfo WHERE l_ZtID = 1"), 0);
}

// A set whose database is in use stays whole, and the refusal is told in words and logged. The row
// a program that is gone left in it, which the deletion removed while it read the set's
// workstations, stays removed though the deletion failed after that: the next reader does not
// wait for it again.
TEST_F(CEnterTest, DeleteOfASetInUseKeepsItsRowAndItsDatabase) {
  LogInHolding();
  ScratchDatabase accountSet;
  Exec("INSERT INTO TZ_ZtInfo (l_ZtID, l_ZtNumber) VALUES ($1, 9)", {accountSet.ztId()});
  Exec("INSERT INTO l_CurrUser (l_ZtID, l_ComputerName) VALUES ($1, 'GONE-9')",
       {accountSet.ztId()});
  db::Connection working;
  accountSet.Open(working);
  working.Execute("SELECT 1");
  const int waits = server::WaitsForRetake();
  const size_t logged = workstation_.install().ServerLog().size();
  enter_->Delete(accountSet.ztId());
  EXPECT_TRUE(enter_.Failed());
  EXPECT_TRUE(DatabaseExists(accountSet.name()));
  EXPECT_EQ(Int("SELECT count(*) FROM TZ_ZtInfo WHERE l_ZtID = $1", {accountSet.ztId()}), 1);
  const std::string told = "其他程序正在使用此账套,不能删除!请先让其退出。";
  std::vector<std::string> shown;
  for (const ui::Message& m : messages_.Messages()) shown.push_back(m.text);
  EXPECT_EQ(shown, std::vector<std::string>{told});
  EXPECT_NE(workstation_.install().ServerLog().substr(logged).find(told), std::string::npos);
  EXPECT_EQ(server::WaitsForRetake(), waits + 1);
  EXPECT_EQ(Int("SELECT count(*) FROM l_CurrUser WHERE l_ComputerName = 'GONE-9'"), 0);
  const auto computers = PackedGrid::FromVariant(
      Create<ICNewInfo>("gatehouse.cnewinfo")->WorkingComputers(accountSet.ztId()));
  ASSERT_TRUE(computers);
  EXPECT_EQ(computers->Rows(), 0);
  EXPECT_EQ(server::WaitsForRetake(), waits + 1);
}

TEST_F(CEnterTest, DeleteOfASetAWorkstationIsLoggedInToIsRefusedNamingIt) {
  ScratchDatabase accountSet;
  Exec("INSERT INTO TZ_ZtInfo (l_ZtID, l_ZtNumber) VALUES ($1, 9)", {accountSet.ztId()});
  struct Case {
    std::vector<std::string> computers;
    std::string named;
  } cases[] = {{{computer()}, computer()}, {{"LAGER-1", "KASSE-2"}, "KASSE-2,LAGER-1"}};
  for (const Case& c : cases) {
    Exec("DELETE FROM l_CurrUser");
    // Logged in as a workstation logs in, each held by this program while it runs; a row left by
    // a program that is gone (as this one's, written behind its back) is no workstation at work.
    for (const std::string& name : c.computers) StoreLogin({.ztId = accountSet.ztId()}, name);
    if (c.computers[0] != computer()) LogInHolding();
    Exec("INSERT INTO l_CurrUser (l_ZtID, l_ComputerName) VALUES ($1, 'GONE-9')",
         {accountSet.ztId()});
    messages_.Clear();
    enter_->Delete(accountSet.ztId());
    EXPECT_TRUE(enter_.Failed()) << c.named;
    EXPECT_TRUE(DatabaseExists(accountSet.name()));
    EXPECT_EQ(Int("SELECT count(*) FROM TZ_ZtInfo WHERE l_ZtID = $1", {accountSet.ztId()}), 1);
    const std::vector<ui::Message> shown = messages_.Messages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "工作站 " + c.named + " 正在使用此账套,不能删除!请先让其退出。");
  }
  // Another set's workstations do not hold it.
  Exec("UPDATE l_CurrUser SET l_ZtID = l_ZtID + 1");
  enter_->Delete(accountSet.ztId());
  EXPECT_FALSE(enter_.Failed());
  EXPECT_FALSE(DatabaseExists(accountSet.name()));
  Exec("DELETE FROM l_CurrUser WHERE l_ComputerName IN ('LAGER-1', 'KASSE-2')");
}

// Whoever calls, a set is deleted only by a login on this workstation holding the account-set
// window's 删除 right (the super user holds every right): the others are refused in the window's
// words, logged, and the set stays. A call without a login here is told its login ended, as every
// call is; a set that is not there is named.
TEST_F(CEnterTest, DeleteIsRefusedToALoginWithoutTheRightToDeleteSets) {
  ScratchDatabase accountSet;
  Exec("INSERT INTO TZ_ZtInfo (l_ZtID, l_ZtNumber) VALUES ($1, 9)", {accountSet.ztId()});
  const int32_t none = Int("SELECT max(l_ZtID) + 1 FROM TZ_ZtInfo");
  struct Case {
    const char* why;
    std::string rights;
    std::string shown;
    int32_t set = 0;  // 0: the scratch set
  } cases[] = {
      {"holding the account-set window's other rights", "5001,5003,", "您没有操作此功能的权限!"},
      {"holding the right to delete log lines", "5010,", "您没有操作此功能的权限!"},
      {"without a login here", "", server::kSessionEnded},
      {"a set that is not there", kMayDelete,
       "第" + std::to_string(none) + "号账套不存在,不能删除!", none},
  };
  for (const Case& c : cases) {
    Exec("DELETE FROM l_CurrUser");
    if (!c.rights.empty()) LogInHolding(c.rights);
    messages_.Clear();
    const std::vector<std::string> sets = Lines("SELECT l_ZtID FROM TZ_ZtInfo ORDER BY 1");
    const size_t logged = workstation_.install().ServerLog().size();
    auto enter = Create<IEnter>("Gatehouse.Enter");
    enter->Delete(c.set == 0 ? accountSet.ztId() : c.set);
    EXPECT_TRUE(enter.Failed()) << c.why;
    EXPECT_TRUE(DatabaseExists(accountSet.name())) << c.why;
    EXPECT_EQ(Lines("SELECT l_ZtID FROM TZ_ZtInfo ORDER BY 1"), sets) << c.why;
    std::vector<std::string> shown;
    for (const ui::Message& m : messages_.Messages()) shown.push_back(m.text);
    EXPECT_EQ(shown, std::vector<std::string>{c.shown}) << c.why;
    EXPECT_NE(workstation_.install().ServerLog().substr(logged).find(c.shown), std::string::npos)
        << c.why;
  }
  // The super user holds it.
  StoreLogin({.ztId = OwnSet()}, computer());
  enter_->Delete(accountSet.ztId());
  EXPECT_FALSE(enter_.Failed());
  EXPECT_FALSE(DatabaseExists(accountSet.name()));
}

TEST_F(CEnterTest, DeleteTakesTheFinanceSideOfTheSetAndOnlyThat) {
  LogInHolding();
  ScratchDatabase accountSet;
  Exec("INSERT INTO TZ_ZtInfo (l_ZtID, l_ZtNumber) VALUES ($1, 9)", {accountSet.ztId()});
  OwnFinanceDatabases finance;
  const TestServer& server = TestServer::Get();
  const db::ServerLogin login{server.ConnectionString(), server.user, server.password};
  // A set whose id is this one's with a digit more keeps its side.
  const int32_t longer = accountSet.ztId() * 10 + 2;
  for (int32_t year : {2025, 2026}) {
    financedb::MakeFinanceAccountSet(login, {accountSet.ztId(), "旧", "", "", year});
    financedb::MakeFinanceAccountSet(login, {longer, "别的", "", "", year});
  }
  enter_->Delete(accountSet.ztId());
  EXPECT_FALSE(enter_.Failed());
  for (int32_t year : {2025, 2026}) {
    EXPECT_FALSE(
        OwnFinanceDatabases::Exists(financedb::FinanceDatabaseName(accountSet.ztId(), year)));
    EXPECT_TRUE(OwnFinanceDatabases::Exists(financedb::FinanceDatabaseName(longer, year)));
  }
  EXPECT_EQ(finance.Directory("select l_Number from TA_FinanceZt"),
            std::vector<std::string>{std::to_string(longer)});
}

TEST_F(CEnterTest, EnterRecordsTheHostAndAnswersItsId) {
  Exec("INSERT INTO TZ_NtUser (l_NtUserID, l_NTUserName) VALUES (8, 'NT')");
  Variant first, again;
  AsWorkstation("HOST-A", [&] {
    first = enter_->Enter("  HOST-A ", 8, 1, 3, "2026  ");
    again = enter_->Enter("host-a", 8, 2, 4, "2027");
  });
  ASSERT_TRUE(first.isInt());
  EXPECT_GT(first.asInt(), 0);
  EXPECT_EQ(again, first);
  db::Recordset host = Query("SELECT l_HostNumber, l_ZtID, count(*) OVER () FROM TZ_HostInfo");
  EXPECT_EQ(host.Fields(0).AsInt(), 1);
  EXPECT_EQ(host.Fields(1).AsInt(), 2);
  EXPECT_EQ(host.Fields(2).AsInt(), 1);
  EXPECT_EQ(Int("SELECT count(*) FROM TZ_NtUser WHERE l_CurSession = '2027' AND l_CurZtID = 2"), 1);
}

// A host's record is written by that workstation only: from this one (its own computer name)
// another host's is neither made nor changed, and the refusal is logged; the call tells nothing,
// as on its other failures.
TEST_F(CEnterTest, EnterOfAnotherHostIsRefusedAndLogged) {
  Exec("INSERT INTO TZ_NtUser (l_NtUserID, l_NTUserName) VALUES (8, 'NT')");
  AsWorkstation("HOST-A", [&] { enter_->Enter("HOST-A", 8, 1, 3, "2026"); });
  const std::vector<std::string> before = HostsAndUsers();
  ASSERT_EQ(before.size(), 2u);
  for (const char* host : {"HOST-A", "HOST-B"}) {
    auto enter = Create<IEnter>("Gatehouse.Enter");
    EXPECT_EQ(enter->Enter(host, 8, 2, 4, "2027"), Variant::Int(-1)) << host;
    EXPECT_TRUE(enter.Failed()) << host;
    EXPECT_EQ(HostsAndUsers(), before) << host;
    EXPECT_NE(workstation_.install().ServerLog().find(std::string("不能更改其他工作站") + host +
                                                      "的登录信息!"),
              std::string::npos)
        << host;
  }
  EXPECT_EQ(messages_.Count(), 0u);
}

// A login by an NT user deleted meanwhile, or never there, is refused naming it and logged; no
// host record is made or changed for it.
TEST_F(CEnterTest, EnterOfAnNtUserThatIsNotThereIsRefusedNamingIt) {
  Exec("INSERT INTO TZ_NtUser (l_NtUserID, l_NTUserName) VALUES (8, 'NT')");
  AsWorkstation("HOST-A", [&] { enter_->Enter("HOST-A", 8, 1, 3, "2026"); });
  const std::vector<std::string> before = HostsAndUsers();
  ASSERT_EQ(before.size(), 2u);
  // The host known and a host not yet recorded.
  for (const char* host : {"HOST-A", "HOST-C"}) {
    const size_t logged = workstation_.install().ServerLog().size();
    auto enter = Create<IEnter>("Gatehouse.Enter");
    AsWorkstation(host, [&] {
      EXPECT_EQ(enter->Enter(host, 9, 2, 4, "2027"), Variant::Int(-1)) << host;
    });
    EXPECT_TRUE(enter.Failed()) << host;
    EXPECT_EQ(HostsAndUsers(), before) << host;
    EXPECT_NE(workstation_.install().ServerLog().substr(logged).find("NT用户不存在: 9"),
              std::string::npos)
        << host;
  }
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(CEnterTest, OlderModelReadersAnswerTheirGrids) {
  Exec(
      "INSERT INTO TZ_RightInfo VALUES (5, 10001), (5, 10002);"
      "INSERT INTO TZ_Manager VALUES (1, 1, 2), (2, 1, 1);"
      "INSERT INTO TZ_User VALUES (1, 1, '甲 ', 'p', 0, 1, 1), (2, 1, '乙', 'p', 0, 1, 2);"
      "INSERT INTO TZ_NtUser (l_NtUserID, l_NTUserName, l_CurZtID) VALUES (8, 'NT', 1);"
      "INSERT INTO TZ_NtUserInfo VALUES (8, 1)");
  auto rights = PackedGrid::FromVariant(enter_->UserRight(5));
  ASSERT_TRUE(rights);
  EXPECT_EQ(rights->Rows(), 2);
  EXPECT_EQ(rights->Columns(), 1);

  auto users = PackedGrid::FromVariant(enter_->ZtUser(1));
  ASSERT_TRUE(users);
  ASSERT_EQ(users->Rows(), 2);
  EXPECT_EQ(users->CellString(0, 2), "乙");   // its manager comes first
  EXPECT_EQ(users->CellString(1, 2), "甲 ");  // texts as stored
  EXPECT_EQ(users->CellString(1, 3), "");     // no password

  auto sets = PackedGrid::FromVariant(enter_->Account("nt", 0));
  ASSERT_TRUE(sets);
  ASSERT_EQ(sets->Rows(), 1);
  EXPECT_EQ(sets->Columns(), 12);
  EXPECT_EQ(sets->CellString(0, 3), TestServer::Get().user);
  EXPECT_EQ(sets->CellString(0, 4), "");
  EXPECT_EQ(sets->CellString(0, 6), "8");
}

}  // namespace
}  // namespace koval::test
