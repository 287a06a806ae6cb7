/*
 * Creates account sets through ICreateDatabase::CreateZt on the test server, restored from a
 * template backup or copied from another set, and checks the directory rows, the databases, the
 * messages and the server log. Each test first reserves a number with ReservedSetNumber, then
 * points the directory's id sequence at it with NextSetGets, and only then calls CreateZt. So the
 * database name is known beforehand, parallel test processes stay apart, and the reservation drops
 * the database at the end.
 */
#include "server/admin/booksetup/ICreateDatabase.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>

#include "common/serverframe/ConnectData.h"
#include "common/serverframe/PasswordHash.h"
#include "platform/com/CreateObject.h"
#include "platform/db/Pool.h"
#include "platform/text/Trim.h"
#include "platform/ui/MessageHook.h"
#include "server/admin/booksetup/AccountSetTemplate.h"
#include "server/admin/vaultkeep/DatabaseDump.h"
#include "standins/financedb/FinanceDatabase.h"
#include "standins/financedb/permhall/IToKovalOperate.h"
#include "tests/support/AccountSet.h"
#include "tests/support/Catalogue.h"
#include "tests/support/Command.h"
#include "tests/support/DatabaseSnapshot.h"
#include "tests/support/FinanceDatabases.h"
#include "tests/support/GridLines.h"
#include "tests/support/TestServer.h"
#include "tests/support/Workstation.h"

namespace koval::test {
namespace {

using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

// The account-set number a creation of this test will get, kept from every other test process
// while the test runs: the databases it names ("Nadrel%04d") are the server's, not the test's.
// The database made under it goes when the test ends.
class ReservedSetNumber {
 public:
  // A number of four digits, or from `from` on.
  explicit ReservedSetNumber(int32_t from = 0) {
    // The advisory lock taken below belongs to this server session, so the connection is marked as
    // carrying session state before the first attempt.
    TestServer::Get().Open(lock_);
    lock_.MarkSessionState();
    // Starting from the process id spreads parallel test processes over 1000 to 8999: pid 12345
    // starts at 1000 + 4345 = 5345.
    const int32_t first = from > 0 ? from : 1000 + getpid() % 8000;
    // Without `from` the search wraps within four digits: 5345 is followed by 5346, and 9999 by
    // 9999 % 9999 + 1 = 1. With `from` it only counts upwards. The loop has no end of its own and
    // runs until a number is free.
    for (int32_t n = first;; n = from > 0 ? n + 1 : n % 9999 + 1) {
      // The try variant answers at once instead of waiting, so a number held by another session is
      // passed over. Two reservations in one test start at the same number, and the second moves
      // on because the first holds its lock on a connection of its own.
      if (lock_.Execute("select pg_try_advisory_lock(7243, $1)", {n}).Fields(0).AsText() != "t")
        continue;
      // Set before the check below, because Database() builds the name from number_.
      number_ = n;
      // A number whose database already exists is given back and skipped, since the destructor
      // would otherwise drop a database this test did not make.
      if (!vaultkeep::DatabaseExists(lock_, Database())) return;
      lock_.Execute("select pg_advisory_unlock(7243, $1)", {n});
    }
  }
  // The body runs before lock_ is destroyed, so the database is dropped while the number is still
  // reserved and no other process can be creating under it.
  ~ReservedSetNumber() { TestServer::Get().DropDatabase(Database()); }
  ReservedSetNumber(const ReservedSetNumber&) = delete;
  ReservedSetNumber& operator=(const ReservedSetNumber&) = delete;

  int32_t number() const { return number_; }
  // The directory row keeps the name in mixed case, while the database on the server has it in
  // lower case, so the name is folded for every direct look at the server.
  std::string Database() const { return text::AsciiLower(server::AccountSetDatabaseName(number_)); }

 private:
  // Must stay open as long as the object lives: PostgreSQL releases a session's advisory locks
  // when the session ends.
  db::Connection lock_;
  int32_t number_ = 0;
};

// A workstation before login, with the template backup in its data folder.
class CreateZtTest : public ::testing::Test {
 protected:
  // The defaults describe a creation that succeeds: a new set from the template (copyZtId 0) with
  // basic information (isBuildSubject 1). A test changes only the fields it is about.
  struct Request {
    std::string ztName = "新账套";
    std::string unitName = "某某公司";
    int32_t trade = 1;
    int32_t isBuildSubject = 1;
    std::string startSession = "2026-01-01";
    std::string user;
    std::string password;
    std::string bwb;
    int32_t copyZtId = 0;
    int32_t calSort = 0;
    // Kept apart from the server user, which CreateZt takes from TestServer, so a case can send a
    // wrong password while the test's own connections go on working.
    std::string serverPassword = TestServer::Get().password;
    std::string server = TestServer::Get().Address();
  };

  // Answers what the server answers: Int 1 for a set that was made, an empty Variant for a
  // refusal. A creator that cannot be made also gives an empty Variant, but has failed the
  // expectation by then.
  Variant CreateZt(const Request& r) {
    auto creator = com::CreateInstance<ICreateDatabase>("Booksetup.CreateDatabase");
    EXPECT_TRUE(creator);
    if (!creator) return Variant();
    const TestServer& s = TestServer::Get();
    return creator->CreateZt(workstation_.computerName(), r.ztName, r.unitName, r.server, s.user,
                             r.serverPassword, r.trade, r.isBuildSubject, r.startSession,
                             "3000-1-1", r.user, r.password, workstation_.computerName(), r.bwb,
                             r.copyZtId, r.calSort);
  }
  // The next creation gets the reserved number.
  void NextSetGets(const ReservedSetNumber& reserved) const {
    // The false tells setval that the value has not been used yet, so the next id drawn is the
    // number itself; with true, 5345 would give 5346. The call counts for one creation, so it is
    // repeated before each.
    Directory("select setval(pg_get_serial_sequence('tz_ztinfo', 'l_ztid'), $1, false)",
              {reserved.number()});
  }
  // Runs on a fresh connection to the workstation's system database, and serves statements that
  // change the directory as well as queries.
  Lines Directory(const std::string& sql, const db::Params& params = {}) const {
    db::Connection c;
    workstation_.systemDatabase().Open(c);
    return Rows(c, sql, params);
  }
  // The database's content; no session of this process stays on it, so it can be copied as a
  // template afterwards.
  static Lines SnapshotOf(const std::string& database) {
    Lines snapshot;
    {
      // The inner block ends this connection before the pool's sessions on the database are
      // closed.
      db::Connection c;
      TestServer::Get().Open(c, database);
      snapshot = DatabaseSnapshot(c);
    }
    db::Pool::Instance().CloseDatabase(database);
    return snapshot;
  }
  static bool DatabaseExists(const std::string& database) {
    db::Connection c;
    TestServer::Get().Open(c);
    return vaultkeep::DatabaseExists(c, database);
  }
  fs::path TemplateFile() const {
    return booksetup::TemplateBackupPath(workstation_.install().folder().string());
  }
  // The template backup as the installation carries it: a dump of the delivered account set.
  void WriteTemplateBackup() const {
    // The folder is made first because the dump is written straight into it. The path is the one
    // under the workstation's install folder, the same one the template tool's test expects its
    // file at.
    const TestServer& s = TestServer::Get();
    server::ConnectData helper;
    fs::create_directories(TemplateFile().parent_path());
    vaultkeep::DumpDatabase(vaultkeep::ServerLoginFor(helper, s.Address(), s.user, s.password),
                            AccountSet::TemplateName(), TemplateFile().string());
  }

  // Booksetup holds the creator under test; Permhall is there for the finance login that one test
  // tries on the new set.
  Workstation workstation_{Workstation::Login{.loggedIn = false},
                           {"Gatehouse", "Booksetup", "Permhall"}};
  ui::MessageRecorder messages_;
  OwnFinanceDatabases finance_;
};

TEST_F(CreateZtTest, ANewSetIsRestoredFromTheTemplateAndListed) {
  WriteTemplateBackup();
  // Both are reserved up front and get different numbers, as the first still holds its lock while
  // the second searches.
  ReservedSetNumber first, second;
  // The first set of an empty directory gets code 1.
  Directory("delete from TZ_ZtInfo");
  NextSetGets(first);
  Request plain;
  // The quotes, semicolon and comment dashes have to arrive as plain text: the row read back below
  // must hold this name unchanged, in a table that still exists.
  plain.ztName = "O'Neil \"账套\"; drop table TZ_ZtInfo;--";
  // The blanks around the name must be gone in the directory, where 管理员 is expected.
  plain.user = "  管理员 ";
  plain.password = "秘密";
  EXPECT_EQ(CreateZt(plain), Variant::Int(1));
  EXPECT_EQ(messages_.Count(), 0u);

  const TestServer& s = TestServer::Get();
  const std::string firstId = std::to_string(first.number());
  EXPECT_EQ(
      Directory("select l_ZtID, l_ZtNumber, l_ZtName, l_Extern, l_StartDate::date,"
                " l_PaybillDate::date, l_Property, l_Bwb, l_Service, l_ServiceUser,"
                " l_ServicePassword, l_ZtSuperUser, l_IsUse, l_cbtype, l_warn,"
                " l_DatabaseName from TZ_ZtInfo"),
      Lines{firstId + "|1|" + plain.ztName + "|某某公司|2026-01-01|2005-09-30|1||" + s.Address() +
            "|" + s.user + "||管理员|0|0|0|" + server::AccountSetDatabaseName(first.number())});
  // The password is checked through VerifyPassword, since the column holds a hash and not the text
  // that was sent.
  const std::string stored = Directory("select l_ZtUserPassword from TZ_ZtInfo").at(0);
  EXPECT_TRUE(server::VerifyPassword(stored, "秘密")) << stored;
  // With basic information nothing is emptied after the restore, so the whole content must equal
  // the template's.
  EXPECT_EQ(SnapshotOf(first.Database()), SnapshotOf(AccountSet::TemplateName()));

  // Codes go on from the largest; without basic information the log switch is off (-1).
  // Numbers of sets that no creation here will reach.
  Directory(
      "insert into TZ_ZtInfo (l_ZtID, l_ZtNumber, l_ZtName) values (-2, 2, '二'), (-5, 5, '五')");
  NextSetGets(second);
  Request other;
  other.isBuildSubject = 0;
  other.startSession = "";
  other.calSort = 1;
  other.bwb = "美元";
  EXPECT_EQ(CreateZt(other), Variant::Int(1));
  // Codes 1, 2 and 5 are taken, so the new set gets 6 and the gap at 3 and 4 stays open. calSort
  // comes back as l_cbtype and bwb as l_Bwb.
  EXPECT_EQ(Directory("select l_ZtNumber, l_Property, l_StartDate::date, l_cbtype, l_Bwb,"
                      " l_ZtUserPassword from TZ_ZtInfo where l_ZtID = $1",
                      {second.number()}),
            Lines{"6|-1|1900-01-01|1|美元|"});
  EXPECT_TRUE(DatabaseExists(second.Database()));
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(CreateZtTest, ACopyKeepsTheDefinitionsAndLosesTheData) {
  AccountSet source;
  // Fills tables so that a count of 0 in a copy means something was cleared. The listed tables not
  // filled here have to bring rows from the delivered set, which the assertion on sourceCounts
  // checks.
  source.Exec(
      "insert into ta_14 (l_billid, l_date) values (1, '2026-03-04');"
      "insert into ta_15 (l_billid) values (1);"
      "insert into ta_35 (l_id, l_billid, l_date, l_123, l_126) values (1, 1, '2026-03-04', 1, 2);"
      "insert into ta_1 (l_id, l_1) values (1, '个');"
      "insert into TA_Log (l_EmployeeID, l_Operate) values (1, '执行保存操作'), (1, "
      "'执行删除操作');"
      "insert into ta_cb (l_id, l_CPID) values (1, 50004);"
      "insert into ta_MonthSettle (l_Year, l_Month, l_tag) values (2026, 1, 1);"
      "insert into TA_EnterEmployee (l_Number, l_Name) values (1, '张三');"
      "insert into Ta_SaveBillMoBan (l_tableID, l_Number, l_Name) values (14, 1, '模板');");
  // Compared again at the end of the test: neither copying nor the emptying that follows may touch
  // the source.
  const Lines sourceBefore = SnapshotOf(source.name());
  // A bill and its rows, the project material rows read as bill rows, a list, a tree with its
  // detail rows, the log, costs and settlements, the row-id registry, operators, bill templates,
  // and the definitions.
  const std::vector<std::string> tables = {"ta_14",
                                           "ta_15",
                                           "ta_35",
                                           "ta_1",
                                           "ta_8",
                                           "ta_9",
                                           "ta_log",
                                           "ta_cb",
                                           "ta_monthsettle",
                                           "ta_id",
                                           "ta_enteremployee",
                                           "ta_savebillmoban",
                                           "ta_tablename"};
  // Keyed by table name, so a failed comparison shows which table differs.
  auto countsIn = [&](const std::string& database) {
    db::Connection c;
    TestServer::Get().Open(c, database);
    std::map<std::string, std::string> counts;
    for (const std::string& table : tables)
      counts[table] = Rows(c, "select count(*) from " + table).at(0);
    return counts;
  };
  const auto sourceCounts = countsIn(source.name());
  // A table empty in the source would match an expected 0 whatever the creation did, so the test
  // stops here.
  for (const auto& [table, count] : sourceCounts) ASSERT_NE(count, "0") << table;
  db::Connection sourceConnection;
  source.Open(sourceConnection);
  // Computed from the rows instead of drawn from the sequence, because drawing an id would move
  // the source's own counter.
  const Lines nextLogId = Rows(sourceConnection, "select max(l_ID) + 1 from TA_Log");
  sourceConnection.Close();

  struct Case {
    const char* why;
    int32_t isBuildSubject;
    // Tables that must be empty in the copy; the others keep the source's counts. With basic
    // information 6 of the 13 are emptied, without it 12, leaving only ta_tablename.
    std::set<std::string> emptied;
  } cases[] = {
      {"with basic information",
       1,
       {"ta_14", "ta_15", "ta_35", "ta_log", "ta_cb", "ta_monthsettle"}},
      {"without basic information",
       0,
       {"ta_14", "ta_15", "ta_35", "ta_1", "ta_8", "ta_9", "ta_log", "ta_cb", "ta_monthsettle",
        "ta_id", "ta_enteremployee", "ta_savebillmoban"}},
  };
  // Declared outside the loop, so both copies exist until the test ends and the final look at the
  // source happens before either is dropped.
  ReservedSetNumber numbers[std::size(cases)];
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const ReservedSetNumber& reserved = numbers[i];
    NextSetGets(reserved);
    Request copy;
    copy.copyZtId = source.ztId();
    copy.isBuildSubject = c.isBuildSubject;
    EXPECT_EQ(CreateZt(copy), Variant::Int(1)) << c.why;
    auto expected = sourceCounts;
    for (const std::string& table : c.emptied) expected[table] = "0";
    EXPECT_EQ(countsIn(reserved.Database()), expected) << c.why;
    db::Pool::Instance().CloseDatabase(reserved.Database());
    // Identity counters go on where the source left them.
    db::Connection copied;
    TestServer::Get().Open(copied, reserved.Database());
    // The log is emptied but its numbering is not restarted: if the source's last entry was 2, the
    // copy's first is 3. The insert adds a row, so it has to come after the counts were compared.
    EXPECT_EQ(Rows(copied,
                   "insert into TA_Log (l_EmployeeID, l_Operate) values (1, '新') returning l_ID"),
              nextLogId)
        << c.why;
    copied.Close();
    EXPECT_EQ(Directory("select count(*) from TZ_ZtInfo where l_ZtID = $1", {reserved.number()}),
              Lines{"1"})
        << c.why;
  }
  EXPECT_EQ(SnapshotOf(source.name()), sourceBefore);
  EXPECT_EQ(messages_.Count(), 0u);
}

// A copy goes through a dump of the source, so operators logged in to it (another workstation's
// pooled session is one) do not keep it from being copied.
TEST_F(CreateZtTest, ASetSomeoneWorksInIsCopied) {
  AccountSet source;
  source.Exec("insert into ta_1 (l_id, l_1) values (1, '个')");
  db::Connection someoneElse;
  source.Open(someoneElse);
  // The open transaction keeps the session busy in the source and holds a read lock on ta_1 during
  // the whole creation. PostgreSQL refuses to use a database as a template while others are
  // connected to it, whereas a dump only reads alongside them.
  someoneElse.BeginTrans();
  someoneElse.Execute("select count(*) from ta_1");
  ReservedSetNumber reserved;
  NextSetGets(reserved);
  Request copy;
  copy.copyZtId = source.ztId();
  EXPECT_EQ(CreateZt(copy), Variant::Int(1));
  // Rolled back only after CreateZt has answered; ending it earlier would leave nothing for the
  // copy to get past.
  someoneElse.RollbackTrans();
  db::Connection copied;
  TestServer::Get().Open(copied, reserved.Database());
  EXPECT_EQ(Rows(copied, "select l_1 from ta_1"), Lines{"个"});
  EXPECT_EQ(messages_.Count(), 0u);
}

// A set made later gets the finance program's side its finance login needs: its entry in the
// finance directory and its finance database of this year, whose operator 会计 logs in with no
// password until the finance program gives one.
TEST_F(CreateZtTest, ANewSetGetsAFinanceSideToLogInTo) {
  WriteTemplateBackup();
  ReservedSetNumber reserved;
  NextSetGets(reserved);
  Request request;
  request.ztName = "分店账套";
  // Asserted, because everything below looks into databases this creation has to make.
  ASSERT_EQ(CreateZt(request), Variant::Int(1));
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900, so 126 stands for 2026. The finance side is expected to follow the
  // current year, not the request's startSession.
  const std::string year = std::to_string(local.tm_year + 1900);
  const TestServer& s = TestServer::Get();
  const std::string number = std::to_string(reserved.number());
  EXPECT_EQ(finance_.Directory("select l_Number, l_Name, l_Server, l_ServerUser, l_StartDate,"
                               " l_PayBillDate, l_Listed from TA_FinanceZt"),
            Lines{number + "|分店账套|" + s.Address() + "|" + s.user + "|" + year + "-01-01|" +
                  year + "-12-31|1"});
  const std::string finance = financedb::FinanceDatabaseName(reserved.number(), std::stoi(year));
  ASSERT_TRUE(OwnFinanceDatabases::Exists(finance));
  auto operate = com::CreateInstance<IToKovalOperate>("Permhall.ToKovalOperate");
  ASSERT_TRUE(operate);
  // GridLines puts the column count first and then a line for each row, so the list holds exactly
  // one operator, number 1.
  EXPECT_EQ(GridLines(operate->OperatorList(s.Address(), s.user, finance, "")),
            (Lines{"columns 2", "1|会计"}));
  // The 1 passed in is the operator's number from the list above. The answer is Int 1 when the
  // password is accepted and Int 0 when it is not.
  EXPECT_EQ(operate->CheckPassword(s.Address(), s.user, finance, "", 1, ""), Variant::Int(1));
  EXPECT_EQ(operate->CheckPassword(s.Address(), s.user, finance, "", 1, "x"), Variant::Int(0));
  db::Connection c;
  // A direct connection needs the lower-case name, while the Permhall calls above are given the
  // name as FinanceDatabaseName builds it.
  s.Open(c, text::AsciiLower(finance));
  EXPECT_EQ(Rows(c, "select l_name from TA_VoucherType order by l_id"),
            (Lines{"记账凭证", "收款凭证", "付款凭证", "转账凭证"}));
  EXPECT_EQ(Rows(c, "select count(*) from TA_Subject where l_IsDetail = 1"), Lines{"8"});
  EXPECT_EQ(Rows(c, "select count(*) from TA_CashierBillType"), Lines{"2"});
  EXPECT_EQ(messages_.Count(), 0u);
}

// Numbers of five digits name their databases as every server reaches them ("Nadrel%04d").
TEST_F(CreateZtTest, ASetNumbered10000OrMoreIsNamedAsTheServersReachIt) {
  WriteTemplateBackup();
  // Searches upwards from 10000 without wrapping, so the number has at least five digits.
  ReservedSetNumber reserved(10000);
  NextSetGets(reserved);
  EXPECT_EQ(CreateZt(Request{}), Variant::Int(1));
  // %04d pads to four digits but never cuts: 42 gives Nadrel0042 and 10000 gives Nadrel10000. From
  // 10000 on the plain number is therefore the right ending.
  const std::string name = "Nadrel" + std::to_string(reserved.number());
  EXPECT_EQ(server::AccountSetDatabaseName(reserved.number()), name);
  EXPECT_EQ(
      Directory("select l_DatabaseName from TZ_ZtInfo where l_ZtID = $1", {reserved.number()}),
      Lines{name});
  EXPECT_TRUE(DatabaseExists(text::AsciiLower(name)));
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(CreateZtTest, AFailedCreationLeavesNeitherRowNorDatabase) {
  struct Case {
    const char* why;
    bool templateFile;
    int32_t copyZtId;
    bool wrongPassword;
    // Null where only the single message and its caption are checked, not its wording.
    const char* told;  // the words shown and logged, where the caller can mend the request
  } cases[] = {
      {"no template backup", false, 0, false, nullptr},
      {"a template backup that is no backup", true, 0, false, nullptr},
      {"a set to copy that does not exist", false, 99999, false, "第99999号账套不存在,不能复制!"},
      {"a wrong password", true, 0, true, nullptr},
  };
  // Taken once before all cases, since no failed creation may add, change or remove a row.
  const Lines directory = Directory("select * from TZ_ZtInfo order by l_ZtID");
  for (const Case& c : cases) {
    // Clears what the previous case left, so each case decides for itself whether a file exists.
    // Removing a file that is not there is no error.
    fs::remove(TemplateFile());
    if (c.templateFile) {
      fs::create_directories(TemplateFile().parent_path());
      // The temporary stream is closed at the end of the statement, so the text is on disk before
      // the creation reads it.
      std::ofstream(TemplateFile()) << "no backup";
    }
    // Reserved anew for each case, so a database left by one failure is dropped at the end of its
    // round and cannot affect the next.
    ReservedSetNumber reserved;
    NextSetGets(reserved);
    Request request;
    request.copyZtId = c.copyZtId;
    if (c.wrongPassword) request.serverPassword = "wrong";
    // The log grows over all cases; remembering its length limits the search below to what this
    // case wrote.
    const size_t logged = workstation_.install().ServerLog().size();
    EXPECT_EQ(CreateZt(request), Variant()) << c.why;
    // Asserted, because the lines below read the first message.
    ASSERT_EQ(messages_.Count(), 1u) << c.why;
    EXPECT_EQ(messages_.Messages()[0].caption, "提示") << c.why;
    if (c.told) {
      EXPECT_EQ(messages_.Messages()[0].text, c.told) << c.why;
      EXPECT_NE(workstation_.install().ServerLog().substr(logged).find(c.told), std::string::npos)
          << c.why;
    }
    // Without this the next case would count two messages.
    messages_.Clear();
    EXPECT_EQ(Directory("select * from TZ_ZtInfo order by l_ZtID"), directory) << c.why;
    EXPECT_FALSE(DatabaseExists(reserved.Database())) << c.why;
  }
}

// A value of the dialog the set's directory row cannot hold is refused naming its field, logged,
// and nothing is made.
TEST_F(CreateZtTest, AValueTheDirectoryCannotHoldIsRefusedNamingIt) {
  // A valid backup is in place, so the value under test is the only reason left for a refusal.
  WriteTemplateBackup();
  const Lines directory = Directory("select * from TZ_ZtInfo order by l_ZtID");
  struct Case {
    const char* why;
    // Spoils one field of a request that would otherwise succeed. The long texts are one character
    // over the limit: 201 for 200, 21 for 20, 51 for 50.
    std::function<void(Request&)> change;
    std::string told;
  } cases[] = {
      {"a long set name", [](Request& r) { r.ztName = std::string(201, 'a'); },
       "账套名称最长200个字符,现有201个字符"},
      {"a long unit name", [](Request& r) { r.unitName = std::string(201, 'b'); },
       "单位名称最长200个字符,现有201个字符"},
      {"a long currency", [](Request& r) { r.bwb = std::string(21, 'c'); },
       "本位币最长20个字符,现有21个字符"},
      {"a long super user", [](Request& r) { r.user = std::string(51, 'd'); },
       "超级用户最长50个字符,现有51个字符"},
      {"a start that is no date", [](Request& r) { r.startSession = "2026-02-30"; },
       "启用日期不是有效的日期: \"2026-02-30\""},
      // The server is reached (the blanks before its port are read past), its address is too
      // long to keep.
      {"a long server address",
       [](Request& r) {
         const TestServer& s = TestServer::Get();
         // The padding makes the length independent of the host: host, comma, 50 minus host blanks
         // and port add up to 51 plus the port's length, so 55 with a four-digit port. The host
         // may have at most 50 characters, or the unsigned subtraction wraps.
         r.server = s.host + "," + std::string(50 - s.host.size(), ' ') + s.port;
       },
       "服务器名称最长50个字符,现有" + std::to_string(51 + TestServer::Get().port.size()) +
           "个字符"},
  };
  for (const Case& c : cases) {
    ReservedSetNumber reserved;
    NextSetGets(reserved);
    Request request;
    c.change(request);
    messages_.Clear();
    const size_t logged = workstation_.install().ServerLog().size();
    EXPECT_EQ(CreateZt(request), Variant()) << c.why;
    ASSERT_EQ(messages_.Count(), 1u) << c.why;
    EXPECT_EQ(messages_.Messages()[0].text, c.told) << c.why;
    // Logged as a refused right is, naming the command (the wizard here works without a login).
    const std::string log = workstation_.install().ServerLog().substr(logged);
    // The log line carries the same words the user was shown, after the name of the refused
    // command.
    EXPECT_NE(log.find("使用建账向导/新建帐套被拒绝: " + c.told), std::string::npos)
        << c.why << log;
    EXPECT_EQ(Directory("select * from TZ_ZtInfo order by l_ZtID"), directory) << c.why;
    EXPECT_FALSE(DatabaseExists(reserved.Database())) << c.why;
  }
}

TEST_F(CreateZtTest, TheTemplateToolWritesTheBackupNewSetsAreRestoredFrom) {
  int status = 0;
  // Error output is merged in, so that a failing run explains itself in the assertion message. The
  // tool is given no path, yet its file must appear where TemplateFile() looks.
  std::string output = RunCommand(std::string(KOVAL_MAKETEMPLATEBACKUP) + " 2>&1", status);
  ASSERT_EQ(status, 0) << output;
  // Asserted, because last_write_time throws when the file is missing.
  ASSERT_TRUE(fs::is_regular_file(TemplateFile())) << output;
  const auto written = fs::last_write_time(TemplateFile());

  // A second run leaves the file alone.
  output = RunCommand(std::string(KOVAL_MAKETEMPLATEBACKUP) + " 2>&1", status);
  // Finding the file already there counts as success: the status is 0, the output says so, and the
  // unchanged write time shows that nothing was rewritten.
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("is there"), std::string::npos) << output;
  EXPECT_EQ(fs::last_write_time(TemplateFile()), written);
  // Neither run may leave a database of this name on the server.
  EXPECT_FALSE(DatabaseExists("zorvekdatabase"));

  ReservedSetNumber reserved;
  NextSetGets(reserved);
  EXPECT_EQ(CreateZt(Request{}), Variant::Int(1));
  // Closes the circle: a set restored from the tool's file equals the delivered set, just as one
  // restored from WriteTemplateBackup's dump does.
  EXPECT_EQ(SnapshotOf(reserved.Database()), SnapshotOf(AccountSet::TemplateName()));
  EXPECT_EQ(messages_.Count(), 0u);
}

}  // namespace
}  // namespace koval::test
