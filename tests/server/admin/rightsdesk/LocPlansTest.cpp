// The log viewer's statements on a log of many lines read what they show and little more: each
// condition's first page and a page further on, a count, and the lists of the condition dialog
// are read through an index their condition can use, never by reading the log through. Seen in
// the plans the server makes of them (EXPLAIN ANALYZE): the lines each scan of TA_Log reads,
// those its filter then drops included.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "server/admin/rightsdesk/LogStatements.h"
#include "tests/server/admin/AdminServerTest.h"

namespace koval::test {
namespace {

using rightsdesk::LogPlace;
using rightsdesk::LogStatement;

// The log: 40,000 lines one a minute from 2026-01-01; operator (w mod 3) + 1 works at workstation
// WS<w>, w = line mod 10, so operator 2 never works at WS2 but for one line; one line of 反结账,
// and 300 lines of a rare workstation spread over the whole log.
constexpr int kLines = 40000;

class LocPlansTest : public AdminServerTest {
 protected:
  LocPlansTest() : AdminServerTest("Rightsdesk") {
    Exec("DELETE FROM TA_Log");
    Exec(
        "INSERT INTO TA_Log (l_EmployeeID, l_Operate, l_Date, l_ComputerName, l_Flag) "
        "SELECT (g % 10) % 3 + 1, '执行保存 ' || g || ' 号销售单操作', "
        "'2026-01-01'::timestamp + g * interval '1 minute', "
        "CASE WHEN g % 133 = 0 THEN 'RARE-PC' ELSE 'WS' || (g % 10) END, 1 "
        "FROM generate_series(1, $1::int) AS g",
        {kLines});
    Exec(
        "INSERT INTO TA_Log (l_EmployeeID, l_Operate, l_Date, l_ComputerName, l_Flag) VALUES "
        "(1, '执行反结账操作', '2026-01-03 10:00:00', 'WS3', 1), "
        "(2, '执行审核 7 号调拨单操作', '2026-01-04 10:00:00', 'WS2', 1)");
    Exec("VACUUM ANALYZE TA_Log");
  }

  // The lines the statement's plan reads from TA_Log, over every scan and every time it ran.
  int64_t LinesRead(const LogStatement& statement) const {
    static const std::regex scan(
        R"((Seq Scan|Index Scan|Index Only Scan|Bitmap Heap Scan)( Backward)?( using \S+)? on ta_log( |$).*rows=(\d+) loops=(\d+))");
    static const std::regex dropped(R"(Rows Removed by (Filter|Index Recheck): (\d+))");
    int64_t read = 0, loops = 0;
    bool inScan = false;
    for (const std::string& line :
         Query("EXPLAIN (ANALYZE, COSTS OFF, TIMING OFF) " + statement.sql, statement.params)) {
      std::smatch m;
      if (std::regex_search(line, m, scan)) {
        loops = std::stoll(m[6]);
        read += std::stoll(m[5]) * loops;
        inScan = true;
      } else if (line.find("->") != std::string::npos) {
        inScan = false;
      } else if (inScan && std::regex_search(line, m, dropped)) {
        read += std::stoll(m[2]) * loops;
      }
    }
    return read;
  }

  std::string Plan(const LogStatement& statement) const {
    std::string plan;
    for (const std::string& line :
         Query("EXPLAIN (ANALYZE, COSTS OFF, TIMING OFF) " + statement.sql, statement.params))
      plan += line + "\n";
    return plan;
  }

  // The place after the last line of the first page of `lines` lines of the conditions.
  LogPlace PlaceAfter(const LogQueryRecord& q, int32_t lines) const {
    const LogStatement page = rightsdesk::LogPageStatement(q, {}, lines);
    const std::string last = Query(page.sql, page.params).back();
    return *rightsdesk::ReadLogPlace(last.substr(last.rfind('|') + 1));
  }
};

struct Case {
  const char* why;
  LogQueryRecord q;
  // The most lines its first page may read: a page, and the lines a common condition's filter
  // drops beside an index that keeps the list's order.
  int64_t mostRead;
};

const LogQueryRecord kOldDay{
    .byExecuteTime = 1, .executeFrom = "2026-01-02", .executeTo = "2026-01-02"};

TEST_F(LocPlansTest, EachConditionsFirstPageReadsLittleMoreThanItShows) {
  const Case cases[] = {
      {"no condition", {}, 200},
      {"one operator", {.byOperator = 1, .operatorId = 2}, 700},
      {"one workstation", {.byComputer = 1, .computerName = "ws7"}, 2200},
      // Its 300 lines at once, in their index, sorted.
      {"a rare workstation", {.byComputer = 1, .computerName = "RARE-PC"}, 300},
      {"a rare action text", {.byOperate = 1, .operate = "反结账"}, 5},
      {"a bill's number in the text", {.byOperate = 1, .operate = "12345 号"}, 200},
      {"a common action text", {.byOperate = 1, .operate = "销售单"}, 250},
      {"one old day", kOldDay, 250},
      {"a rare operator at a common workstation",
       {.byOperator = 1, .byComputer = 1, .operatorId = 2, .computerName = "WS2"},
       5},
      {"an operator on one old day",
       {.byOperator = 1,
        .byExecuteTime = 1,
        .operatorId = 3,
        .executeFrom = "2026-01-02",
        .executeTo = "2026-01-02"},
       700},
  };
  for (const Case& c : cases) {
    const LogStatement page = rightsdesk::LogPageStatement(c.q, {}, 200);
    EXPECT_LE(LinesRead(page), c.mostRead) << c.why << "\n" << Plan(page);
    EXPECT_FALSE(Query(page.sql, page.params).empty()) << c.why;
  }
}

TEST_F(LocPlansTest, APageFurtherOnStartsWhereTheLastEndedInTheConditionsIndex) {
  const Case cases[] = {
      {"no condition", {}, 200},
      {"a rare workstation", {.byComputer = 1, .computerName = "RARE-PC"}, 110},
      {"a rare operator at a common workstation",
       {.byOperator = 1, .byComputer = 1, .operatorId = 2, .computerName = "WS2"},
       5},
      {"one old day", kOldDay, 250},
  };
  for (const Case& c : cases) {
    const LogStatement page = rightsdesk::LogPageStatement(c.q, PlaceAfter(c.q, 200), 200);
    EXPECT_LE(LinesRead(page), c.mostRead) << c.why << "\n" << Plan(page);
  }
}

// How many lines a condition selects is read from its index too, the lines counted and no more;
// the part of the action text alone is looked for in every line (LogCountStatement).
TEST_F(LocPlansTest, ACountReadsTheLinesItCounts) {
  const Case cases[] = {
      {"a rare workstation", {.byComputer = 1, .computerName = "RARE-PC"}, 300},
      {"a rare operator at a common workstation",
       {.byOperator = 1, .byComputer = 1, .operatorId = 2, .computerName = "WS2"},
       1},
      {"one old day", kOldDay, 1440},
  };
  for (const Case& c : cases) {
    const LogStatement count = rightsdesk::LogCountStatement(c.q);
    EXPECT_LE(LinesRead(count), c.mostRead + 10) << c.why << "\n" << Plan(count);
  }
}

// The condition dialog's lists: each name is one probe of its index, however long the log.
TEST_F(LocPlansTest, TheDialogsListsReadAFewLinesAName) {
  // The same lists as grouping every line gives.
  EXPECT_EQ(Query(std::string(rightsdesk::kLogWorkstations)),
            Query("SELECT min(l_ComputerName) FROM TA_Log GROUP BY lower(rtrim(l_ComputerName)) "
                  "ORDER BY lower(rtrim(l_ComputerName))"));
  EXPECT_EQ(Query(std::string(rightsdesk::kLogOperators)),
            Query("SELECT B.l_ID, coalesce(B.l_Name, '无名氏') FROM TA_Log AS A "
                  "LEFT JOIN TA_EnterEmployee AS B ON B.l_ID = A.l_EmployeeID "
                  "GROUP BY B.l_ID, B.l_Name ORDER BY B.l_ID NULLS FIRST, B.l_Name"));
  // Eleven workstations, three operators.
  EXPECT_LE(LinesRead({std::string(rightsdesk::kLogWorkstations), {}}), 3 * 12);
  EXPECT_LE(LinesRead({std::string(rightsdesk::kLogOperators), {}}), 3 * 4 + 1);
}

}  // namespace
}  // namespace koval::test
