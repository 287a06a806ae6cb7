// Bill-list queries over the delivered purchase receipts (head 14: supplier 1 → partners 70,
// warehouse 2 → warehouses 72; rows 15: product 88 → products 9, quantity 72, amount 2017).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <vector>

#include "common/PackedGrid.h"
#include "common/serverframe/MethodFrame.h"
#include "platform/com/CreateObject.h"
#include "platform/db/Pool.h"
#include "server/trees/IQueryBill.h"
#include "tests/support/Command.h"
#include "tests/support/DefinitionsFixture.h"
#include "tests/support/DesignerChanges.h"
#include "tests/support/GridLines.h"
#include "tests/support/LoginEnded.h"
#include "tests/support/TableHold.h"

namespace koval::test {
namespace {

constexpr int32_t kPurchaseRows = 15;

struct Line {
  int32_t item;
  double quantity;
  double amount;
};

class QueryBillTest : public DefinitionsFixture {
 protected:
  QueryBillTest() {
    accountSet_.Exec("insert into ta_70 (l_id, l_3011) values (7, '甲公司'), (8, '乙公司')");
    accountSet_.Exec("insert into ta_72 (l_id, l_3013) values (31, '一号库')");
    accountSet_.Exec("delete from ta_8");
    accountSet_.Exec("delete from ta_9");
    for (auto [id, code] : {std::pair{100, "001"}, {110, "001001"}, {120, "001002"}, {200, "002"}})
      accountSet_.Exec(
          "insert into ta_ID (l_id, l_tablenameid, l_type, l_code) values ($1, 8, 2, $2)",
          {id, code});
    accountSet_.Exec(
        "insert into ta_9 (l_id, l_firstid, l_20) values (111, 110, '橙汁'), (112, 110, '苹果汁'),"
        " (121, 120, '绿茶'), (201, 200, '饼干')");
    Bill(1, "2024-02-05", 1, 1, "张三", 7, {{111, 2, 5}, {112, 1, 4}});
    Bill(2, "2024-02-03", 2, 0, "李四", 8, {{121, 3, 30}});
    Bill(3, "2024-02-03", 1, -1, "zhang", 7, {{201, 5, 5}});
    Bill(4, "2024-03-01", 1, 0, "张三", 7, {{111, 1, 2.5}});
    Bill(5, "2024-02-10", 1, 0, "张三", 7, {});
    accountSet_.Exec("update ta_14 set l_DDTag = 2, l_DDTag1 = 3 where l_billid = 1");
  }

  com::Ref<IQueryBill> Queries() {
    auto queries = com::CreateInstance<IQueryBill>("Billcore.QueryBill");
    EXPECT_TRUE(queries);
    return queries;
  }

  // A purchase receipt; aid -1 leaves the audit mark empty.
  void Bill(int32_t billid, const std::string& date, int serial, int aid,
            const std::string& recorder, int32_t supplier, const std::vector<Line>& lines) {
    accountSet_.Exec(
        "insert into ta_14 (l_billid, l_date, l_BillDateID, l_aid, l_recordmen, ll_1, ll_2)"
        " values ($1, $2, $3, $4, $5, $6, 31)",
        {billid, date, serial, aid < 0 ? db::Param::Null() : db::Param(aid), recorder, supplier});
    for (const Line& line : lines)
      accountSet_.Exec(
          "insert into ta_15 (l_id, l_billid, l_date, l_88, l_72, l_2017)"
          " values ((select coalesce(max(l_id), 0) + 1 from ta_15), $1, $2, $3, $4, $5)",
          {billid, date, line.item, line.quantity, line.amount});
  }

  // A bill type of the test's own, as a designer makes one: a product (a lookup of the products'
  // names) and an amount. Its first bill is the first receipt's: 橙汁 for 5 and 苹果汁 for 4 on
  // 2024-02-05, first of its day, audited, its order tags 2 and 3. The id of its rows' table; the
  // ids of its fields in `product` and `amount`.
  int32_t OwnBill(int32_t& product, int32_t& amount) {
    const int32_t bill = NextId("ta_tablename");
    product = NextId("ta_tablestruct");
    amount = product + 1;
    EXPECT_EQ(Creator()->CreateNewBill(
                  "验收单", "1\t1\t备注\t编辑框\t0\t0\t允许\t\t;", 4, 2,
                  Field{.name = "产品", .type = "整数型", .tid = "9", .lid = "20"}.BodyRow() +
                      Field{.name = "金额", .type = "浮点型"}.BodyRow(),
                  "采购管理", "", ""),
              Variant());
    accountSet_.Exec("insert into ta_" + S(bill) +
                     " (l_billid, l_date, l_BillDateID, l_aid, l_recordmen, l_DDTag, l_DDTag1)"
                     " values (1, '2024-02-05', 1, 1, '张三', 2, 3)");
    accountSet_.Exec("insert into ta_" + S(bill + 1) + " (l_id, l_billid, l_date, l_" + S(product) +
                     ", l_" + S(amount) +
                     ") values (1, 1, '2024-02-05', 111, 5), (2, 1, '2024-02-05', 112, 4)");
    return bill + 1;
  }
  // The bill type whose rows are `rows` changed by its designer as `change` says; the writer
  // agrees.
  void Redesign(int32_t rows, const std::function<void(std::vector<Field>&)>& change) {
    db::Connection c;
    accountSet_.Open(c);
    const auto told = RedesignBill(
        c, rows - 1, [&](std::vector<HeadField>&, std::vector<Field>& body) { change(body); });
    ASSERT_TRUE(told);
  }

  // What the next call finds on the session the last call gave back (the pool hands out the one
  // given back last): whether it plans its kept statements as the session's own setting says,
  // and how many times the query pages it keeps were planned for any values and for their own.
  Lines NextCallsSession() {
    Lines session;
    server::frame::Run(Variant(), {}, [&](db::Connection& db, Variant&) {
      session = Rows(db,
                     "select (select setting = reset_val from pg_settings"
                     " where name = 'plan_cache_mode'), coalesce(sum(generic_plans), 0),"
                     " coalesce(sum(custom_plans), 0) from pg_prepared_statements"
                     " where name like 'koval\\_query\\_page%'");
    });
    return session;
  }

  // The bills FillDataID finds in February.
  Lines Found(const std::string& filter, const std::string& recorder = "", int32_t first = 0,
              int32_t last = 0) {
    Lines bills;
    const Lines grid = GridLines(Queries()->FillDataID("2024-02-01", "2024-02-29", recorder, first,
                                                       last, kPurchaseRows, filter));
    if (grid.empty() || grid[0] != "columns 1") return grid;
    bills.assign(grid.begin() + 1, grid.end());
    return bills;
  }
};

TEST_F(QueryBillTest, LinesShowTheChosenFieldsInFieldOrderWithTheLookedUpTexts) {
  // Ids in any order: detail fields by field order (product 88, then amount 2017), head fields
  // likewise (supplier 1, warehouse 2), then the product's stored id.
  EXPECT_EQ(GridLines(Queries()->FillData("2024-02-01", "2024-02-29", "", 0, 0, kPurchaseRows, "",
                                          "2,1", "2017,88")),
            (Lines{"columns 11", "3|2024-02-03|1|0|饼干|5.00000000|甲公司|一号库|201|0|0",
                   "2|2024-02-03|2|0|绿茶|30.00000000|乙公司|一号库|121|0|0",
                   "1|2024-02-05|1|1|橙汁|5.00000000|甲公司|一号库|111|0|2",
                   "1|2024-02-05|1|1|苹果汁|4.00000000|甲公司|一号库|112|0|2"}));
  // The second tag comes before the tag.
  EXPECT_EQ(GridLines(Queries()->FillDataDW("2024-02-05", "2024-02-05", "", 0, 0, kPurchaseRows, "",
                                            "", "72")),
            (Lines{"columns 8", "1|2024-02-05|1|1|2.00000000|0|3|2",
                   "1|2024-02-05|1|1|1.00000000|0|3|2"}));
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(QueryBillTest, LookupShowsOneChainedStepOrTheTextKeptBesideTheId) {
  // The product field made to show the product's unit, itself a lookup of the units: the units
  // are read with the stored product id. (The delivered receipt's product keeps its lookup: the
  // stock reads it.)
  int32_t product = 0, amount = 0;
  const int32_t rows = OwnBill(product, amount);
  Redesign(rows, [](std::vector<Field>& body) { body[0].lid = "766"; });
  accountSet_.Exec("insert into ta_1 (l_id, l_1) values (111, '瓶')");
  EXPECT_EQ(GridLines(Queries()->FillData("2024-02-05", "2024-02-05", "", 0, 0, rows, "", "",
                                          S(product))),
            (Lines{"columns 8", "1|2024-02-05|1|1|瓶|111|0|2", "1|2024-02-05|1|1||112|0|2"}));
  // Purchase contracts (18, rows 19): the delivery way 109 is kept as a text beside its id.
  accountSet_.Exec("insert into ta_18 (l_billid, l_date) values (1, '2024-02-01')");
  accountSet_.Exec(
      "insert into ta_19 (l_billid, l_date, l_108, l_109, al_109) values"
      " (1, '2024-02-01', 12.5, 5, '送货上门')");
  EXPECT_EQ(
      GridLines(Queries()->FillData("2024-02-01", "2024-02-01", "", 0, 0, 19, "", "", "109,108")),
      (Lines{"columns 9", "1|2024-02-01|0|0|12.50000000|送货上门|5|0|0"}));
}

// The pages of a query keep its fields between calls; what another workstation's designer
// changes of them serves the very next page: a field made to show another field of its source,
// its column made another type, a field removed.
TEST_F(QueryBillTest, FieldsChangedElsewhereServeTheNextPage) {
  int32_t product = 0, amount = 0;
  const int32_t rows = OwnBill(product, amount);
  accountSet_.Exec("insert into ta_1 (l_id, l_1) values (111, '瓶')");
  const auto page = [&] {
    return GridLines(Queries()->FillDataPage("2024-02-05", "2024-02-05", "", 0, 0, rows, "", "",
                                             S(product) + "," + S(amount), "", 10));
  };
  const std::string last = "|2024-02-05 00:00:00;1;1;2;";
  struct Case {
    const char* change;
    std::function<void(std::vector<Field>&)> redesign;
    Lines lines;
    Lines told;
  } cases[] = {
      {"none",
       nullptr,
       {"columns 10", "1|2024-02-05|1|1|橙汁|5.00000000|111|0|2|",
        "1|2024-02-05|1|1|苹果汁|4.00000000|112|0|2" + last},
       {}},
      {"the product shows its unit",
       [](std::vector<Field>& body) { body[0].lid = "766"; },
       {"columns 10", "1|2024-02-05|1|1|瓶|5.00000000|111|0|2|",
        "1|2024-02-05|1|1||4.00000000|112|0|2" + last},
       {}},
      // The session keeps a page's statement planned: one planned for the amount's old type
      // is never asked for again.
      {"the amount made whole numbers",
       [](std::vector<Field>& body) { body[1].type = "整数型"; },
       {"columns 10", "1|2024-02-05|1|1|瓶|5|111|0|2|", "1|2024-02-05|1|1||4|112|0|2" + last},
       {}},
      // A field the query still asks for is gone: refused, not read from what was kept.
      {"the amount removed",
       [](std::vector<Field>& body) { body.pop_back(); },
       {"not a grid"},
       {"查询的明细字段不存在: " + S(amount)}},
  };
  for (const Case& c : cases) {
    if (c.redesign) Redesign(rows, c.redesign);
    messages_.Clear();
    const Lines lines = page();
    ASSERT_EQ(lines.size(), c.lines.size()) << c.change;
    for (size_t i = 0; i < lines.size(); ++i)
      EXPECT_EQ(lines[i].substr(0, c.lines[i].size()), c.lines[i]) << c.change;
    Lines told;
    for (const ui::Message& message : messages_.Messages()) told.push_back(message.text);
    EXPECT_EQ(told, c.told) << c.change;
  }
}

// The first page of a run writes the run's line of the operation log in its own statement: one
// line a call, also where the fields it kept changed meanwhile and the page is read again, and
// none where the call fails. The line names the login here, whatever operator and computer the
// caller passes.
TEST_F(QueryBillTest, TheFirstPageWritesTheLogLineOnce) {
  int32_t product = 0, amount = 0;
  const int32_t rows = OwnBill(product, amount);
  struct Case {
    const char* what;
    bool redesigned;  // the product made to show its unit before the call
    int32_t table;
    const char* firstCell;  // of the page's first line
    size_t lines;
  } cases[] = {
      {"fields read", false, rows, "1|2024-02-05|1|1|橙汁|", 1},
      {"fields kept", false, rows, "1|2024-02-05|1|1|橙汁|", 1},
      {"fields changed elsewhere", true, rows, "1|2024-02-05|1|1||", 1},
      {"a table without the fields", false, 99999, "", 0},
  };
  for (const Case& c : cases) {
    if (c.redesigned) Redesign(rows, [](std::vector<Field>& body) { body[0].lid = "766"; });
    accountSet_.Exec("delete from TA_Log");
    const Lines page = GridLines(Queries()->FillFirstPage("2024-02-05", "2024-02-05", "", 0, 0,
                                                          c.table, "", "", S(product), 10, 3,
                                                          "执行查询采购明细查询操作", "前台一"));
    if (c.lines) {
      ASSERT_GE(page.size(), 2u) << c.what;
      EXPECT_EQ(page[1].substr(0, std::string(c.firstCell).size()), c.firstCell) << c.what;
    }
    EXPECT_EQ(
        Query("select l_EmployeeID, l_Operate, l_ComputerName, l_Flag,"
              " l_Date is not null from TA_Log"),
        Lines(c.lines, Row(0, "执行查询采购明细查询操作", workstation_.computerName(), 1, "t")))
        << c.what;
  }
  EXPECT_EQ(messages_.Count(), 1u);
}

TEST_F(QueryBillTest, AnOrdersLinesHaveTheFieldsOfItsSourceBill) {
  // Sales orders (52, rows 53) of the sales deliveries (54, rows 55: product 230, quantity 236).
  accountSet_.Exec("insert into ta_52 (l_billid, l_date) values (1, '2024-02-01')");
  accountSet_.Exec(
      "insert into ta_53 (l_billid, l_date, l_230, l_236) values (1, '2024-02-01', 121, 4)");
  EXPECT_EQ(
      GridLines(Queries()->FillData("2024-02-01", "2024-02-01", "", 0, 0, 53, "", "", "236,230")),
      (Lines{"columns 9", "1|2024-02-01|0|0|绿茶|4.00000000|121|0|0"}));
}

// Pages strung together are the whole answer, whatever their size (0: every line that follows,
// as the window asks after its first screen, read by an order of its own): also where a page ends
// inside a bill, between lines that tie in the order (one line number twice), on lines without a
// line number, bills without a serial of their date (first) and a bill dated later in the same
// day.
TEST_F(QueryBillTest, PagesStrungTogetherAreTheWholeAnswerInItsOrder) {
  Bill(6, "2024-02-03 10:30", 0, 0, "王五", 8, {});
  Bill(7, "2024-02-03", 0, 0, "王五", 8, {});
  accountSet_.Exec("update ta_14 set l_BillDateID = null where l_billid in (6, 7)");
  accountSet_.Exec(
      "insert into ta_15 (l_id, l_billid, l_date, l_88, l_72, l_2017) values"
      " (2, 6, '2024-02-03 10:30', 121, 1, 1), (1, 6, '2024-02-03 10:30', 111, 7, 7),"
      " (1, 6, '2024-02-03 10:30', 111, 7, 7), (null, 6, '2024-02-03 10:30', 112, 2, 2),"
      " (1, 7, '2024-02-03', 201, 3, 3), (2, 7, '2024-02-03', 201, 4, 4)");
  struct Case {
    const char* why;
    std::string filter;
    std::string recorder;
  } cases[] = {{"every line", "", ""},
               {"a head and a detail condition", " and ll_1=8 and l_72 > 1", ""},
               {"a recorder", "", "王"}};
  for (const Case& c : cases) {
    const Lines whole = GridLines(Queries()->FillData("2024-02-01", "2024-02-29", c.recorder, 0, 0,
                                                      kPurchaseRows, c.filter, "1", "88,72"));
    ASSERT_GT(whole.size(), 2u) << c.why;
    // The sizes of the calls in turn, the last for every call after.
    const std::vector<std::vector<int>> runs = {{1},    {2},    {3},    {100},  {0},   {1, 0},
                                                {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}};
    for (const std::vector<int>& sizes : runs) {
      Lines strung{whole.front()};
      std::string after;
      for (size_t calls = 0; calls < 20; ++calls) {
        const int size = sizes[std::min(calls, sizes.size() - 1)];
        const Lines page =
            GridLines(Queries()->FillDataPage("2024-02-01", "2024-02-29", c.recorder, 0, 0,
                                              kPurchaseRows, c.filter, "1", "88,72", after, size));
        ASSERT_GE(page.size(), 1u) << c.why;
        for (size_t r = 1; r < page.size(); ++r) {
          const size_t bar = page[r].rfind('|');
          strung.push_back(page[r].substr(0, bar));
          // The place is given on the last line only, and not where no page follows.
          EXPECT_EQ(bar + 1 == page[r].size(), size == 0 || r + 1 < page.size()) << page[r];
          after = page[r].substr(bar + 1);
        }
        if (size == 0 || static_cast<int>(page.size()) - 1 < size) break;
      }
      EXPECT_EQ(strung, whole) << c.why << ", pages of " << sizes.front() << " first";
    }
  }
  EXPECT_EQ(messages_.Count(), 0u);
}

// A page of a period read by dates alone is planned once for any dates and place; one narrowed
// otherwise is planned for its own values, since another index may serve it. Either way the next
// call's session plans its own statements as it did.
TEST_F(QueryBillTest, APageOfAPeriodAloneIsPlannedOnceForAnyDates) {
  struct Case {
    const char* what;
    const char* recorder;
    int32_t firstBill, lastBill;
    const char* filter;
    const char* after;
    const char* planned;  // the session's setting kept, plans for any values, for their own
  } cases[] = {
      {"the first page", "", 0, 0, "", "", "t|1|0"},
      {"a later page", "", 0, 0, "", "2024-02-03 00:00:00;1;2;1;(0,1)", "t|1|0"},
      {"bill numbers", "", 1, 3, "", "", "t|0|1"},
      {"a recorder", "张", 0, 0, "", "", "t|0|1"},
      {"a head condition", "", 0, 0, " and ll_1=7", "", "t|0|1"},
  };
  for (const Case& c : cases) {
    db::Pool::Instance().CloseDatabase(accountSet_.name());  // a session keeping nothing yet
    const Lines page = GridLines(Queries()->FillDataPage("2024-02-01", "2024-02-29", c.recorder,
                                                         c.firstBill, c.lastBill, kPurchaseRows,
                                                         c.filter, "", "88", c.after, 10));
    ASSERT_GE(page.size(), 2u) << c.what;
    EXPECT_EQ(NextCallsSession(), Lines{c.planned}) << c.what;
  }
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(QueryBillTest, APageThatFailsLeavesTheSessionPlanningAsItDid) {
  Queries()->FillDataPage("2024-02-01", "2024-02-29", "", 0, 0, kPurchaseRows, "", "", "88", "",
                          10);
  TableHold hold(accountSet_.name(), {"ta_15"});
  EXPECT_EQ(Queries()->FillDataPage("2024-02-01", "2024-02-29", "", 0, 0, kPurchaseRows, "", "",
                                    "88", "", 10),
            Variant());
  ASSERT_EQ(messages_.Count(), 1u);
  const Lines session = NextCallsSession();
  ASSERT_EQ(session.size(), 1u);
  EXPECT_EQ(session[0].substr(0, 2), "t|");
}

TEST_F(QueryBillTest, APlaceThatCannotBeReadIsRefused) {
  for (const char* after : {"x", "2024-02-03;1;2", "2024-02-03 00:00:00;a;1;1;(0,1)"}) {
    messages_.Clear();
    EXPECT_EQ(Queries()->FillDataPage("2024-02-01", "2024-02-29", "", 0, 0, kPurchaseRows, "", "",
                                      "72", after, 10),
              Variant())
        << after;
    EXPECT_EQ(messages_.Count(), 1u) << after;
  }
}

TEST_F(QueryBillTest, ConditionsChooseTheBills) {
  const std::string underNode100 =
      " and  l_88 in ( select l_id from ta_9 where l_firstid in \t\t\t\t\t( select l_id from ta_id"
      " where  l_tablenameid= 8                  and l_code like (select l_code from ta_id where"
      " l_id =100 and l_tablenameid=8 ) + '%') )\t\t        ";
  // The clause the bill query window builds for a head field whose chosen item is a tree node.
  const std::string supplierUnder5 =
      " and  ll_1 in ( select l_id from ta_id where  l_tablenameid= 70 \t\t\t\t\t       and l_code"
      " like (select l_code from ta_id where l_id =5 and l_tablenameid=70 ) + '%')\t\t\t\t\t      ";
  for (auto [id, code] : {std::pair{5, "01"}, {7, "01001"}, {8, "02001"}})
    accountSet_.Exec(
        "insert into ta_ID (l_id, l_tablenameid, l_type, l_code) values ($1, 70, 1, $2)",
        {id, code});
  struct Case {
    const char* why;
    std::string filter;
    std::string recorder;
    int32_t first;
    int32_t last;
    Lines bills;
  } cases[] = {
      {"no condition: every bill with a line in the period", "", "", 0, 0, {"1", "2", "3"}},
      {"part of the recorder's name", "", "张", 0, 0, {"1"}},
      {"without regard to case", "", "ZHANG", 0, 0, {"3"}},
      {"a quote in the name is a character", "", "x' or '1'='1", 0, 0, {}},
      {"from a bill number", "", "", 2, 0, {"2", "3"}},
      {"up to a bill number", "", "", 0, 2, {"1", "2"}},
      {"one bill number", "", "", 3, 3, {"3"}},
      {"a head field's id", " and ll_1=7 ", "", 0, 0, {"1", "3"}},
      {"two clauses run together", "and ll_1=7 and ll_2=31 ", "", 0, 0, {"1", "3"}},
      {"a part of a head field's text", "and ll_1 like '%8%'", "", 0, 0, {"2"}},
      {"a detail field", " and l_88=111", "", 0, 0, {"1"}},
      {"an item under a node of the category tree", underNode100, "", 0, 0, {"1", "2"}},
      {"a column with its table's alias", " and a.l_aid = 1 and b.l_2017 > 4.5", "", 0, 0, {"1"}},
      {"a text without regard to case and trailing blanks",
       " and a.l_recordmen = 'ZHANG '",
       "",
       0,
       0,
       {"3"}},
      {"a negative number", " and a.l_aid != -1", "", 0, 0, {"1", "2"}},
      {"a head field naming an entry under a node", supplierUnder5, "", 0, 0, {"1", "3"}},
      {"a date equal to the bills' date", " and a.l_date = '2024-02-03'", "", 0, 0, {"2", "3"}},
      {"a date other than the bills' date", " and a.l_date <> '2024-02-03'", "", 0, 0, {"1"}},
      {"a number given as a quoted text", " and ll_1 = '8'", "", 0, 0, {"2"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Found(c.filter, c.recorder, c.first, c.last), c.bills) << c.why;
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(QueryBillTest, ConditionThatIsNotMadeOfClausesIsRefused) {
  for (const char* filter :
       {"or 1=1", " and ll_1=7 or 1=1", " and ll_1=7; drop table ta_15", "and ll_1 = (select 7)",
        "and lower(ll_1) = '7'", "and c.l_1=7", "and l_recordmen='a'", " and ll_1=7 --",
        "and ll_1 = 'a", "and l_88 in (select 1)", "and ll_1 = ll_2", "1=1"}) {
    messages_.Clear();
    EXPECT_EQ(Queries()->FillDataID("2024-02-01", "2024-02-29", "", 0, 0, kPurchaseRows, filter),
              Variant())
        << filter;
    ASSERT_EQ(messages_.Count(), 1u) << filter;
    EXPECT_EQ(messages_.Messages()[0].caption, "提示");
    EXPECT_EQ(messages_.Messages()[0].text, std::string("查询条件无法识别: ") + filter);
  }
  EXPECT_EQ(Query("select count(*) from ta_15"), Lines{"5"});
}

TEST_F(QueryBillTest, DatesAndFieldListsThatCannotBeRead) {
  // An empty first date is the original database's 1900-01-01.
  EXPECT_EQ(GridLines(Queries()->FillDataID("", "2024-02-04", "", 0, 0, kPurchaseRows, "")),
            (Lines{"columns 1", "2", "3"}));
  struct Case {
    const char* why;
    const char* begin;
    const char* headIds;
    const char* gridIds;
  } cases[] = {
      {"no field to show", "2024-02-01", "", ""},
      {"ids that name no field", "2024-02-01", "999999", "999999"},
      {"a list that is not of integers", "2024-02-01", "", "72,a"},
      {"a date the server cannot read", "2024-02-30", "", "72"},
  };
  for (const Case& c : cases) {
    messages_.Clear();
    EXPECT_EQ(Queries()->FillData(c.begin, "2024-02-29", "", 0, 0, kPurchaseRows, "", c.headIds,
                                  c.gridIds),
              Variant())
        << c.why;
    EXPECT_EQ(messages_.Count(), 1u) << c.why;
  }
}

TEST_F(QueryBillTest, QueryHeadAnswersTheDefinitionRowWithItsSourcesName) {
  EXPECT_EQ(GridLines(Queries()->QueryHead(88)),
            (Lines{"columns 5", "88|销售明细查询|查询报表|55|销售发货单"}));
  EXPECT_EQ(GridLines(Queries()->QueryHead(1)), (Lines{"columns 5", "1|计量单位|基础资料||"}));
  EXPECT_EQ(GridLines(Queries()->QueryHead(999999)), Lines{"columns 5"});
}

// The stock detail of a figure of the stock-cost query: the documents behind it, with the sign
// its column counts them by (sales as sold, stock as it moved), in one warehouse or, for warehouse
// 0, in all of them; a column of no figure lists every movement of the period.
TEST_F(QueryBillTest, DocumentsThatMovedAProductInAWarehouse) {
  // Purchase receipts keep their stock item in l_69; sales deliveries (54, rows 55) keep item,
  // warehouse, count and quantity in their rows.
  accountSet_.Exec("update ta_15 set l_69 = l_88, l_75 = l_72 / 2");
  accountSet_.Exec("insert into ta_54 (l_billid, l_date) values (9, '2024-02-20')");
  accountSet_.Exec(
      "insert into ta_55 (l_billid, l_date, l_230, l_1074, l_236, l_239) values"
      " (9, '2024-02-20', 111, 31, 1, 0.25), (9, '2024-02-20', 111, 32, 5, 5)");
  const std::string receipt = "采购入库单 1|2.00000000|1.00000000";
  const struct {
    const char* why;
    int32_t tag;
    int32_t warehouse;
    Lines lines;
  } cases[] = {
      {"a column of no figure", 2, 31, {receipt, "销售发货单 9|-1.00000000|-0.25000000"}},
      {"the purchases", 5, 31, {receipt}},
      {"what their amount values", 6, 31, {receipt}},
      {"the sales", 13, 31, {"销售发货单 9|1.00000000|0.25000000"}},
      {"the sales of every warehouse",
       13,
       0,
       {"销售发货单 9|1.00000000|0.25000000", "销售发货单 9|5.00000000|5.00000000"}},
      {"the stock at the end",
       11,
       0,
       {receipt, "销售发货单 9|-1.00000000|-0.25000000", "销售发货单 9|-5.00000000|-5.00000000"}},
      {"the stock before the period", 3, 0, {}},
  };
  for (const auto& c : cases) {
    Lines lines =
        GridLines(Queries()->DWKC_ShowDanJu(c.tag, 111, "2024-02-01", "2024-02-29", c.warehouse));
    ASSERT_FALSE(lines.empty()) << c.why;
    lines.erase(lines.begin());
    std::sort(lines.begin(), lines.end());
    Lines expected = c.lines;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(lines, expected) << c.why;
  }
}

// The totals of a run are what its lines show, read as the bill query reads its cells: the bills
// with a line, and for each asked column the sum of its cells' numbers and of their whole parts;
// a number field's cell is its number, any other the number its text starts with.
TEST_F(QueryBillTest, TotalsAreTheSumsOfWhatTheLinesShow) {
  // A product whose name starts with a number: the name column sums it.
  accountSet_.Exec("insert into ta_9 (l_id, l_firstid, l_20) values (131, 110, '1,234.5克装')");
  Bill(6, "2024-02-07", 1, 0, "王五", 8, {{131, -2.75, -7.5}, {111, 0.3, 0.1}});
  struct Case {
    const char* why;
    std::string filter, recorder;
    int32_t first, last;
  } cases[] = {{"every line", "", "", 0, 0},
               {"a head and a detail condition", " and ll_1=8 and l_72 > 1", "", 0, 0},
               {"a recorder and bill numbers", "", "张", 1, 3},
               {"nothing", " and ll_1=99", "", 0, 0}};
  // The answer columns of the product, quantity and amount (grid ids 88, 72, 2017).
  const std::vector<int> columns{4, 5, 6};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const Lines lines =
        GridLines(Queries()->FillData("2024-02-01", "2024-02-29", c.recorder, c.first, c.last,
                                      kPurchaseRows, c.filter, "", "88,72,2017"));
    ASSERT_FALSE(lines.empty());
    std::set<std::string> bills;
    std::vector<double> sums(columns.size()), wholes(columns.size());
    for (size_t r = 1; r < lines.size(); ++r) {
      std::vector<std::string> cells;
      for (size_t from = 0, bar;; from = bar + 1) {
        bar = lines[r].find('|', from);
        cells.push_back(lines[r].substr(from, bar - from));
        if (bar == std::string::npos) break;
      }
      bills.insert(cells[0]);
      for (size_t k = 0; k < columns.size(); ++k) {
        std::string cell = cells[columns[k]];
        std::erase(cell, ',');
        sums[k] += std::atof(cell.c_str());
        wholes[k] += static_cast<long long>(std::atof(cell.c_str()));
      }
    }
    const Variant answer =
        Queries()->FillDataTotals("2024-02-01", "2024-02-29", c.recorder, c.first, c.last,
                                  kPurchaseRows, c.filter, "", "88,72,2017", "4,5,6");
    const std::optional<PackedGrid> totals = PackedGrid::FromVariant(answer);
    ASSERT_TRUE(totals) << (messages_.Count() ? messages_.Messages()[0].text : "");
    ASSERT_EQ(totals->Rows(), 1);
    ASSERT_EQ(totals->Columns(), 7);
    EXPECT_EQ(totals->IntCell(0, 0), static_cast<int32_t>(bills.size()));
    for (size_t k = 0; k < columns.size(); ++k) {
      EXPECT_NEAR(std::atof(totals->CellString(0, 1 + 2 * k).c_str()), sums[k], 1e-9) << k;
      EXPECT_EQ(std::atof(totals->CellString(0, 2 + 2 * k).c_str()), wholes[k]) << k;
    }
  }
  // A column the answer has no field in is refused.
  messages_.Clear();
  EXPECT_EQ(Queries()->FillDataTotals("2024-02-01", "2024-02-29", "", 0, 0, kPurchaseRows, "", "",
                                      "72", "5"),
            Variant());
  EXPECT_EQ(messages_.Count(), 1u);
}

TEST_F(QueryBillTest, MethodsAreReachableByName) {
  int status = 0;
  const std::string output = RunCommand(std::string(KOVAL_MTCALL) +
                                            " Billcore.QueryBill FillDataID 2024-02-01 2024-02-29"
                                            " '' 0 0 15 ' and ll_1=8'",
                                        status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(output, "grid 1 x 1\n2\n") << output;
}

TEST(QueryBillWithoutLogin, AnswersEmpty) {
  AccountSet accountSet;
  Workstation workstation(Workstation::Login{.ztId = accountSet.ztId(), .loggedIn = false});
  ui::MessageRecorder messages;
  auto queries = com::CreateInstance<IQueryBill>("Billcore.QueryBill");
  ASSERT_TRUE(queries);
  EXPECT_EQ(queries->FillData("2024-02-01", "2024-02-29", "", 0, 0, 15, "", "", "72"), Variant());
  EXPECT_EQ(queries->QueryHead(88), Variant());
  EXPECT_EQ(test::MessageTexts(messages), test::LoginEndedOnce());
}

}  // namespace
}  // namespace koval::test
