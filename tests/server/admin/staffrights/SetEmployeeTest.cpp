/*
 * Checks the staff rights service against a real account-set database: operators are added,
 * renumbered, renamed, deleted and given rights, and what a call left behind is read back.
 * Typically a test seeds TA_EnterEmployee by plain SQL, calls the service through a COM reference,
 * then compares the answer with the rows, the messages shown and the server log. Messages and log
 * grow over a test, so loops clear the messages and note the log's length before each call. A
 * second fixture runs without a login and separates the methods that need one from those that are
 * told which database to open.
 */
#include "server/admin/staffrights/ISetEmployee.h"
#include "server/admin/staffrights/ISetEmployeeWorn.h"

#include <chrono>
#include <functional>
#include <thread>

#include "platform/text/Trim.h"
#include "server/base/NextTableId.h"
#include "tests/server/admin/AdminServerTest.h"
#include "tests/support/Command.h"
#include "tests/support/FailureTold.h"
#include "tests/support/LoginEnded.h"
#include "tests/support/OperatorLogin.h"

namespace koval::test {
namespace {

// Works under the login that AdminServerTest makes by default and adds no state of its own. Rows
// are seeded and read by direct SQL, so a wrong write by the service cannot be hidden by an
// equally wrong read.
class SetEmployeeTest : public AdminServerTest {
 protected:
  SetEmployeeTest() : AdminServerTest("Staffrights") {}

  // Each call creates a new object. A test that asks Failed() must therefore keep the reference in
  // a local and ask the same one it called. The program name is in lower case here and capitalised
  // elsewhere in these tests; both must find the service.
  com::Ref<ISetEmployee> Staff() { return Create<ISetEmployee>("staffrights.SetEmployee"); }

  // Adds an operator row outside the service; answers its id.
  std::string AddOperator(int number, const std::string& name) {
    // The database gives the id, which comes back as text, so callers convert it with std::stoi
    // before passing it to the service. Remark, password and rights are not set here.
    return Query("INSERT INTO TA_EnterEmployee (l_Number, l_Name) VALUES ($1, $2) RETURNING l_ID",
                 {number, name})
        .at(0);
  }
  // One line per operator with the columns joined by '|', such as "5|张三|null". The word null
  // stands for SQL NULL, which keeps it apart from an empty text. The order is by id, not by
  // number.
  Lines Operators() {
    return Query(
        "SELECT l_Number, coalesce(l_Name, 'null'), coalesce(l_Brief, 'null') "
        "FROM TA_EnterEmployee ORDER BY l_ID");
  }
};

// The next number is one above the highest in use, not the first gap: with 3 and 7 taken the
// answer is 8, and an empty table starts at 1.
TEST_F(SetEmployeeTest, NewEmployeeTakesTheNextNumberAndNoName) {
  struct Case {
    std::vector<int> numbers;
    std::string expected;
  } cases[] = {{{}, "1"}, {{3, 7}, "8"}};
  for (const Case& c : cases) {
    Exec("DELETE FROM TA_EnterEmployee");
    for (int n : c.numbers) AddOperator(n, "操作员" + std::to_string(n));
    Variant answer = Staff()->NewEmployee(1);
    // l_Name is joined without coalesce on purpose of the check: a NULL name would turn the whole
    // joined text into NULL, so the comparison below also proves that the name is stored as an
    // empty text. The remark may be NULL and is spelled out.
    Lines stored = Query(
        "SELECT l_ID || '|' || l_Number || '|' || l_Name || '|' || coalesce(l_Brief, 'null') "
        "FROM TA_EnterEmployee WHERE l_Number = $1",
        {c.expected});
    ASSERT_EQ(stored.size(), 1u) << c.expected;
    const std::string id = stored[0].substr(0, stored[0].find('|'));
    EXPECT_EQ(stored[0], id + "|" + c.expected + "||null");
    // The answer is the new row as a grid of four columns. The NULL remark arrives as an empty
    // cell, so the line ends in "||" where the stored one ends in "||null".
    EXPECT_EQ(GridRows(answer, 4), (Lines{id + "|" + c.expected + "||"}));
  }
  EXPECT_EQ(Shown(), Lines{});
}

// Two workstations adding at once must not get the same number. The uncommitted 50 is invisible to
// other connections, so a NewEmployee that did not wait would find an empty table and take 1.
TEST_F(SetEmployeeTest, NewEmployeeWaitsForAnotherWorkstationsNewOperator) {
  Exec("DELETE FROM TA_EnterEmployee");
  // Another workstation is adding operator 50 and has not committed yet.
  db::Connection other;
  accountSet_.Open(other);
  other.BeginTrans();
  // Takes the lock on the table's ids inside the open transaction; it is held until CommitTrans,
  // and NewEmployee has to queue for it.
  server::LockTableIds(other, "TA_EnterEmployee");
  other.Execute("INSERT INTO TA_EnterEmployee (l_Number, l_Name) VALUES (50, '甲')");
  Variant answer;
  // The call blocks until the other transaction ends, so it needs a thread of its own; on this one
  // the commit would never be reached. The thread creates its own service object.
  std::thread caller([&] {
    answer = com::CreateInstance<ISetEmployee>("Staffrights.SetEmployee")->NewEmployee(1);
  });
  bool waiting = false;
  // Polls for at most 3000 times 10 ms, about 30 seconds, so a NewEmployee that never waits makes
  // the test fail instead of hang.
  for (int tries = 0; tries < 3000 && !waiting; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // An advisory lock not yet granted in this account set's database shows that the caller is
    // queued. The filter on the database name keeps waits in other databases of the same server
    // from being counted.
    waiting = !Query(
                   "SELECT 1 FROM pg_locks l JOIN pg_database d ON d.oid = l.database "
                   "WHERE l.locktype = 'advisory' AND NOT l.granted AND d.datname = $1",
                   {accountSet_.name()})
                   .empty();
  }
  // Commit first, then join, and check only afterwards: the commit frees the caller, and leaving
  // the test with the thread still joinable would end the whole process. After the join the answer
  // can be read without a race.
  other.CommitTrans();
  caller.join();
  EXPECT_TRUE(waiting);
  ASSERT_EQ(GridRows(answer, 4).size(), 1u);
  // 50 is committed by the time the caller gets the lock, so the next number is 51.
  EXPECT_EQ(PackedGrid::FromVariant(answer)->CellString(0, 1), "51");
}

// Order 1 sets the number, 2 the name, 3 the remark. An empty number is stored as 0. Names and
// remarks lose trailing blanks but keep leading ones, so "  备注  " becomes "  备注". O'Brien shows
// that a quote in the value reaches the column unharmed.
TEST_F(SetEmployeeTest, AlterEmployeeSetsTheColumnOfItsOrder) {
  struct Case {
    int32_t order;
    std::string value;
    std::string expected;  // number|name|brief afterwards
  } cases[] = {
      {1, "12", "12|张三|null"},        {1, "", "0|张三|null"},
      {2, "王五  ", "5|王五|null"},     {2, "O'Brien", "5|O'Brien|null"},
      {3, "  备注  ", "5|张三|  备注"},
  };
  for (const Case& c : cases) {
    Exec("DELETE FROM TA_EnterEmployee");
    int32_t id = std::stoi(AddOperator(5, "张三"));
    EXPECT_TRUE(Staff()->AlterEmployee(1, id, c.order, c.value).isEmpty());
    EXPECT_EQ(Operators(), Lines{c.expected}) << c.order << " " << c.value;
  }
  EXPECT_EQ(Shown(), Lines{});
}

// An operator's id is who it is to every login and right (id 0 is the super user): no call
// changes it, and no two operators share a number. Refused with words and logged, nothing written.
TEST_F(SetEmployeeTest, AnOperatorsIdIsNeverChangedNorItsNumberGivenTwice) {
  // The operator's own number 5 is accepted, so the search for a number in use must leave out the
  // row being changed. Trailing blanks do not get round it: "6  " still counts as 6.
  struct Case {
    const char* why;
    int32_t order;
    std::string value;
    std::string told;  // empty: stored
  } cases[] = {
      {"the id made 0, the super user's", 0, "0", "操作员ID不能修改!"},
      {"the id made another operator's", 0, "OTHER", "操作员ID不能修改!"},
      {"the id made a free one", 0, "999999", "操作员ID不能修改!"},
      {"the number of another operator", 1, "6", "操作员编号6已被使用!"},
      {"the number of another operator, with blanks after it", 1, "6  ", "操作员编号6已被使用!"},
      {"a free number", 1, "7", ""},
      {"its own number", 1, "5", ""},
  };
  for (const Case& c : cases) {
    Exec("DELETE FROM TA_EnterEmployee");
    const std::string id = AddOperator(5, "张三");
    const std::string other = AddOperator(6, "李四");
    const Lines before = Query("SELECT l_ID, l_Number FROM TA_EnterEmployee ORDER BY l_ID");
    messages_.Clear();
    // ServerLog answers the whole log, so its length before the call marks where the lines of this
    // case begin. Without it, a refusal logged by an earlier case would satisfy the search.
    const size_t logged = workstation_.install().ServerLog().size();
    // The other operator's id is known only after its insertion, so the table of cases holds the
    // word OTHER and it is replaced here.
    const std::string value = c.value == "OTHER" ? other : c.value;
    EXPECT_TRUE(Staff()->AlterEmployee(1, std::stoi(id), c.order, value).isEmpty()) << c.why;
    const Lines after = Query("SELECT l_ID, l_Number FROM TA_EnterEmployee ORDER BY l_ID");
    if (c.told.empty()) {
      EXPECT_EQ(Shown(), Lines{}) << c.why;
      // The first character is the whole number here, since both stored cases have one digit; a
      // case with a longer number would need another comparison.
      EXPECT_EQ(after, (Lines{id + "|" + c.value.substr(0, 1), other + "|6"})) << c.why;
      continue;
    }
    EXPECT_EQ(Shown(), Lines{"提示|" + c.told}) << c.why;
    EXPECT_EQ(after, before) << c.why;
    const std::string log = workstation_.install().ServerLog().substr(logged);
    EXPECT_NE(log.find(c.told), std::string::npos) << c.why << log;
  }
}

// An Order outside the list chooses no column: refused in words naming it, logged, nothing written.
TEST_F(SetEmployeeTest, AnOrderThatChoosesNoColumnIsRefusedNamingIt) {
  const std::string id = AddOperator(5, "张三");
  // Values from both sides of the valid range 0 to 3. Order 0 is a known code, refused with words
  // of its own because the id cannot change.
  for (int32_t order : {-1, 4, 7}) {
    messages_.Clear();
    const size_t logged = workstation_.install().ServerLog().size();
    auto staff = Staff();
    // AlterEmployee answers empty when it succeeds as well, so only Failed(), the message and the
    // log tell a refusal from a change.
    EXPECT_TRUE(staff->AlterEmployee(1, std::stoi(id), order, "9").isEmpty()) << order;
    EXPECT_TRUE(staff.Failed()) << order;
    const std::string told =
        "修改项代码" + std::to_string(order) + "无效,只能是0(ID)、1(编号)、2(姓名)或3(备注)!";
    EXPECT_EQ(Shown(), Lines{"提示|" + told}) << order;
    EXPECT_NE(workstation_.install().ServerLog().substr(logged).find(told), std::string::npos)
        << order;
    EXPECT_EQ(Operators(), Lines{"5|张三|null"}) << order;
  }
}

// A change or deletion of an operator that is not there (deleted from another workstation) is told
// so, not answered as done.
TEST_F(SetEmployeeTest, AnOperatorThatIsNotThereIsNeitherChangedNorDeleted) {
  Exec("DELETE FROM TA_EnterEmployee");
  AddOperator(5, "张三");
  // An UPDATE or DELETE that matches no row is no error in SQL, so the service has to notice the
  // missing operator itself. Each call takes the reference by parameter so that Failed() can be
  // asked on the object that ran it.
  struct Case {
    const char* why;
    std::function<Variant(com::Ref<ISetEmployee>&)> call;
  } cases[] = {
      {"renamed", [](auto& s) { return s->AlterEmployee(1, 999999, 2, "乙"); }},
      {"renumbered", [](auto& s) { return s->AlterEmployee(1, 999999, 1, "7"); }},
      {"remarked", [](auto& s) { return s->AlterEmployee(1, 999999, 3, "备注"); }},
      {"deleted", [](auto& s) { return s->Delete(1, 999999); }},
      {"given rights", [](auto& s) { return s->AddToPurview(1, 999999, ",1,"); }},
  };
  for (const Case& c : cases) {
    messages_.Clear();
    const size_t logged = workstation_.install().ServerLog().size();
    auto staff = Staff();
    EXPECT_TRUE(c.call(staff).isEmpty()) << c.why;
    EXPECT_TRUE(staff.Failed()) << c.why;
    EXPECT_EQ(Operators(), Lines{"5|张三|null"}) << c.why;
    EXPECT_EQ(Shown(), Lines{"提示|操作员不存在: 999999"}) << c.why;
    EXPECT_NE(workstation_.install().ServerLog().substr(logged).find("操作员不存在: 999999"),
              std::string::npos)
        << c.why;
  }
}

// Unlike an empty text, which is stored as 0, "12abc" is refused and the old number stays. Only
// the caption of the message is checked, not its wording.
TEST_F(SetEmployeeTest, AlterEmployeeWithANumberThatIsNoneShowsTheServersMessage) {
  int32_t id = std::stoi(AddOperator(5, "张三"));
  EXPECT_TRUE(Staff()->AlterEmployee(1, id, 1, "12abc").isEmpty());
  EXPECT_EQ(Operators(), Lines{"5|张三|null"});
  ASSERT_EQ(messages_.Count(), 1u);
  EXPECT_EQ(messages_.Messages()[0].caption, "提示");
}

// An operator's name goes into the login's host record and a bill's 录入人 and 审核人, which hold
// 20 bytes of the workstations' code page: a name that would not fit is refused when it is given,
// saying how long it may be, and the operator keeps the name it had.
TEST_F(SetEmployeeTest, ANameNoOperatorCanCarryIsRefusedWhenItIsGiven) {
  // The limit counts bytes in the code page, where a Chinese character takes two: ten make 20 and
  // fit, eleven make 22 and do not. Trailing blanks are cut before measuring, so ten characters
  // and two blanks pass.
  struct Case {
    const char* why;
    std::string name;
    std::string told;  // empty: stored
  } cases[] = {
      {"21 letters", std::string(21, 'a'),
       "操作员名称最长20个字节(10个汉字): " + std::string(21, 'a')},
      {"11 Chinese characters", "一二三四五六七八九十甲",
       "操作员名称最长20个字节(10个汉字): 一二三四五六七八九十甲"},
      {"a character the code page lacks", "张\xF0\x9F\x98\x80",
       "操作员名称中有不能显示的字符: 张\xF0\x9F\x98\x80"},
      {"10 Chinese characters, and blanks after them", "一二三四五六七八九十  ", ""},
      {"20 letters", std::string(20, 'b'), ""},
  };
  for (const Case& c : cases) {
    Exec("DELETE FROM TA_EnterEmployee");
    const int32_t id = std::stoi(AddOperator(5, "张三"));
    messages_.Clear();
    EXPECT_TRUE(Staff()->AlterEmployee(1, id, 2, c.name).isEmpty()) << c.why;
    const std::string stored(c.told.empty() ? text::TrimRight(c.name) : "张三");
    EXPECT_EQ(Operators(), Lines{"5|" + stored + "|null"}) << c.why;
    EXPECT_EQ(Shown(), c.told.empty() ? Lines{} : Lines{"提示|" + c.told}) << c.why;
  }
}

TEST_F(SetEmployeeTest, EmployeeListsByNumberAndDeleteRemovesOne) {
  Exec("DELETE FROM TA_EnterEmployee");
  // The declarators run from left to right, so 乙 gets the lowest id while 甲 has the lowest number.
  // A list ordered by id would put 乙 first and fail the comparison below.
  const std::string b = AddOperator(2, "乙"), a = AddOperator(1, "甲"), c = AddOperator(3, "丙");
  Exec("UPDATE TA_EnterEmployee SET l_Brief = '备注  ' WHERE l_ID = $1", {a});
  EXPECT_EQ(GridRows(Staff()->Employee(1), 4),
            (Lines{a + "|1|甲|备注", b + "|2|乙|", c + "|3|丙|"}));
  EXPECT_TRUE(Staff()->Delete(1, std::stoi(b)).isEmpty());
  EXPECT_EQ(GridRows(Staff()->Employee(1), 4), (Lines{a + "|1|甲|备注", c + "|3|丙|"}));
  EXPECT_EQ(Shown(), Lines{});
}

TEST_F(SetEmployeeTest, RightsTextsAreStoredAsGivenAndReadBack) {
  const std::string id = AddOperator(1, "甲");
  const std::string none = AddOperator(2, "乙");
  // Quotes, commas and the two trailing blanks must all reach the column unchanged. Only reading
  // through Purview cuts the trailing blanks.
  const std::string rights = ",10000,5003,'x',  ";
  EXPECT_TRUE(Staff()->AddToPurview(1, std::stoi(id), rights).isEmpty());
  EXPECT_EQ(Query("SELECT l_Purview FROM TA_EnterEmployee WHERE l_ID = $1", {id}), Lines{rights});
  EXPECT_EQ(GridRows(Staff()->Purview(1, std::stoi(id)), 1), Lines{",10000,5003,'x',"});
  // An operator without rights gives one row with an empty text, an unknown id a grid without
  // rows, so a caller can tell the two apart.
  EXPECT_EQ(GridRows(Staff()->Purview(1, std::stoi(none)), 1), Lines{""});
  EXPECT_EQ(GridRows(Staff()->Purview(1, 999999), 1), Lines{});
}

// Whoever calls, operators are added, changed and deleted by a login holding 操作员设置, and their
// rights changed by one holding 修改权限 that gives or takes only rights it holds itself, as the
// rights window lets it; the super user holds every right. The others are refused in the window's
// words, logged, and nothing is written.
TEST_F(SetEmployeeTest, OperatorsAndRightsAreChangedOnlyUnderTheWindowsRights) {
  const std::string a = AddOperator(1, "甲");
  const int32_t id = std::stoi(a);
  // The new rights text is compared with this one: what is added counts as given, what is missing
  // as taken. ",5009," takes 5010 only, so a login without 5009 may still send it, because 5009
  // stays as it was.
  const std::string kept = ",5009,5010,";
  // The operator who logs in is another than the one whose rights change.
  constexpr int32_t kAdmin = 1000;
  // In each call the comma operator first runs the method, then asks Failed() on the same
  // reference, so the result is the refusal and not the answer.
  struct Case {
    const char* why;
    std::string rights;
    std::function<bool(com::Ref<ISetEmployee>&)> call;  // whether the call failed
    std::string purview;                                // empty: refused, nothing changed
    int32_t userId = kAdmin;
    const char* refusedAs = "";  // what the server log names as refused
  } cases[] = {
      {"adding an operator without 操作员设置", "5005,",
       [](auto& s) { return s->NewEmployee(1), s.Failed(); }, "", kAdmin, "权限设置/操作员设置"},
      {"renaming an operator without 操作员设置", "5005,",
       [&](auto& s) { return s->AlterEmployee(1, id, 2, "乙"), s.Failed(); }, "", kAdmin,
       "权限设置/操作员设置"},
      {"deleting an operator without 操作员设置", "5005,",
       [&](auto& s) { return s->Delete(1, id), s.Failed(); }, "", kAdmin, "权限设置/操作员设置"},
      {"changing rights without 修改权限", "5004,5009,5010,",
       [&](auto& s) { return s->AddToPurview(1, id, ",5009,"), s.Failed(); }, "", kAdmin,
       "权限设置/修改权限"},
      {"giving a right the login does not hold", "5005,5009,5010,",
       [&](auto& s) { return s->AddToPurview(1, id, ",5009,5010,5011,"), s.Failed(); }, "", kAdmin,
       "权限设置/修改权限(权限5011)"},
      {"taking a right the login does not hold", "5005,5009,",
       [&](auto& s) { return s->AddToPurview(1, id, ",5009,"), s.Failed(); }, "", kAdmin,
       "权限设置/修改权限(权限5010)"},
      {"taking a right the login holds", "5005,5010,",
       [&](auto& s) { return s->AddToPurview(1, id, ",5009,"), s.Failed(); }, ",5009,"},
      {"the super user giving any right", "",
       [&](auto& s) { return s->AddToPurview(1, id, ",5011,"), s.Failed(); }, ",5011,", 0},
  };
  for (const Case& c : cases) {
    Exec("UPDATE TA_EnterEmployee SET l_Purview = $1, l_Name = '甲' WHERE l_ID = $2", {kept, id});
    // The case's rights are handed to the login itself, under this workstation's name, replacing
    // the login of the case before. No row for operator 1000 is written here.
    LogInAgain({.ztId = accountSet_.ztId(), .userId = c.userId, .rights = c.rights},
               workstation_.computerName());
    messages_.Clear();
    const Lines before = Query("SELECT l_ID, l_Number, l_Name, l_Purview FROM TA_EnterEmployee");
    const size_t logged = workstation_.install().ServerLog().size();
    auto staff = Staff();
    const bool failed = c.call(staff);
    if (!c.purview.empty()) {
      EXPECT_FALSE(failed) << c.why;
      EXPECT_EQ(Shown(), Lines{}) << c.why;
      EXPECT_EQ(Query("SELECT l_Purview FROM TA_EnterEmployee WHERE l_ID = $1", {a}),
                Lines{c.purview})
          << c.why;
      continue;
    }
    EXPECT_TRUE(failed) << c.why;
    EXPECT_EQ(Shown(), Lines{"提示|您没有操作此功能的权限!"}) << c.why;
    EXPECT_EQ(Query("SELECT l_ID, l_Number, l_Name, l_Purview FROM TA_EnterEmployee"), before)
        << c.why;
    // The user sees the same sentence for every refusal. Which function was refused, and which
    // single right was lacking, such as 权限5011, stands only in the log.
    const std::string log = workstation_.install().ServerLog().substr(logged);
    EXPECT_NE(log.find("操作员1000(操作员1000)使用" + std::string(c.refusedAs) +
                       "被拒绝: 您没有操作此功能的权限!"),
              std::string::npos)
        << c.why << log;
  }
}

// Whoever calls, an operator's rights are read only by a login let into 权限设置, the window that
// shows them (the super user holds every right): the others, even reading their own, are refused
// in the window's words, logged naming the operator and the window, and read nothing.
TEST_F(SetEmployeeTest, AnOperatorsRightsAreReadOnlyByALoginLetIntoTheRightsWindow) {
  const std::string a = AddOperator(1, "甲");
  Exec("UPDATE TA_EnterEmployee SET l_Purview = ',10003,5009,' WHERE l_ID = $1", {a});
  constexpr int32_t kAdmin = 1000;
  // The right to the window decides alone: 10001 by itself is enough, while the list of finer
  // rights is not, and neither is being the operator whose rights are read.
  const struct Case {
    const char* why;
    int32_t userId;
    std::string rights;
    int32_t read;  // whose rights are read
    bool refused;
  } cases[] = {
      {"every fine right of 权限设置 but not the window", kAdmin, "5004,5005,5006,5007,5008,10003,",
       std::stoi(a), true},
      {"the operator's own rights, without the window", std::stoi(a), ",10003,5009,", std::stoi(a),
       true},
      {"the rights window", kAdmin, "10001,", std::stoi(a), false},
      {"the super user", 0, "", std::stoi(a), false},
  };
  for (const Case& c : cases) {
    LogInAgain({.ztId = accountSet_.ztId(), .userId = c.userId, .rights = c.rights},
               workstation_.computerName());
    messages_.Clear();
    const size_t logged = workstation_.install().ServerLog().size();
    auto staff = Staff();
    const Variant answer = staff->Purview(1, c.read);
    if (!c.refused) {
      EXPECT_EQ(GridRows(answer, 1), Lines{",10003,5009,"}) << c.why;
      EXPECT_EQ(Shown(), Lines{}) << c.why;
      continue;
    }
    // A refusal answers an empty Variant, not a grid without rows, which is the answer for an
    // operator that does not exist.
    EXPECT_TRUE(answer.isEmpty()) << c.why;
    EXPECT_TRUE(staff.Failed()) << c.why;
    EXPECT_EQ(Shown(), Lines{"提示|您没有操作此功能的权限!"}) << c.why;
    const std::string log = workstation_.install().ServerLog().substr(logged);
    EXPECT_NE(log.find("操作员" + std::to_string(c.userId) + "("), std::string::npos)
        << c.why << log;
    EXPECT_NE(log.find("使用权限设置被拒绝: 您没有操作此功能的权限!"), std::string::npos)
        << c.why << log;
  }
}

// A rights text longer than its column is refused naming the rights text and its limit, logged,
// and nothing is written; one at the limit is stored.
TEST_F(SetEmployeeTest, ARightsTextOverItsLimitIsRefusedNamingIt) {
  const std::string a = AddOperator(1, "甲");
  Exec("UPDATE TA_EnterEmployee SET l_Purview = ',5009,' WHERE l_ID = $1", {a});
  // 5995 blanks and the five characters of "5009," make exactly 6000. The blanks fill the column
  // without naming a right the operator does not already have.
  const std::string atLimit = std::string(5995, ' ') + "5009,";
  ASSERT_EQ(atLimit.size(), 6000u);
  // Both texts are one character over, the first by a digit at the end and the second by its
  // leading comma, so both must report 6001.
  for (const std::string& over : {atLimit + "1", "," + std::string(6000, '7')}) {
    messages_.Clear();
    const size_t logged = workstation_.install().ServerLog().size();
    auto staff = Staff();
    staff->AddToPurview(1, std::stoi(a), over);
    EXPECT_TRUE(staff.Failed());
    const std::string told = "权限文本最长6000个字符,现有6001个字符";
    EXPECT_EQ(Shown(), Lines{"提示|" + told});
    EXPECT_NE(workstation_.install().ServerLog().substr(logged).find(told), std::string::npos);
    EXPECT_EQ(Query("SELECT l_Purview FROM TA_EnterEmployee WHERE l_ID = $1", {a}),
              Lines{",5009,"});
  }
  messages_.Clear();
  EXPECT_TRUE(Staff()->AddToPurview(1, std::stoi(a), atLimit).isEmpty());
  EXPECT_EQ(Query("SELECT length(l_Purview) FROM TA_EnterEmployee WHERE l_ID = $1", {a}),
            Lines{"6000"});
  EXPECT_EQ(Shown(), Lines{});
}

TEST_F(SetEmployeeTest, ZtOperateListsTheOperatorsOfTheNamedDatabase) {
  Exec("DELETE FROM TA_EnterEmployee");
  // 乙 is inserted first and has the lower id, yet is expected second, so the list does not follow
  // the ids.
  const std::string b = AddOperator(2, "乙"), a = AddOperator(1, "甲");
  // No login on this workstation is needed: the arguments say where to go.
  EXPECT_EQ(GridRows(Staff()->ZtOperate(Server(), User(), Database(), Password()), 2),
            (Lines{a + "|甲", b + "|乙"}));
  EXPECT_EQ(Shown(), Lines{});
}

TEST_F(SetEmployeeTest, AnEmptyPasswordOfTheSettingsLoginIsTakenFromTheSettingsFile) {
  // The login dialog is told the server and user by the directory, which answers no password.
  Exec("DELETE FROM TA_EnterEmployee");
  const std::string a = AddOperator(1, "甲");
  EXPECT_EQ(GridRows(Staff()->ZtOperate(Server(), User(), Database(), ""), 2), Lines{a + "|甲"});
  // Another login gets no password it was not given.
  EXPECT_TRUE(Staff()->ZtOperate(Server(), "someone_else", Database(), "").isEmpty());
  // This error comes from connecting with no password at all, which proves that the one in the
  // settings file was not lent to a different user.
  EXPECT_TRUE(DatabaseErrorTold(messages_, workstation_.install(), "no password supplied"));
}

TEST_F(SetEmployeeTest, ZtOperateOfADatabaseThatDoesNotExistTellsADatabaseError) {
  EXPECT_TRUE(Staff()->ZtOperate(Server(), User(), "nadrel_none", Password()).isEmpty());
  ASSERT_EQ(messages_.Count(), 1u);
  EXPECT_EQ(messages_.Messages()[0].caption, "提示");
  EXPECT_TRUE(DatabaseErrorTold(messages_, workstation_.install(), "does not exist"));
}

TEST_F(SetEmployeeTest, OperateInfoAnswersTheRightsButNoPassword) {
  const std::string id = AddOperator(1, "甲");
  const std::string bare = AddOperator(2, "乙");
  Exec("UPDATE TA_EnterEmployee SET l_Password = 'stored', l_Purview = ',10000,' WHERE l_ID = $1",
       {id});
  auto info = [&](int32_t employee) {
    return Staff()->OperateInfo(Server(), User(), Database(), Password(), employee);
  };
  // The first column stays empty although the row holds a password, and it looks the same for an
  // operator that has none, so the answer does not reveal whether one is set.
  EXPECT_EQ(GridRows(info(std::stoi(id)), 2), Lines{"|,10000,"});
  EXPECT_EQ(GridRows(info(std::stoi(bare)), 2), Lines{"|"});
  EXPECT_EQ(GridRows(info(999999), 2), Lines{});
  // The super user: a plain text, empty whatever the password is.
  SystemExec("UPDATE l_Administrator SET l_Password = 'stored'");
  // Id 0 is looked up in l_Administrator of the system database and answered as a text instead of
  // a grid. With no row there the answer is an empty Variant, so callers have to handle three
  // shapes.
  EXPECT_EQ(info(0), Variant::Text(""));
  SystemExec("DELETE FROM l_Administrator");
  EXPECT_TRUE(info(0).isEmpty());
  EXPECT_EQ(Shown(), Lines{});
}

// The false keeps the base fixture from logging in, so a method that depends on the workstation's
// login finds none.
class StaffrightsWithoutLoginTest : public AdminServerTest {
 protected:
  StaffrightsWithoutLoginTest() : AdminServerTest("Staffrights", false) {}
};

TEST_F(StaffrightsWithoutLoginTest, TheAccountSetMethodsAnswerNothingWhileTheLoginsMethodsWork) {
  Exec("DELETE FROM TA_EnterEmployee");
  // The id is given explicitly so that the calls below can name an operator that exists; an empty
  // answer then comes from the absent login and not from an unknown id.
  Exec("INSERT INTO TA_EnterEmployee (l_ID, l_Number, l_Name) VALUES (77, 1, '甲')");
  auto staff = Create<ISetEmployee>("Staffrights.SetEmployee");
  EXPECT_TRUE(staff->Employee(1).isEmpty());
  EXPECT_TRUE(staff->NewEmployee(1).isEmpty());
  EXPECT_TRUE(staff->Purview(1, 77).isEmpty());
  EXPECT_TRUE(staff->AlterEmployee(1, 77, 2, "乙").isEmpty());
  EXPECT_TRUE(staff->AddToPurview(1, 77, ",1,").isEmpty());
  EXPECT_TRUE(staff->Delete(1, 77).isEmpty());
  auto worn = Create<ISetEmployeeWorn>("Staffrights.SetEmployeeWorn");
  EXPECT_TRUE(worn->FillWornTable().isEmpty());
  EXPECT_TRUE(worn->EmployeeWorn(77).isEmpty());
  EXPECT_TRUE(worn->SaveEmployeeWorm(77, ";1;").isEmpty());
  EXPECT_EQ(Query("SELECT l_Number || '|' || l_Name || '|' || coalesce(l_Purview, 'null') || "
                  "'|' || coalesce(l_EmployeeWorn, 'null') FROM TA_EnterEmployee"),
            Lines{"1|甲|null|null"});
  // Nine calls were turned away above, but the user is told of the ended login once, not nine
  // times.
  EXPECT_EQ(test::MessageTexts(messages_), test::LoginEndedOnce());
  // The login dialog's methods are given where to go and need no login.
  EXPECT_EQ(GridRows(staff->ZtOperate(Server(), User(), Database(), Password()), 2),
            Lines{"77|甲"});
  // Operator 77 has no stored password, and then any typed one is accepted, so "x" answers 1.
  EXPECT_EQ(staff->CheckPassword(Server(), User(), Database(), Password(), 77, "x"),
            Variant::Int(1));
}

TEST_F(SetEmployeeTest, CalledThroughMtcall) {
  Exec("DELETE FROM TA_EnterEmployee");
  // Starts as a failure value, so the check for 0 passes only if RunCommand has set it.
  int status = -1;
  std::string output =
      RunCommand(std::string(KOVAL_MTCALL) + " Staffrights.SetEmployee NewEmployee 1", status);
  EXPECT_EQ(status, 0);
  const std::string id = Query("SELECT l_ID FROM TA_EnterEmployee").at(0);
  // The tool prints the grid's size, then one line per row with tabs between the cells. The empty
  // name and remark leave nothing after their tabs, hence the two tabs that end the row.
  EXPECT_EQ(output, "grid 1 x 4\n" + id + "\t1\t\t\n");
}

}  // namespace
}  // namespace koval::test
