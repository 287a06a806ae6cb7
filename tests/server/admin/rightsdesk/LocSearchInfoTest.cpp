/*
 * Checks the log search service through its SearchInfo, SearchPage and SearchCount calls: which
 * lines a condition record selects, in what order, and what is refused. The fixture empties the
 * log and operator tables and adds two operators and five lines, whose ids the tests use to name
 * the lines they expect. Conditions travel as a LogQueryRecord turned into a Variant, and answers
 * come back as grids flattened to rows joined by '|'. Shown messages gather in shared state, so a
 * test that provokes refusals clears them before it compares the next ones.
 */
#include "server/admin/rightsdesk/ILoc.h"

#include <algorithm>

#include "server/admin/rightsdesk/LogQueryRecord.h"
#include "tests/server/admin/AdminServerTest.h"

namespace koval::test {
namespace {

// The five lines differ so that each condition has something to leave out: two spellings of one
// workstation, an operator id of 0 and one with no operator row, times on both sides of a
// midnight, and one line flagged -1.
class LocSearchInfoTest : public AdminServerTest {
 protected:
  LocSearchInfoTest() : AdminServerTest("Rightsdesk") {
    Exec("DELETE FROM TA_Log");
    Exec("DELETE FROM TA_EnterEmployee");
    // The operators must exist before the lines, which store their generated ids.
    a_ = AddOperator("甲");
    b_ = AddOperator("乙");
    ids_ = {
        AddLine(std::stoi(a_), "执行保存 1 号销售单操作", "2026-03-01 08:00:00", "PC1", 1),
        AddLine(std::stoi(b_), "执行删除 2 号采购单操作", "2026-03-02 23:59:59", "pc1 ", 1),
        AddLine(0, "进入权限设置模块", "2026-03-03 00:00:00", "PC2", 1),
        AddLine(std::stoi(a_), "退出系统", "2026-03-02 12:00:00", "PC2", -1),
        AddLine(999999, "执行导出 EXCEL 100% 操作", "2026-03-04 10:00:00", "PC3", 1),
    };
  }

  // Answers the generated id as text, the form in which grid rows carry it; callers use std::stoi
  // where a number is needed.
  std::string AddOperator(const std::string& name) {
    return Query("INSERT INTO TA_EnterEmployee (l_Number, l_Name) VALUES (1, $1) RETURNING l_ID",
                 {name})
        .at(0);
  }
  std::string AddLine(int32_t employee, const std::string& operate, const std::string& date,
                      const std::string& computer, int flag) {
    return Query(
               "INSERT INTO TA_Log (l_EmployeeID, l_Operate, l_Date, l_ComputerName, l_Flag) "
               "VALUES ($1, $2, $3, $4, $5) RETURNING l_ID",
               {employee, operate, date, computer, flag})
        .at(0);
  }
  Variant Search(const LogQueryRecord& q) {
    return Create<ILoc>("Rightsdesk.Loc")->SearchInfo(1, q.ToVariant());
  }
  // The ids of the lines found, in the answer's order, as the line numbers 1 to 5 of the fixture.
  std::vector<int> Found(const LogQueryRecord& q) {
    // An id that is not the fixture's becomes -1 instead of being skipped, so an unexpected line
    // fails the comparison. The id of the third line is found at index 2 and gives 3.
    std::vector<int> found;
    for (const std::string& row : GridRows(Search(q), 6)) {
      const std::string id = row.substr(0, row.find('|'));
      auto at = std::find(ids_.begin(), ids_.end(), id);
      found.push_back(at == ids_.end() ? -1 : static_cast<int>(at - ids_.begin()) + 1);
    }
    return found;
  }

  std::string a_, b_;
  Lines ids_;
};

TEST_F(LocSearchInfoTest, WithoutConditionsEveryLineIsListedNewestFirst) {
  // The columns are id, operator name, text, time, workstation and operator id. The name is empty
  // for ids 0 and 999999, which have no operator row, and the workstation stored as "pc1 " comes
  // back without its blank.
  EXPECT_EQ(GridRows(Search({}), 6),
            (Lines{ids_[4] + "||执行导出 EXCEL 100% 操作|2026-03-04 10:00:00|PC3|999999",
                   ids_[2] + "||进入权限设置模块|2026-03-03 00:00:00|PC2|0",
                   ids_[1] + "|乙|执行删除 2 号采购单操作|2026-03-02 23:59:59|pc1|" + b_,
                   ids_[3] + "|甲|退出系统|2026-03-02 12:00:00|PC2|" + a_,
                   ids_[0] + "|甲|执行保存 1 号销售单操作|2026-03-01 08:00:00|PC1|" + a_}));
  EXPECT_EQ(Shown(), Lines{});
}

TEST_F(LocSearchInfoTest, EachConditionThatIsOnNarrowsTheList) {
  struct Case {
    const char* why;
    LogQueryRecord q;
    std::vector<int> expected;
  } cases[] = {
      {"flags of 2 are off",
       {.byOperator = 2,
        .byOperate = 2,
        .byComputer = 2,
        .byExecuteTime = 2,
        .byExitTime = 2,
        .operatorId = 5,
        .operate = "无",
        .computerName = "无",
        .executeFrom = "bad"},
       {5, 3, 2, 4, 1}},
      {"operator", {.byOperator = 1, .operatorId = std::stoi(a_)}, {4, 1}},
      {"super user", {.byOperator = 1, .operatorId = 0}, {3}},
      {"part of the text", {.byOperate = 1, .operate = "销售单"}, {1}},
      {"text without regard to case", {.byOperate = 1, .operate = "excel"}, {5}},
      // The text is a LIKE pattern within the line's text, as the log viewer always sent it.
      {"an underscore is any one character", {.byOperate = 1, .operate = "执行删除_2"}, {2}},
      {"a percent sign is any text", {.byOperate = 1, .operate = "执行%销售"}, {1}},
      {"a percent sign alone finds every line", {.byOperate = 1, .operate = "%"}, {5, 3, 2, 4, 1}},
      {"a backslash is itself", {.byOperate = 1, .operate = "\\"}, {}},
      {"workstation without regard to case and trailing blanks",
       {.byComputer = 1, .computerName = "PC1"},
       {2, 1}},
      {"execution days, the last one whole",
       {.byExecuteTime = 1, .executeFrom = "2026-03-02", .executeTo = "2026-03-03"},
       {3, 2}},
      {"exit days", {.byExitTime = 1, .exitFrom = "2026-03-02", .exitTo = "2026-03-02"}, {4}},
      {"both ranges find nothing",
       {.byExecuteTime = 1,
        .byExitTime = 1,
        .executeFrom = "2026-03-01",
        .executeTo = "2026-03-31",
        .exitFrom = "2026-03-01",
        .exitTo = "2026-03-31"},
       {}},
      {"operator and workstation",
       {.byOperator = 1, .byComputer = 1, .operatorId = std::stoi(a_), .computerName = "pc2"},
       {4}},
  };
  auto log = Create<ILoc>("Rightsdesk.Loc");
  for (const Case& c : cases) {
    EXPECT_EQ(Found(c.q), c.expected) << c.why;
    // The count of a long run (an export, a print) says as many.
    EXPECT_EQ(log->SearchCount(1, c.q.ToVariant()),
              Variant::Int(static_cast<int32_t>(c.expected.size())))
        << c.why;
  }
  EXPECT_EQ(Shown(), Lines{});
}

// A search whose conditions the statement cannot use is refused in words naming what is wrong,
// logged, and reads nothing: a record that is not whole, or a day of a range that is on but is no
// date. A range that is off is not read.
TEST_F(LocSearchInfoTest, ConditionsThatCannotBeUsedAreRefusedNamingWhatIsWrong) {
  // The bytes of a record with no condition on; cutting them to 423 gives the record that is one
  // byte short.
  const std::string whole = LogQueryRecord{}.ToBytes();
  const struct Case {
    const char* why;
    Variant para;
    std::string told;
  } cases[] = {
      {"a record a byte short", Variant::Bytes(whole.substr(0, 423)),
       "查询条件记录不完整(应为424字节,收到423字节)!"},
      {"no record but an integer", Variant::Int(424), "查询条件记录不完整(应为424字节,收到0字节)!"},
      {"nothing", Variant(), "查询条件记录不完整(应为424字节,收到0字节)!"},
      {"a day that is none",
       LogQueryRecord{.byExecuteTime = 1, .executeFrom = "2026-02-30", .executeTo = "2026-03-01"}
           .ToVariant(),
       "执行时间的起始日期不是有效的日期: \"2026-02-30\""},
      {"an end that is no date",
       LogQueryRecord{.byExitTime = 1, .exitFrom = "2026-03-01", .exitTo = "03/02/2026"}
           .ToVariant(),
       "退出时间的截止日期不是有效的日期: \"03/02/2026\""},
      {"an empty start", LogQueryRecord{.byExitTime = 1, .exitTo = "2026-03-01"}.ToVariant(),
       "退出时间的起始日期不能为空!"},
  };
  auto log = Create<ILoc>("Rightsdesk.Loc");
  for (const Case& c : cases) {
    // The three calls take the same record and must refuse it alike: 0 is the search, 1 a page, 2
    // the count.
    for (int call = 0; call < 3; ++call) {
      messages_.Clear();
      // The log's length before the call, so that the text looked for below can only come from
      // this call and not from an earlier refusal in the same words.
      const size_t logged = workstation_.install().ServerLog().size();
      const Variant answer = call == 0   ? log->SearchInfo(1, c.para)
                             : call == 1 ? log->SearchPage(1, c.para, "", 2)
                                         : log->SearchCount(1, c.para);
      EXPECT_TRUE(answer.isEmpty()) << c.why << call;
      EXPECT_TRUE(log.Failed()) << c.why << call;
      EXPECT_EQ(Shown(), Lines{"提示|" + c.told}) << c.why << call;
      EXPECT_NE(workstation_.install().ServerLog().substr(logged).find(c.told), std::string::npos)
          << c.why << call;
    }
  }
  messages_.Clear();
  // Days of a range that is off are not looked at.
  EXPECT_EQ(GridRows(Search({.byExecuteTime = 0, .executeFrom = "x"}), 6).size(), 5u);
  // The same bytes uncut are accepted, so the refusal above was due to the missing byte alone.
  EXPECT_EQ(GridRows(log->SearchInfo(1, Variant::Bytes(whole)), 6).size(), 5u);
  EXPECT_EQ(Shown(), Lines{});
}

// Pages, each starting after the last line of the one before, walk the whole list in its order:
// lines of one time by their ids, a line without a time first, the conditions in force.
TEST_F(LocSearchInfoTest, PagesWalkTheListInItsOrderWithTheConditionsInForce) {
  const std::string tied = AddLine(0, "执行结账操作", "2026-03-02 12:00:00", "PC1", 1);
  // l_Date is left out of the insert, which makes this the line without a time.
  const std::string undated =
      Query(
          "INSERT INTO TA_Log (l_EmployeeID, l_Operate, l_ComputerName, l_Flag) "
          "VALUES (0, '无时间', 'PC1', 1) RETURNING l_ID")
          .at(0);
  auto log = Create<ILoc>("Rightsdesk.Loc");
  struct Case {
    const char* why;
    LogQueryRecord q;
    int32_t lines;
  } cases[] = {
      {"every line, two a page", {}, 2},
      {"every line, one a page", {}, 1},
      {"every line in one page", {}, 0},
      {"a workstation, two a page", {.byComputer = 1, .computerName = "pc1"}, 2},
      {"execution days, one a page",
       {.byExecuteTime = 1, .executeFrom = "2026-03-02", .executeTo = "2026-03-03"},
       1},
  };
  // The unpaged answer is the measure: the pages put together must equal it, with no line lost or
  // repeated at a page's edge. One line a page puts an edge between the two lines of one time and
  // another right after the line without a time.
  for (const Case& c : cases) {
    Lines whole;
    for (const std::string& row : GridRows(log->SearchInfo(1, c.q.ToVariant()), 6))
      whole.push_back(row);
    Lines paged;
    std::string after;
    // The bound ends the walk even if the place never moves on; the longest walk here needs eight
    // calls, seven pages of one line and an empty one.
    for (int page = 0; page < 20; ++page) {
      const Lines rows = GridRows(log->SearchPage(1, c.q.ToVariant(), after, c.lines), 7);
      EXPECT_FALSE(log.Failed()) << c.why;
      // A page's row has a seventh column, the line's place, which is cut off to compare it with
      // the six columns of the unpaged list.
      for (const std::string& row : rows) paged.push_back(row.substr(0, row.rfind('|')));
      // A short page is the last. A full page may be the last too: the four lines of workstation
      // pc1, two a page, take a third call that answers no rows. A count of 0 asks for everything
      // at once, so there is no second page.
      if (rows.empty() || c.lines == 0 || static_cast<int32_t>(rows.size()) < c.lines) break;
      // The place is passed back just as the service gave it; the next page starts after that
      // line.
      after = rows.back().substr(rows.back().rfind('|') + 1);
    }
    EXPECT_EQ(paged, whole) << c.why;
  }
  const Lines all = GridRows(log->SearchInfo(1, LogQueryRecord{}.ToVariant()), 6);
  // The fixture's five lines and the two added above. An ASSERT, because the rows are indexed
  // next.
  ASSERT_EQ(all.size(), 7u);
  EXPECT_EQ(all[0].substr(0, all[0].find('|')), undated);
  // Of the two lines of one time the later id comes first.
  EXPECT_EQ(all[4].substr(0, all[4].find('|')), tied);
  EXPECT_EQ(all[5].substr(0, all[5].find('|')), ids_[3]);
  EXPECT_EQ(Shown(), Lines{});
}

TEST_F(LocSearchInfoTest, APlaceThatIsNoneOrANegativeCountIsRefused) {
  auto log = Create<ILoc>("Rightsdesk.Loc");
  const Variant q = LogQueryRecord{}.ToVariant();
  // In turn: no semicolon, an id that is no number, nothing before the semicolon, and something
  // after the id. An empty place is not among them, since it asks for the first page.
  for (const char* place : {"2026-03-01 08:00:00", "2026-03-01;x", ";3", "2026-03-01;3;"}) {
    messages_.Clear();
    EXPECT_TRUE(log->SearchPage(1, q, place, 2).isEmpty()) << place;
    EXPECT_TRUE(log.Failed()) << place;
    EXPECT_EQ(Shown(), Lines{"提示|翻页位置无效: \"" + std::string(place) + "\""}) << place;
  }
  messages_.Clear();
  // Only a count below zero is refused; 0 is the whole list in one page.
  EXPECT_TRUE(log->SearchPage(1, q, "", -1).isEmpty());
  EXPECT_TRUE(log.Failed());
  EXPECT_EQ(Shown(), Lines{"提示|每页行数不能为负数: -1"});
  messages_.Clear();
  // The same object answers a proper call after the refusals, so a failure does not stick to it.
  EXPECT_EQ(GridRows(log->SearchPage(1, q, "", 2), 7).size(), 2u);
  EXPECT_EQ(Shown(), Lines{});
}

}  // namespace
}  // namespace koval::test
