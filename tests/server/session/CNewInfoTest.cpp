/*
 * Takes logins through their whole life with the gatehouse.cnewinfo object: AddInfo proves the
 * operator and writes a row to l_CurrUser, the readers answer such rows as packed grids,
 * UpdateDateTime keeps a heartbeat in EnterRecorder, and DelInfo ends the login. A row serves as a
 * login while some database connection holds the advisory lock on its l_ID; a row inserted by
 * plain SQL has no holder and counts as dead. Refusals are checked on several sides at once: the
 * answer, the failure noted by the object's reference, the message shown, the server log and the
 * untouched tables.
 */
#include "server/session/ICNewInfo.h"

#include <unistd.h>

#include <functional>
#include <thread>
#include <tuple>
#include <utility>

#include "common/HostInfoRecord.h"
#include "common/SuperUser.h"
#include "common/serverframe/HeldSessionRows.h"
#include "common/serverframe/IDataBase.h"
#include "common/serverframe/SystemSettings.h"
#include "server/base/OperatorPassword.h"
#include "server/session/ICLoginInfo.h"
#include "server/session/IEnter.h"
#include "tests/server/session/GatehouseFixture.h"
#include "tests/support/Eventually.h"
#include "tests/support/FailureTold.h"
#include "tests/support/LoginEnded.h"

namespace koval::test {
namespace {

class CNewInfoTest : public GatehouseTest {
 protected:
  com::Ref<ICNewInfo> info_ = Create<ICNewInfo>("gatehouse.cnewinfo");

  // Counts straight from the table, so rows that no program holds are included, unlike in the
  // readers that look for a live login.
  int32_t Rows() const {
    return Int("SELECT count(*) FROM l_CurrUser WHERE l_ComputerName = $1", {computer()});
  }
};

// A login's proof counts with every check of the operator's password: after five wrong ones from
// this workstation, the right one is refused too until the pause has passed.
TEST_F(CNewInfoTest, FiveWrongLoginsStopTheOperatorsLoginHereForAWhile) {
  const GlobalInfoBlock real = Block();
  // Gives the super user, who logs in as user 0, a known password. It is kept in the system
  // database in the form StoredPassword makes, not as plain text.
  Exec("UPDATE l_Administrator SET l_Password = $1", {admin::StoredPassword("根口令")});
  struct Case {
    int32_t userId;
    std::string password;
  } cases[] = {{12, std::string(Workstation::kTestPassword)}, {0, "根口令"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.userId);
    GlobalInfoBlock block = real;
    block.userId = c.userId;
    block.password = "猜的";
    // The attempts up to the fifth are still told as a plain wrong password. The pause shows from
    // the sixth on, even though that one brings the right password.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(info_->AddInfo(block.ToVariant()), Variant::Int(0));
    EXPECT_EQ(test::MessageTexts(messages_), std::vector<std::string>(5, "密码错误"));
    messages_.Clear();
    block.password = c.password;
    EXPECT_EQ(info_->AddInfo(block.ToVariant()), Variant::Int(0));
    EXPECT_EQ(test::MessageTexts(messages_),
              std::vector<std::string>{"密码错误次数太多,请5分钟后再试!"});
    EXPECT_EQ(Rows(), 0);
    messages_.Clear();
    // Moves the logged failures five minutes into the past instead of waiting. The pause is
    // reckoned from the dates in the account set's TA_Log, so this is enough to let the next login
    // through.
    accountSet_->Exec("UPDATE TA_Log SET l_Date = l_Date - interval '5 minutes'");
    EXPECT_EQ(info_->AddInfo(block.ToVariant()), Variant::Int(1));
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(messages_.Count(), 0u);
    // Ends the login so that the next case starts from no row again, as its check for 0 rows
    // requires.
    EXPECT_EQ(info_->DelInfo(computer()), Variant::Int(1));
  }
}

// The block's name and rights are the caller's say: the row takes the operator's stored ones.
TEST_F(CNewInfoTest, AddInfoStoresTheBlockAsTheSessionRowWithoutThePassword) {
  GlobalInfoBlock block = Block();
  // Both fields are forged on purpose. The row below must show the name and the rights stored for
  // operator 12, with no trace of the 5999 digits.
  block.userName = "冒名";
  block.rights = std::string(5999, '9');
  EXPECT_EQ(info_->AddInfo(block.ToVariant()), Variant::Int(1));
  db::Recordset row = Query(
      "SELECT l_ZtID, l_UserID, l_ManagerID, l_Property, l_LoginTime::date::text, l_UserName, "
      "l_ZtName, l_ServerPassword, l_StartDate::date::text, l_PayBillDate::date::text, "
      "l_Right, l_TradeName, l_Extern FROM l_CurrUser WHERE l_ComputerName = $1",
      {computer()});
  ASSERT_FALSE(row.IsEOF());
  EXPECT_EQ(row.Fields(0).AsInt(), block.ztId);
  EXPECT_EQ(row.Fields(1).AsInt(), 12);
  EXPECT_EQ(row.Fields(2).AsInt(), 4);
  EXPECT_EQ(row.Fields(3).AsInt(), 1);
  EXPECT_EQ(row.Fields(4).AsText(), "2026-12-13");
  EXPECT_EQ(row.Fields(5).AsText(), "张三");
  EXPECT_EQ(row.Fields(6).AsText(), "演示账套");
  // The password served as proof in the block and is not kept in the row.
  EXPECT_EQ(row.Fields(7).AsText(), "");
  EXPECT_EQ(row.Fields(8).AsText(), "2026-01-01");
  EXPECT_EQ(row.Fields(9).AsText(), "2026-11-30");
  EXPECT_EQ(row.Fields(10).AsText(), "10000,10001,");
  EXPECT_EQ(row.Fields(11).AsText(), "商贸");
  EXPECT_EQ(row.Fields(12).AsText(), "某某公司");
  EXPECT_EQ(messages_.Count(), 0u);
}

// A login proves who it is with the operator's password, checked as the login checks it; what it
// does not prove writes nothing, is told, and is logged without the password.
TEST_F(CNewInfoTest, ALoginThatDoesNotProveItsOperatorWritesNoRow) {
  const GlobalInfoBlock real = Block();
  Exec("UPDATE l_Administrator SET l_Password = $1", {admin::StoredPassword("根口令")});
  const std::string guessed = "猜的口令";
  struct Case {
    // The told text is expected both as the message on the workstation and inside the server log.
    const char* why;
    int32_t userId;
    std::string password;
    std::string told;
  } cases[] = {
      {"the super user, a wrong password", 0, guessed, "密码错误"},
      {"the super user, no password", 0, "", "密码错误"},
      {"an operator, a wrong password", 12, guessed, "密码错误"},
      {"an operator, no password", 12, "", "密码错误"},
      {"an operator, its password with a blank before it", 12,
       " " + std::string(Workstation::kTestPassword), "密码错误"},
      {"an operator that is not there", 4321, std::string(Workstation::kTestPassword),
       "操作员不存在: 4321"},
  };
  for (const Case& c : cases) {
    messages_.Clear();
    GlobalInfoBlock forged = real;
    forged.userId = c.userId;
    forged.password = c.password;
    // The block claims the super user's name and rights in each case, so a login that went by
    // these fields instead of the password would show up as a written row.
    forged.userName = std::string(kSuperUserName);
    forged.rights = std::string(kSuperUserRights);
    // The log keeps growing, so its length before the call marks where the text of this call
    // begins.
    const size_t logged = workstation_.install().ServerLog().size();
    // A new object for each case, so that Failed() speaks of this call and not of an earlier one.
    auto info = Create<ICNewInfo>("gatehouse.cnewinfo");
    EXPECT_EQ(info->AddInfo(forged.ToVariant()), Variant::Int(0)) << c.why;
    EXPECT_TRUE(info.Failed()) << c.why;
    EXPECT_EQ(Rows(), 0) << c.why;
    EXPECT_EQ(test::MessageTexts(messages_), std::vector<std::string>{c.told}) << c.why;
    const std::string log = workstation_.install().ServerLog().substr(logged);
    EXPECT_NE(log.find(c.told), std::string::npos) << c.why << ": " << log;
    // An empty password is left out because searching for an empty string succeeds at position 0
    // and the check would fail for no reason.
    if (!c.password.empty()) EXPECT_EQ(log.find(c.password), std::string::npos) << c.why;
  }
  // An account set that is not there takes no login, the super user's with its password neither.
  for (const auto& [userId, password] : {std::pair<int32_t, std::string>{12, real.password},
                                         std::pair<int32_t, std::string>{0, "根口令"}}) {
    messages_.Clear();
    GlobalInfoBlock elsewhere = real;
    // The passwords are the right ones here, so the refusal can only come from the account set
    // number.
    elsewhere.ztId = 9999;
    elsewhere.userId = userId;
    elsewhere.password = password;
    const size_t logged = workstation_.install().ServerLog().size();
    EXPECT_EQ(info_->AddInfo(elsewhere.ToVariant()), Variant::Int(0)) << userId;
    EXPECT_EQ(test::MessageTexts(messages_),
              std::vector<std::string>{"第9999号账套不存在,不能登录!"})
        << userId;
    EXPECT_NE(workstation_.install().ServerLog().substr(logged).find("第9999号账套不存在,不能登录!"),
              std::string::npos)
        << userId;
    EXPECT_EQ(Rows(), 0) << userId;
  }

  // The passwords that prove it, with the field's trailing blanks, write the stored operator.
  struct Proven {
    // Trailing blanks are ignored in the password, as the super user's two show, while the leading
    // blank in the refused cases above makes it a different password.
    int32_t userId;
    std::string password;
    std::string name, rights;
  } proven[] = {
      {0, "根口令  ", std::string(kSuperUserName), std::string(kSuperUserRights)},
      {12, std::string(Workstation::kTestPassword), "张三", "10000,10001,"},
  };
  for (const Proven& p : proven) {
    messages_.Clear();
    GlobalInfoBlock block = real;
    block.userId = p.userId;
    block.password = p.password;
    block.userName = "冒名";
    block.rights = "1,2,3,";
    ASSERT_EQ(info_->AddInfo(block.ToVariant()), Variant::Int(1)) << p.userId;
    EXPECT_EQ(Lines("SELECT concat_ws('|', l_UserID, l_UserName, l_Right) FROM l_CurrUser "
                    "WHERE l_ComputerName = $1",
                    {computer()}),
              std::vector<std::string>{std::to_string(p.userId) + "|" + p.name + "|" + p.rights});
    EXPECT_EQ(messages_.Count(), 0u);
    EXPECT_EQ(info_->DelInfo(computer()), Variant::Int(1));
  }
  // Searches the whole log, successful logins included, for the operator's password.
  EXPECT_EQ(workstation_.install().ServerLog().find(Workstation::kTestPassword), std::string::npos);
}

TEST_F(CNewInfoTest, AddInfoStoresAnEmptyDateAs1900AndTwoCallsTwoRows) {
  GlobalInfoBlock block = Block();
  // An empty date is no error: it is stored as 1900-01-01. A malformed one such as month 13 is
  // refused by the database and writes no row.
  block.payBillDate = "";
  EXPECT_EQ(info_->AddInfo(block.ToVariant()), Variant::Int(1));
  EXPECT_EQ(info_->AddInfo(block.ToVariant()), Variant::Int(1));
  // AddInfo does not look for an earlier row of the same workstation, so a repeated login adds a
  // second one.
  EXPECT_EQ(Rows(), 2);
  EXPECT_EQ(Int("SELECT count(*) FROM l_CurrUser WHERE l_PayBillDate = '1900-01-01'"), 2);
}

TEST_F(CNewInfoTest, AddInfoRefusesWhatIsNoWholeBlockAndWritesNothing) {
  const std::string whole = Block().ToBytes();
  // A whole block is 6700 bytes. The cases come close to it in different ways: the number 6700 as
  // an integer is not a block of that size, and 6699 bytes are one too few. None may be padded or
  // read in part.
  struct Case {
    const char* why;
    Variant var;
  } cases[] = {
      {"empty", Variant()},
      {"an integer", Variant::Int(6700)},
      {"one byte short", Variant::Bytes(whole.substr(0, 6699))},
      {"a short text", Variant::Text("WS")},
  };
  const std::string told = "登录信息不完整,不能登录!";
  for (const Case& c : cases) {
    messages_.Clear();
    const size_t logged = workstation_.install().ServerLog().size();
    auto info = Create<ICNewInfo>("gatehouse.cnewinfo");
    EXPECT_EQ(info->AddInfo(c.var), Variant::Int(0)) << c.why;
    EXPECT_TRUE(info.Failed()) << c.why;
    EXPECT_EQ(test::MessageTexts(messages_), std::vector<std::string>{told}) << c.why;
    EXPECT_NE(workstation_.install().ServerLog().substr(logged).find(told), std::string::npos)
        << c.why;
  }
  EXPECT_EQ(Rows(), 0);
}

TEST_F(CNewInfoTest, AddInfoWithAMalformedDateShowsTheServersMessageAndAnswers0) {
  GlobalInfoBlock block = Block();
  block.loginTime = "2026-13-45";
  EXPECT_EQ(info_->AddInfo(block.ToVariant()), Variant::Int(0));
  EXPECT_EQ(Rows(), 0);
  ASSERT_EQ(messages_.Count(), 1u);
  // The text itself comes from the database server and may vary, so the caption and the count of
  // messages are checked.
  EXPECT_EQ(messages_.Messages()[0].caption, "提示");
}

TEST_F(CNewInfoTest, DelInfoAnswers1WhileThereWasARowAnd0After) {
  EXPECT_EQ(info_->DelInfo(computer()), Variant::Int(0));
  info_->AddInfo(Block().ToVariant());
  // Two rows are written so that the single DelInfo below has to remove both of them and still
  // answers 1, not the number of rows.
  info_->AddInfo(Block().ToVariant());
  // The computer name is found without regard to case.
  std::string lower = computer();
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which a plain char can hold.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(info_->DelInfo(lower), Variant::Int(1));
  EXPECT_EQ(Rows(), 0);
  EXPECT_EQ(info_->DelInfo(computer()), Variant::Int(0));
}

// A program writes and ends the login of its own workstation only (its computer name): without a
// session, as the login writes before it has one, and with one of its own, another workstation's
// name is refused, told and logged, and that workstation's rows stay as they were.
TEST_F(CNewInfoTest, AnotherWorkstationsLoginIsNeitherWrittenNorEndedFromHere) {
  // The process id keeps the name apart from those of other test runs on the same server.
  const std::string other = "WSB" + std::to_string(getpid());
  // Supplies the l_CurrUser row of the other workstation, and must stay in scope while its rows
  // are compared.
  const LoginElsewhere elsewhere(Workstation::Login{.ztId = Block().ztId}, other);
  Exec("INSERT INTO EnterRecorder VALUES ($1, 30, localtimestamp - interval '1 hour')", {other});
  Exec(
      "INSERT INTO l_LoginInfo (l_Computer, l_ZtName, l_UserName, l_Date)"
      " VALUES ($1, '账套乙', '王五', '2026-12-01')",
      {other});
  // Gathers the other workstation's rows from the three tables the calls could touch, one line of
  // text per row, so that a single comparison notices a changed, added or removed row.
  auto rowsOfOther = [&] {
    return Lines(
        "SELECT concat_ws('|', l_ID, l_ZtID, l_UserName, l_LoginTime) FROM l_CurrUser"
        " WHERE l_ComputerName = $1"
        " UNION ALL SELECT concat_ws('|', L_EmployeeID, L_UpDate) FROM EnterRecorder"
        " WHERE L_ComputerName = $1"
        " UNION ALL SELECT concat_ws('|', l_ZtName, l_UserName, l_Date)"
        " FROM l_LoginInfo WHERE l_Computer = $1",
        {other});
  };
  const std::vector<std::string> before = rowsOfOther();
  // One row from each table. Without this check an empty snapshot would match an empty result
  // later and the comparison would prove nothing.
  ASSERT_EQ(before.size(), 3u);
  GlobalInfoBlock block = Block();
  block.computerName = other;
  const std::string changeRefused = "不能更改其他工作站" + other + "的登录信息!";
  using Info = com::Ref<ICNewInfo>;
  using Login = com::Ref<ICLoginInfo>;
  struct Case {
    const char* call;
    // Through the objects' references, which note a failed call.
    std::function<Variant(Info&, Login&)> make;
    std::string told;
  } cases[] = {
      {"AddInfo", [&](Info& i, Login&) { return i->AddInfo(block.ToVariant()); }, changeRefused},
      {"UpdateDateTime", [&](Info& i, Login&) { return i->UpdateDateTime(other, 12); },
       changeRefused},
      {"AddToLoginInfo",
       [&](Info&, Login& l) { return l->AddToLoginInfo(other, "演示账套", "张三", "2026-12-13"); },
       changeRefused},
      {"DelInfo", [&](Info& i, Login&) { return i->DelInfo(other); },
       "不能结束其他工作站" + other + "的登录!"},
  };
  // Counts occurrences instead of searching once, because three of the calls are refused with the
  // same text and each is tried twice. The log must grow by exactly one entry per call.
  auto timesLogged = [&](const std::string& text) {
    const std::string log = workstation_.install().ServerLog();
    size_t times = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++times;
    return times;
  };
  // The round without a session has to come first, since the row written for the second round
  // stays until the end of the test. It is the one row counted in the last line.
  for (const bool ownSession : {false, true}) {
    if (ownSession) ASSERT_EQ(info_->AddInfo(Block().ToVariant()), Variant::Int(1));
    for (const Case& c : cases) {
      messages_.Clear();
      const size_t logged = timesLogged(c.told);
      auto info = Create<ICNewInfo>("gatehouse.cnewinfo");
      auto login = Create<ICLoginInfo>("gatehouse.clogininfo");
      EXPECT_EQ(c.make(info, login), Variant::Int(0)) << c.call << " " << ownSession;
      // Each case uses one of the two objects, so the failure is noted by one reference or the
      // other.
      EXPECT_TRUE(info.Failed() || login.Failed()) << c.call << " " << ownSession;
      EXPECT_EQ(rowsOfOther(), before) << c.call << " " << ownSession;
      EXPECT_EQ(test::MessageTexts(messages_), std::vector<std::string>{c.told})
          << c.call << " " << ownSession;
      EXPECT_EQ(timesLogged(c.told), logged + 1) << c.call << " " << ownSession;
    }
  }
  EXPECT_EQ(Rows(), 1);
}

TEST_F(CNewInfoTest, GetTextInfoAnswersTheRowsOrAnEmptyGrid) {
  auto empty = PackedGrid::FromVariant(info_->GetTextInfo(computer()));
  ASSERT_TRUE(empty);
  // No rows still gives a grid with its four columns. An empty Variant means something else,
  // namely that the database could not be reached.
  EXPECT_EQ(empty->Rows(), 0);
  EXPECT_EQ(empty->Columns(), 4);

  info_->AddInfo(Block().ToVariant());
  auto grid = PackedGrid::FromVariant(info_->GetTextInfo(computer()));
  ASSERT_TRUE(grid);
  ASSERT_EQ(grid->Rows(), 1);
  EXPECT_EQ(grid->CellString(0, 0), "演示账套");
  EXPECT_EQ(grid->CellString(0, 1), "张三");
  EXPECT_EQ(grid->CellString(0, 2), "2026-12-13");
  EXPECT_EQ(grid->CellString(0, 3), "商贸");
}

TEST_F(CNewInfoTest, ProbesOfAServerThatDoesNotAnswerLeaveTheAnswerEmptyAndSayNothing) {
  const TestServer& s = TestServer::Get();
  EXPECT_TRUE(info_->IsCanEnter(computer(), s.Address(), s.user, s.password).isString());
  EXPECT_EQ(info_->IsDataBaseHas(s.Address(), s.user, s.password), Variant::Int(1));
  EXPECT_TRUE(info_->IsCanEnter(computer(), s.Address(), s.user, "wrong").isEmpty());
  EXPECT_TRUE(info_->IsDataBaseHas(s.Address(), "nobody", s.password).isEmpty());

  // Port 1 on the local machine stands for a server that does not answer. This comes last because
  // it changes the settings that later calls on the workstation would use.
  server::WriteSystemSettings(workstation_.install().folder().string(),
                              {"SQLSERVER", "127.0.0.1,1", s.user, s.password});
  EXPECT_TRUE(info_->GetTextInfo(computer()).isEmpty());
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(CNewInfoTest, SessionReadersAnswerEighteenColumnsWithThePasswordEmpty) {
  const GlobalInfoBlock block = Block();
  info_->AddInfo(block.ToVariant());
  // Even a row some older writer left with a password answers none.
  Exec("UPDATE l_CurrUser SET l_ServerPassword = 'secret'");
  for (const Variant& answer : {info_->getNewOutInfo(computer()), info_->OutInfo()}) {
    auto grid = PackedGrid::FromVariant(answer);
    ASSERT_TRUE(grid);
    // OutInfo takes no workstation name, so a minimum is asked for rather than an exact number of
    // rows.
    ASSERT_GE(grid->Rows(), 1);
    EXPECT_EQ(grid->Columns(), 18);
    EXPECT_EQ(grid->CellString(0, 0), std::to_string(block.ztId));
    EXPECT_EQ(grid->CellString(0, 4), "");
    EXPECT_EQ(grid->CellString(0, 9), "10000,10001,");
    EXPECT_EQ(grid->CellString(0, 13), computer());
    EXPECT_EQ(grid->CellString(0, 17), "某某公司");
  }
  auto rights = PackedGrid::FromVariant(info_->getNewOutInfo1(computer()));
  ASSERT_TRUE(rights);
  EXPECT_EQ(rights->Columns(), 2);
  EXPECT_EQ(rights->CellString(0, 0), "10000,10001,");
  EXPECT_EQ(rights->CellString(0, 1), "1");
}

// The readers of a workstation's login answer the rows that serve as it, in the order they were
// written, and the host record is the first of them: a row left by a program that is gone is
// none. The title's reader answers every row.
TEST_F(CNewInfoTest, TheLoginsReadersAnswerTheRowsHeldTheHostRecordTheFirst) {
  // Written by plain SQL, this row has no program holding its lock. It is also the oldest, so a
  // reader that went by order alone would take it for the host record.
  Exec(
      "INSERT INTO l_CurrUser (l_ZtID, l_ZtName, l_Server, l_ServerUser, l_ServerPassword, "
      "l_StartDate, l_UserID, l_UserName, l_LoginTime, l_Right, l_ManagerID, l_ManagerName, "
      "l_PayBillDate, l_ComputerName, l_Bwb, l_TradeName, l_Property, l_Extern) "
      "VALUES (7, '演示账套', '', '', '', current_date, 30, '王五', current_date, '9,', 0, '', "
      "current_date, $1, '', '', 0, '')",
      {computer()});
  for (const auto& [id, name, rights] :
       {std::tuple{12, "张三", "1,"}, std::tuple{13, "李四", "2,"}}) {
    GlobalInfoBlock block = Block();
    // AddInfo takes the name and rights from the stored operator, so each one must be prepared
    // with its own before it logs in. The rights "1," and "2," then tell the rows apart.
    PrepareOperator({.ztId = block.ztId, .userId = id, .userName = name, .rights = rights});
    block.userId = id;
    ASSERT_EQ(info_->AddInfo(block.ToVariant()), Variant::Int(1));
  }
  auto rows = PackedGrid::FromVariant(info_->getNewOutInfo(computer()));
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->Rows(), 2);
  EXPECT_EQ(rows->CellString(0, 7), "张三");
  EXPECT_EQ(rows->CellString(0, 9), "1,");
  EXPECT_EQ(rows->CellString(1, 7), "李四");
  auto rights = PackedGrid::FromVariant(info_->getNewOutInfo1(computer()));
  ASSERT_TRUE(rights);
  ASSERT_EQ(rights->Rows(), 2);
  EXPECT_EQ(rights->CellString(0, 0), "1,");
  const Variant host = Create<IDataBase>("Gatehouse.DataBase")->HostInfo(1);
  ASSERT_TRUE(host.isBytes());
  EXPECT_EQ(HostInfoRecord::FromBytes(host.str())->userName, "张三");
  auto title = PackedGrid::FromVariant(info_->GetTextInfo(computer()));
  ASSERT_TRUE(title);
  // Two held rows and the dead one: the readers above passed over the dead row without removing
  // it.
  EXPECT_EQ(title->Rows(), 3);
  EXPECT_EQ(messages_.Count(), 0u);
}

// A workstation whose rows no program holds costs one reader the wait: that reader removes the
// rows, naming the workstation in the log, and the readers after it do not wait. The row another
// running program holds, and the row whose program takes its lock back while the reader looks
// again, stay and serve.
TEST_F(CNewInfoTest, ARowNoProgramHoldsCostsOneReaderTheWaitAndIsRemoved) {
  const std::string pid = std::to_string(getpid());
  // This connection plays the part of another running program. It writes the rows and later holds
  // their locks, which last until they are released or the connection closes.
  db::Connection program;
  workstation_.systemDatabase().Open(program);
  // Returns the new row's l_ID, which is the second half of its lock key.
  auto row = [&](const std::string& computer, int32_t userId) {
    return program
        .Execute(
            "INSERT INTO l_CurrUser (l_ZtID, l_ZtName, l_Server, l_ServerUser, l_UserID, "
            "l_UserName, l_ManagerName, l_ComputerName, l_Bwb, l_Extern) "
            "VALUES (7, '演示账套', '', '', $2, '王五', '', $1, '', '') RETURNING l_ID",
            {computer, userId})
        .Fields(0)
        .AsInt();
  };
  auto rowsOf = [&](const std::string& computer) {
    return Int("SELECT count(*) FROM l_CurrUser WHERE l_ComputerName = $1", {computer});
  };

  const std::string gone = "GONE-" + pid;
  row(gone, 30);
  const size_t logged = workstation_.install().ServerLog().size();
  // The number of waits so far is the base for the rest of the test: the dead row brings it to
  // before + 1, the held row leaves it there, and the row that is taken back brings it to before +
  // 2.
  const int before = server::WaitsForRetake();
  EXPECT_EQ(info_->CurrentComputerName(30), Variant::Int(0));
  EXPECT_EQ(server::WaitsForRetake(), before + 1);
  EXPECT_EQ(rowsOf(gone), 0);
  const std::string log = workstation_.install().ServerLog().substr(logged);
  EXPECT_NE(log.find("工作站" + gone + "的登录已没有程序使用,已删除。"), std::string::npos) << log;
  EXPECT_EQ(info_->CurrentComputerName(30), Variant::Int(0));
  // With the dead row removed, this reader has nothing to wait for either, and the count stays at
  // before + 1.
  EXPECT_EQ(info_->OtherComputerOfUser(computer(), 30, 7), Variant::Text(""));
  EXPECT_EQ(server::WaitsForRetake(), before + 1);

  const std::string held = "HELD-" + pid;
  // The lock is taken on the pair of session key and row id before any reader looks, so this row
  // is found alive at once.
  program.Execute("SELECT pg_advisory_lock($1, $2)", {server::kSessionLockKey, row(held, 31)});
  EXPECT_EQ(info_->CurrentComputerName(31), Variant::Text(held));
  EXPECT_EQ(server::WaitsForRetake(), before + 1);
  EXPECT_EQ(rowsOf(held), 1);

  const std::string back = "BACK-" + pid;
  const int32_t backRow = row(back, 32);
  auto reader = Create<ICNewInfo>("gatehouse.cnewinfo");
  Variant answer;
  std::thread reading([&] { answer = reader->CurrentComputerName(32); });
  // Waits until the counter shows the reader in its pause. Taking the lock sooner would let it
  // find the row held at first look, and the second look would go untested.
  const bool looking = Eventually([&] { return server::WaitsForRetake() == before + 2; });
  program.Execute("SELECT pg_advisory_lock($1, $2)", {server::kSessionLockKey, backRow});
  // The join must come before the assertion: a failed ASSERT leaves the function, and destroying a
  // thread that is still joinable ends the whole process. It also makes answer ready to be read.
  reading.join();
  ASSERT_TRUE(looking);
  EXPECT_EQ(answer, Variant::Text(back));
  EXPECT_EQ(rowsOf(back), 1);
  EXPECT_EQ(messages_.Count(), 0u);
  program.Execute("DELETE FROM l_CurrUser WHERE l_ComputerName IN ($1, $2)", {held, back});
}

// A call that checks the login's rights, made on a workstation whose row no program holds, looks
// again once: the reading of the rights finds the row dead, and the rest of the call (its frame's
// host record) does not wait for it a second time. The call is told the login ended, once.
TEST_F(CNewInfoTest, ARightsCheckedCallUnderADeadRowLooksAgainOnce) {
  // A row for user 0 on this very workstation, inserted without taking its lock, so the call below
  // runs under a login that no program holds.
  Exec("INSERT INTO l_CurrUser (l_ZtID, l_ZtName, l_Server, l_ServerUser, l_UserID, l_UserName, "
       "l_ManagerName, l_ComputerName, l_Bwb, l_Extern) "
       "VALUES (7, '演示账套', '', '', 0, '超级用户', '', $1, '', '')",
       {computer()});
  const int before = server::WaitsForRetake();
  auto enter = Create<IEnter>("Gatehouse.Enter");
  enter->Delete(987654);
  EXPECT_TRUE(enter.Failed());
  // A second increase would mean that the host record waited again for a row the rights check had
  // already found dead.
  EXPECT_EQ(server::WaitsForRetake(), before + 1);
  EXPECT_EQ(test::MessageTexts(messages_), test::LoginEndedOnce());
  EXPECT_EQ(Rows(), 0);
}

TEST_F(CNewInfoTest, CurrentComputerNameFindsTheOperatorsSession) {
  // The type of the answer tells the outcomes apart: the integer 0 for no session, a text with the
  // computer name when there is one.
  EXPECT_EQ(info_->CurrentComputerName(12), Variant::Int(0));
  info_->AddInfo(Block().ToVariant());
  EXPECT_EQ(info_->CurrentComputerName(12), Variant::Text(computer()));
}

TEST_F(CNewInfoTest, IsHaveUserCountsOnlyAnotherComputersHeartbeatYoungerThan50Seconds) {
  // The ages sit close to the limit: 49 seconds still counts and 50 does not. An hour and 10
  // seconds catches a comparison that looks at the seconds part alone, and -10 seconds puts the
  // heartbeat in the future.
  struct Case {
    const char* why;
    const char* computerName;  // nullptr: no heartbeat
    const char* age;
    int32_t expected;
  } cases[] = {
      {"49 seconds old", "OTHER", "49 seconds", 1},
      {"50 seconds old", "OTHER", "50 seconds", 0},
      {"an hour and 10 seconds old", "OTHER", "1 hour 10 seconds", 0},
      {"dated in the future", "OTHER", "-10 seconds", 0},
      {"the asking computer's own", nullptr, "10 seconds", 0},
      {"no heartbeat at all", "", "", 0},
  };
  int32_t operatorId = 100;
  for (const Case& c : cases) {
    // Each case gets an operator number of its own, 101 to 106, so the heartbeats of earlier cases
    // cannot affect its answer.
    ++operatorId;
    // A null name becomes the asking computer's own, and an empty one means that no heartbeat is
    // written.
    std::string from = c.computerName ? c.computerName : computer();
    if (!from.empty())
      Exec("INSERT INTO EnterRecorder VALUES ($1, $2, localtimestamp - $3::interval)",
           {from, operatorId, c.age});
    EXPECT_EQ(info_->IsHaveUser(computer(), operatorId), Variant::Int(c.expected)) << c.why;
  }
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(CNewInfoTest, UpdateDateTimeInsertsTheHeartbeatThenUpdatesIt) {
  EXPECT_EQ(info_->UpdateDateTime(computer(), 5), Variant::Int(0));
  // The same workstation reports another operator: its one row passes from operator 5 to 6 and no
  // second row appears.
  EXPECT_EQ(info_->UpdateDateTime(computer(), 6), Variant::Int(0));
  db::Recordset rs = Query(
      "SELECT L_EmployeeID, localtimestamp - L_UpDate < interval '1 minute' FROM EnterRecorder "
      "WHERE L_ComputerName = $1",
      {computer()});
  ASSERT_EQ(rs.RowCount(), 1);
  EXPECT_EQ(rs.Fields(0).AsInt(), 6);
  EXPECT_EQ(rs.Fields(1).AsInt(), 1);
  // Seen from another computer the fresh heartbeat counts, which ties the row written here to what
  // IsHaveUser reads.
  EXPECT_EQ(info_->IsHaveUser("ANOTHER", 6), Variant::Int(1));
}

}  // namespace
}  // namespace koval::test
