// Running tree-query procedures: which procedure a call runs with which arguments, the rows it
// answers and how their cells are written, the run's selection of tree rows, the chart and the
// components of a bill of materials. The procedures here are written by hand and written straight
// through the server's writer.
#include <gtest/gtest.h>

#include "common/TabRowText.h"
#include "tests/server/trees/TreeQueryFixture.h"

namespace koval::test {
namespace {

// Define writes a query and hands back its id, Queries() runs it, and the tests compare the raw
// answer or the lines RowsOf makes of it. A failed run shows as an empty Variant together with one
// message in messages_.
class TreeQueryRunTest : public TreeQueryFixture {
 protected:
  // A definition with these bodies (summary, detail, the pair restricted by the second
  // condition, chart) and column rows; answers its id.
  int32_t Define(const std::string& summary, const std::string& detail = "",
                 const std::string& byCondition = "", const std::string& detailByCondition = "",
                 const std::string& chart = "", const std::string& columns = "") {
    // C++20 wants designated fields in the order the struct declares them, so chart stands before
    // the restricted pair here although it follows that pair in the parameters.
    return WriteDirectly({.name = "查询",
                          .columns = columns,
                          .kind = 8,
                          .module = "查询报表",
                          .bodies = {.summary = summary,
                                     .detail = detail,
                                     .chart = chart,
                                     .summaryByCondition = byCondition,
                                     .detailByCondition = detailByCondition}});
  }
  // The function around the body has to declare result as a refcursor and return it. The select
  // gets its closing semicolon here, so it must be one statement without its own.
  static std::string Rows(const std::string& select) { return "open result for " + select + ";"; }
};

TEST_F(TreeQueryRunTest, EveryCellIsFollowedByATabAndEveryRowClosedByTabSemicolon) {
  const int32_t id =
      Define(Rows("select * from (values ('A', 'B', 1), ('C', 'D', 2)) as v order by 3"));
  // Two of the three columns are asked: A and B each bring a tab, then tab and semicolon close the
  // row. The third column only fixes the order of the rows.
  EXPECT_EQ(Queries()->FillData(id, 2, "2024-01-01", "2024-01-31", 0, ""),
            Variant::Text("A\tB\t\t;C\tD\t\t;"));
  EXPECT_EQ(Queries()->FillData(id, 0, "2024-01-01", "2024-01-31", 0, ""), Variant::Text("\t;\t;"));
  const int32_t none = Define(Rows("select 1 where false"));
  // No rows is empty text, which a caller can tell from the empty Variant of a failed run. Asking
  // three cells of a one-column procedure draws no message as long as no row comes.
  EXPECT_EQ(Queries()->FillDataNew(none, 3, "2024-01-01", "2024-01-31", 0, "", 9, ""),
            Variant::Text(""));
  EXPECT_EQ(messages_.Count(), 0u);
  // More cells than the procedure answers: nothing is answered in part.
  EXPECT_EQ(Queries()->FillData(id, 4, "2024-01-01", "2024-01-31", 0, ""), Variant());
  EXPECT_EQ(messages_.Count(), 1u);
}

// One run checks all the cases: each gives the select one column, the definitions one row and both
// expected lines one cell. The loops must therefore go through the cases in the same order.
TEST_F(TreeQueryRunTest, CellsFollowTheColumnDefinitionsAndTheRunsZeroRule) {
  struct Case {
    const char* value;
    const char* type;
    int thousands;
    // With separators, 0 and 9 both come out as two decimals, 1234567.891 as 1,234,567.89, while 3
    // is followed. Rounding comes before the zero rule, so 0.004 at two decimals is empty.
    int decimals;
    // blank and kept differ only where an integer column without separators holds a value that
    // rounds to 0, such as 0 or 0.4: FillData leaves it empty and FillDataNew writes 0.
    const char* blank;  // FillData
    const char* kept;   // FillDataNew
  } cases[] = {
      {"0", "整数型", 0, 0, "", "0"},
      {"0", "整数型", 1, 0, "", ""},
      {"1234567", "整数型", 1, 0, "1,234,567", "1,234,567"},
      {"1234567", "浮点型", 0, 0, "1234567", "1234567"},
      {"-1234567", "整数型", 1, 0, "-1,234,567", "-1,234,567"},
      {"0.004::float8", "浮点型", 1, 2, "", ""},
      {"0.4::float8", "整数型", 0, 0, "", "0"},
      {"3.7::float8", "整数型", 1, 0, "4", "4"},
      {"0.4::float8", "浮点型", 0, 0, "0.40000000", "0.40000000"},
      {"1234567.891::float8", "浮点型", 1, 0, "1,234,567.89", "1,234,567.89"},
      {"1234567.891::float8", "浮点型", 1, 9, "1,234,567.89", "1,234,567.89"},
      {"1234567.891::float8", "浮点型", 1, 3, "1,234,567.891", "1,234,567.891"},
      {"-1234.5::float8", "浮点型", 1, 2, "-1,234.50", "-1,234.50"},
      {"12.5::float8", "字符型", 0, 0, "12.50000000", "12.50000000"},
      {"12.5::float8", "日期型", 1, 0, "12.50000000", "12.50000000"},
      {"0.00000001::float8", "浮点型", 0, 0, "", ""},
      {"'1900-01-01'::timestamp", "日期型", 0, 0, "", ""},
      {"'2024-05-06 13:00'::timestamp", "日期型", 0, 0, "2024-05-06", "2024-05-06"},
      {"null::float8", "浮点型", 1, 2, "", ""},
      {"true", "整数型", 0, 0, "", ""},
      {"'  ab  '::text", "字符型", 0, 0, "  ab", "  ab"},
  };
  // Definitions begin with the fourth cell, so these three values have none and columns starts
  // empty. The 0 shows that the zero rule holds for such cells too.
  std::string select = "select 7, 0, 1";
  std::string columns;
  std::string blank = "7||1", kept = "7|0|1";
  for (const Case& c : cases) {
    select += std::string(", ") + c.value;
    // Only the type and the last cell, the thousands flag, vary. The decimals have no cell here,
    // so they are set by an update once the query exists.
    TabRowWriter row;
    row.Cell("列").Cell(c.type).Cell(80).Cell("居右").Cell(0).Cell(c.thousands);
    columns += row.EndRow().text();
    blank += std::string("|") + c.blank;
    kept += std::string("|") + c.kept;
  }
  // A column beyond the definitions is written as text without separators.
  select += ", 0, 1234567";
  blank += "||1234567";
  kept += "|0|1234567";
  const int32_t id = Define(Rows(select), "", "", "", "", columns);
  int row = 0;
  // Decimals no designer sets: only account sets the older system made carry l_bit.
  for (const Case& c : cases)
    accountSet_.Exec(
        "update ta_tablestruct set l_bit = $1 where L_tablenameID = $2 and l_number ="
        " (select l_number from ta_tablestruct where L_tablenameID = $2"
        " order by l_number offset $3 limit 1)",
        {c.decimals, id, row++});
  // Three leading cells, one per case and the two beyond the definitions: 26 for the 21 cases.
  // Asking for more than the select answers would fail the whole run.
  const int cells = 3 + static_cast<int>(std::size(cases)) + 2;
  EXPECT_EQ(RowsOf(Queries()->FillData(id, cells, "2024-01-01", "2024-01-31", 0, "")),
            Lines{blank});
  EXPECT_EQ(RowsOf(Queries()->FillDataNew(id, cells, "2024-01-01", "2024-01-31", 0, "", 9, "")),
            Lines{kept});
}

TEST_F(TreeQueryRunTest, SecondConditionAbove0RunsTheRestrictedProcedures) {
  // Each procedure says who it is and what it was given (id1 shifted, so that no cell is 0).
  const int32_t id = Define(Rows("select 'summary', startdate::date, enddate::date, id1 + 100"),
                            Rows("select 'detail', id, id1 + 100"),
                            Rows("select 'condition', startdate::date, enddate::date, id1 + 100"),
                            Rows("select 'condition detail', id, id1 + 100"));
  // 0 and -1 both run the unrestricted pair and only 3 the restricted one. Without the shift a 0
  // would be empty from FillData but 0 from FillDataNew, and one expected line could not serve
  // both.
  struct Case {
    int32_t ID1;
    Lines summary;
    Lines detail;
  } cases[] = {
      {0, {"summary|2024-01-01|2024-01-31|100"}, {"detail|5|100"}},
      {-1, {"summary|2024-01-01|2024-01-31|99"}, {"detail|5|99"}},
      {3, {"condition|2024-01-01|2024-01-31|103"}, {"condition detail|5|103"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RowsOf(Queries()->FillDataNew(id, 4, "2024-01-01", "2024-01-31", c.ID1, "", 9, "")),
              c.summary);
    EXPECT_EQ(RowsOf(Queries()->FillData(id, 4, "2024-01-01", "2024-01-31", c.ID1, "")), c.summary);
    EXPECT_EQ(RowsOf(Queries()->FillDetailDataNew(id, 3, "2024-01-01", "2024-01-31", 5, c.ID1, "",
                                                  9, "")),
              c.detail);
    EXPECT_EQ(RowsOf(Queries()->FillDetailData(id, 3, "2024-01-01", "2024-01-31", 5, c.ID1, "")),
              c.detail);
  }
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(TreeQueryRunTest, ValuesReachTheProcedureAsArgumentsNeverAsText) {
  const int32_t id = Define(Rows("select 1, 0, 1"));
  // A str that is not empty is sent as one more argument, so the first two cases fail for want of
  // a procedure taking it. The other two fail because the begin date cannot be read.
  struct Case {
    const char* why;
    const char* begin;
    const char* str;
  } cases[] = {
      {"a further argument, which the procedure does not take", "2024-01-01", "x"},
      {"a quote in it", "2024-01-01", "x'); drop table ta_9; --"},
      {"a date the server cannot read", "2024-13-45", ""},
      {"a date that is a statement", "2024-01-01'); drop table ta_9; --", ""},
  };
  for (const Case& c : cases) {
    messages_.Clear();
    EXPECT_EQ(Queries()->FillData(id, 3, c.begin, "2024-01-31", 0, c.str), Variant()) << c.why;
    EXPECT_EQ(messages_.Count(), 1u) << c.why;
  }
  EXPECT_EQ(Query("select count(*) from ta_9"), Lines{"4"});
  // An empty date is the original database's 1900-01-01.
  const int32_t dates = Define(Rows("select startdate::date, enddate::date, 1"));
  // 1900-01-01 is written as an empty cell, so the begin date shows as nothing while the end date
  // passes through.
  EXPECT_EQ(RowsOf(Queries()->FillDataNew(dates, 3, "", "2024-01-31", 0, "", 9, "")),
            Lines{"|2024-01-31|1"});
}

TEST_F(TreeQueryRunTest, SelectionHoldsTheListedRowsOfTheNamedTableForThisRunOnly) {
  const int32_t id = Define(Rows("select l_id, 0, 0 from ta_table_ID order by l_id"),
                            Rows("select l_id, 1, id from ta_table_ID order by l_id"));
  const auto summary = [&](const std::string& ids, int32_t table) {
    return RowsOf(Queries()->FillDataNew(id, 3, "2024-01-01", "2024-01-31", 0, ids, table, ""));
  };
  // 999 is no row of the items table and drops out without a message. 121 comes after 111 because
  // the procedure sorts.
  EXPECT_EQ(summary("121,111,999", kItems), (Lines{"111|0|0", "121|0|0"}));
  // 111 is an item and no tree node, so with kTree as the table only 100 is chosen.
  EXPECT_EQ(summary("100,111", kTree), (Lines{"100|0|0"}));
  EXPECT_EQ(summary("", kItems), Lines{});
  EXPECT_EQ(RowsOf(Queries()->FillDetailDataNew(id, 3, "2024-01-01", "2024-01-31", 7, 0, "201",
                                                kItems, "")),
            Lines{"201|1|7"});
  // Without a selection a run chooses nothing, whatever an earlier run chose.
  EXPECT_EQ(RowsOf(Queries()->FillData(id, 3, "2024-01-01", "2024-01-31", 0, "")), Lines{});
  // The choice lives in the run's session only.
  EXPECT_EQ(Relations("r", "ta_table_" + S(id)), Lines{});
  EXPECT_EQ(messages_.Count(), 0u);
  // One empty entry or wrong character refuses the whole list; the run does not go on with the ids
  // it could read.
  for (const char* malformed : {"1,,2", "1;2", "1,2)"}) {
    messages_.Clear();
    EXPECT_EQ(Queries()->FillDataNew(id, 3, "2024-01-01", "2024-01-31", 0, malformed, kItems, ""),
              Variant())
        << malformed;
    EXPECT_EQ(messages_.Count(), 1u) << malformed;
  }
}

TEST_F(TreeQueryRunTest, FillData1PassesTheDaysBeforeBothDates) {
  const int32_t id = Define(Rows("select 1, 0, 1"));
  // The generated procedures take three arguments; a procedure of the five FillData1 sends.
  EXPECT_EQ(Queries()->FillData1(id, 3, "2024-05-16", "2024-05-31", 0, "", 9, ""), Variant());
  // PostgreSQL tells functions apart by their argument types too, so this one stands beside the
  // generated procedure of the same name. It selects from the run's own table with limit 1 and so
  // answers a row only if the selection arrived, which is why the calls below pass 111.
  accountSet_.Exec(
      "create function p_" + S(id) +
      "(a timestamp, b timestamp, c timestamp, d timestamp, id1 integer) returns refcursor"
      " language plpgsql as $$ declare result refcursor; begin open result for select"
      " a::date, b::date, c::date, d::date, id1 from ta_table_" +
      S(id) + " limit 1; return result; end $$");
  // The dates sit on calendar edges: before 1 March comes 29 February in 2024 and 2000 but 28
  // February in 1900 and 2023. In the first case the end lies before the begin, and the run
  // accepts it.
  struct Case {
    const char* begin;
    const char* end;
    const char* beginBefore;
    const char* endBefore;
  } cases[] = {
      {"2024-05-16", "2024-03-01", "2024-05-15", "2024-02-29"},
      {"2023-03-01", "2000-03-01", "2023-02-28", "2000-02-29"},
      {"1900-03-01", "2024-01-01", "1900-02-28", "2023-12-31"},
      {"2024-05-01", "2024-12-31", "2024-04-30", "2024-12-30"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RowsOf(Queries()->FillData1(id, 5, c.begin, c.end, -2, "111", kItems, "")),
              Lines{Row(c.begin, c.end, c.beginBefore, c.endBefore, -2)});
  EXPECT_EQ(Queries()->FillData1(id, 5, "2024-02-30", "2024-03-01", 0, "111", kItems, ""),
            Variant());
}

class TreeQueryChartTest : public TreeQueryRunTest {
 protected:
  // Sales of the chosen items per day.
  static constexpr const char* kChart =
      "insert into tq_chart (l_date, l_sum) select s.l_date, sum(s.l_236) from ta_55 as s"
      " where s.l_date between startdate and enddate and s.l_230 in (select l_id from"
      " ta_table_ID) group by s.l_date;";

  // period chooses the span of a row: 0 days, 1 weeks, 2 months, 3 quarters, 4 years. A row holds
  // the last day of its span, the sum, and the highest sum of the whole chart, which is the same
  // in all rows.
  Lines Chart(int32_t id, const std::string& begin, const std::string& end, int32_t period,
              const std::string& items = "111") {
    return GridLines(Queries()->FillTBData(id, begin, end, 0, items, kItems, 0, period));
  }
};

TEST_F(TreeQueryChartTest, ChartSumsTheDaysByPeriodAndFillsTheDaysWithout) {
  // The 100 belongs to item 112 and has to stay out of the charts of 111. 1 March lies after the
  // end of each chart asked below, so its 9 appears in none.
  Sale(1, "2024-01-03", {{111, 5}, {112, 100}});
  Sale(2, "2024-01-05", {{111, 7}});
  Sale(3, "2024-01-09", {{111, 2}});
  Sale(4, "2024-02-10", {{111, 4}});
  Sale(5, "2024-03-01", {{111, 9}});
  const int32_t id = Define(Rows("select 1, 0, 1"), "", "", "", kChart);
  EXPECT_EQ(
      Chart(id, "2024-01-03", "2024-01-06", 0),
      (Lines{"columns 3", "2024-01-03|5.00000000|7.00000000", "2024-01-04|0.00000000|7.00000000",
             "2024-01-05|7.00000000|7.00000000", "2024-01-06|0.00000000|7.00000000"}));
  // Weeks from Sunday, the first one holding 1 January (a Monday): 1 to 6 January, 7 to 13
  // January, then 14 January.
  EXPECT_EQ(Chart(id, "2024-01-01", "2024-01-14", 1),
            (Lines{"columns 3", "2024-01-06|12.00000000|12.00000000",
                   "2024-01-13|2.00000000|12.00000000", "2024-01-14|0.00000000|12.00000000"}));
  EXPECT_EQ(Chart(id, "2024-01-01", "2024-02-29", 2),
            (Lines{"columns 3", "2024-01-31|14.00000000|14.00000000",
                   "2024-02-29|4.00000000|14.00000000"}));
  // One quarter holds both months, 14 and 4. It is dated 29 February, where the range ends, and
  // not 31 March.
  EXPECT_EQ(Chart(id, "2024-01-01", "2024-02-29", 3),
            (Lines{"columns 3", "2024-02-29|18.00000000|18.00000000"}));
  EXPECT_EQ(Chart(id, "2023-12-01", "2024-01-31", 4),
            (Lines{"columns 3", "2024-01-31|14.00000000|14.00000000"}));
  // An unknown period is no error: the grid comes with its columns and no rows.
  EXPECT_EQ(Chart(id, "2024-01-01", "2024-02-29", 5), Lines{"columns 3"});
  EXPECT_EQ(Chart(id, "2024-01-01", "2024-02-29", 2, "112"),
            (Lines{"columns 3", "2024-01-31|100.00000000|100.00000000",
                   "2024-02-29|0.00000000|100.00000000"}));
}

// A week never runs into the next year: 31 December and 2 January are two weeks, though both lie
// between the same Sunday and Saturday.
TEST_F(TreeQueryChartTest, WeeksEndWithTheirYear) {
  Sale(1, "2024-12-31", {{111, 3}});
  Sale(2, "2025-01-02", {{111, 4}});
  const int32_t id = Define(Rows("select 1, 0, 1"), "", "", "", kChart);
  EXPECT_EQ(
      Chart(id, "2024-12-29", "2025-01-04", 1),
      (Lines{"columns 3", "2024-12-31|3.00000000|4.00000000", "2025-01-04|4.00000000|4.00000000"}));
  EXPECT_EQ(
      Chart(id, "2024-12-29", "2025-01-04", 4),
      (Lines{"columns 3", "2024-12-31|3.00000000|4.00000000", "2025-01-04|4.00000000|4.00000000"}));
}

TEST_F(TreeQueryChartTest, SumsAboveAMillionAreShownInTenThousands) {
  Sale(1, "2024-01-03", {{111, 1234567}});
  Sale(2, "2024-01-04", {{111, 7}});
  const int32_t id = Define(Rows("select 1, 0, 1"), "", "", "", kChart);
  // The sums are divided by 10,000 and rounded to two decimals: 1234567 becomes 123.46, and 7
  // becomes 0.0007 and then 0. The small sum is divided too, so the chart keeps one scale, while
  // the highest sum in the third column stays undivided.
  EXPECT_EQ(Chart(id, "2024-01-03", "2024-01-04", 0),
            (Lines{"columns 3", "2024-01-03|123.46000000|1234567.00000000",
                   "2024-01-04|0.00000000|1234567.00000000"}));
  // Without a chart body the chart is empty.
  const int32_t empty = Define(Rows("select 1, 0, 1"));
  EXPECT_EQ(Chart(empty, "2024-01-03", "2024-01-04", 0), Lines{"columns 3"});
}

TEST_F(TreeQueryRunTest, ComponentsOfAnItemTimesTheQuantityAndTheirTotal) {
  // Item 111 is made of two 苹果汁 (1L) and half a 绿茶.
  accountSet_.Exec("update ta_9 set l_21 = '1L' where l_id = 112");
  // The last row makes 111 a component of 201. It must not come back when the components of 111
  // are asked.
  accountSet_.Exec(
      "insert into ta_173 (l_Fatherid, l_690, l_801, l_number) values"
      " (111, 112, 2, 1), (111, 121, 0.5, 2), (201, 111, 1, 1)");
  // The query whose column rows write the cells: the seventh a real with separators.
  std::string columns;
  // Three cells come before the defined ones, so the seventh definition formats the tenth cell,
  // the quantity.
  for (int i = 0; i < 7; ++i) {
    TabRowWriter row;
    row.Cell("列").Cell(i == 6 ? "浮点型" : "字符型").Cell(80).Cell("居右").Cell(0).Cell(i == 6);
    columns += row.EndRow().text();
  }
  const int32_t id = Define(Rows("select 1, 0, 1"), "", "", "", "", columns);
  // 2 times 2 is 4.00 and 0.5 times 2 is 1.00, together 5.00. The name cell joins the item's name
  // and its l_21, 苹果汁 and 1L.
  EXPECT_EQ(
      RowsOf(Queries()->FillGridCPZC(id, 111, 2)),
      (Lines{"111|1|0|苹果汁1L||||||4.00", "111|1|0|绿茶||||||1.00", "0|0|1|合计||||||5.00"}));
  // An item without components still gets the total row, with an empty sum.
  EXPECT_EQ(RowsOf(Queries()->FillGridCPZC(id, 112, 2)), Lines{"0|0|1|合计||||||"});
}

}  // namespace
}  // namespace koval::test
