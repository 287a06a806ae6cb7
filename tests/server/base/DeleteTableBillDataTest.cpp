/*
 * Checks what wiping bills removes and what it must leave, by seeding head and body rows, calling
 * the deleter and comparing what the tables hold afterwards. Row counts over the account set judge
 * the full wipe, and lists of the bill numbers left judge the filtered one. An answer of integer 0
 * stands for a wipe carried out, an empty Variant for one that failed. Where a test loops over
 * cases on the one account set, each turn clears or seeds the receipts again first. The last test
 * saves through the bill object and wipes from a second process.
 */
#include <map>

#include "common/BillSaveRecord.h"
#include "server/bills/IBillTable.h"
#include "tests/server/base/DeleteTableFixture.h"
#include "tests/support/Command.h"
#include "tests/support/FailureTold.h"
#include "tests/support/OperatorLogin.h"
#include "tests/support/TableHold.h"

namespace koval::test {
namespace {

// Two delivered bill types: purchase receipts (head 14, body 15) and sales deliveries (54, 55).
constexpr int32_t kReceipt = 14;
constexpr int32_t kDelivery = 54;
// A delivered order type (head 52, body 53).
constexpr int32_t kOrder = 52;

class DeleteTableBillDataTest : public DeleteTableFixture {
 protected:
  // The body table is numbered one above its head, so head 14 writes to ta_14 and ta_15. The body
  // row takes the bill number as its own l_id too, which allows one body row per bill.
  void AddBill(int32_t head, int32_t billid, const std::string& headDate,
               const std::string& detailDate) {
    accountSet_.Exec("insert into ta_" + S(head) + " (l_billid, l_date) values ($1, $2)",
                     {billid, headDate});
    accountSet_.Exec("insert into ta_" + S(head + 1) +
                         " (l_id, l_billid, l_fathertableid, l_date) values ($1, $1, $2, $3)",
                     {billid, head, detailDate});
  }

  // Bills 1 to 3 of both types; the body row of bill 2 is dated a month after its head.
  void AddBills() {
    // Clearing first lets a loop call this again: whatever the last case left, the numbers are 1,
    // 2, 3 once more and no row is doubled.
    for (int32_t head : {kReceipt, kDelivery}) {
      accountSet_.Exec("delete from ta_" + S(head));
      accountSet_.Exec("delete from ta_" + S(head + 1));
      AddBill(head, 1, "2024-01-10", "2024-01-10");
      // The two dates tell a filter on each row's own date from one that follows the head:
      // February takes this head and leaves its body.
      AddBill(head, 2, "2024-02-10", "2024-03-10");
      AddBill(head, 3, "2024-03-10", "2024-03-10");
    }
  }

  // string_agg over no rows gives null, so coalesce turns an emptied table into an empty string.
  // The order by keeps the text comparable, as in "1,3".
  std::string BillIds(int32_t table) {
    return Query("select coalesce(string_agg(l_billid::text, ',' order by l_billid), '') from ta_" +
                 S(table))
        .at(0);
  }

  // The bill numbers left in the receipts' head and body, then the deliveries' head and body.
  Lines Left() {
    return {BillIds(kReceipt), BillIds(kReceipt + 1), BillIds(kDelivery), BillIds(kDelivery + 1)};
  }

  // The number of rows of every table of the account set.
  std::map<std::string, std::string> RowCounts() {
    std::map<std::string, std::string> counts;
    // query_to_xml runs a count for each ordinary table inside one query, and xpath takes the
    // number out of the result. A line such as "ta_14|3" is then split at its first bar into name
    // and count.
    for (const std::string& line : Query(
             "select c.relname || '|' || (xpath('/row/n/text()', query_to_xml("
             "  'select count(*) as n from ' || quote_ident(c.relname), false, true, '')))[1]::text"
             " from pg_class c where c.relnamespace = 'public'::regnamespace and c.relkind = 'r'"))
      counts[line.substr(0, line.find('|'))] = line.substr(line.find('|') + 1);
    return counts;
  }
};

TEST_F(DeleteTableBillDataTest, DelBillDataEmptiesBillsOrdersCostsAndSettlementsOnly) {
  // Read before the creation, this is the id the new bill type will get; its body follows at bill
  // + 1.
  const int32_t bill = NextId("ta_tablename");
  ASSERT_EQ(Creator()->CreateNewBill("领料单", "1\t1\t仓库\t组合框\t72\t3013\t允许\t\t;", 4, 1,
                                     "数量\t浮点型\t60\t居右\t2\t1\t0\t0\t\t1\t0\t允许\t改变\t否"
                                     "\t允许\t\t\t;",
                                     "库存管理", "", ""),
            Variant());
  // With the two bills added next this makes eight: three receipts, three deliveries, one of the
  // new type and one order. That is the 8 expected of ta_changestamp below.
  AddBills();
  AddBill(bill, 7, "2024-05-01", "2024-05-01");
  AddBill(kOrder, 8, "2024-05-02", "2024-05-02");
  accountSet_.Exec("insert into ta_cb (l_id, l_billid, l_year, l_month) values (1, 1, 2024, 1)");
  accountSet_.Exec("insert into ta_MonthSettle (l_Year, l_Month, l_tag) values (2024, 1, 1)");
  // A row of a basic table, which the wipe must leave: its count stays in the expected map
  // unchanged.
  accountSet_.Exec("insert into ta_1 (l_id, l_1) values (10000, '箱')");
  const Lines definitions = Snapshot();
  // Starting from the real counts and changing only the tables a wipe may touch makes a changed
  // count in another table fail the comparison.
  std::map<std::string, std::string> expected = RowCounts();
  for (int32_t table :
       {kReceipt, kReceipt + 1, kDelivery, kDelivery + 1, kOrder, kOrder + 1, bill, bill + 1}) {
    // A table that was empty beforehand would pass the check for zero without proving anything.
    ASSERT_NE(expected["ta_" + S(table)], "0") << table;
    expected["ta_" + S(table)] = "0";
  }
  // The keys are in lower case because PostgreSQL folds unquoted names, so ta_MonthSettle is
  // listed as ta_monthsettle.
  expected["ta_cb"] = expected["ta_monthsettle"] = "0";
  // Each bill deleted is a change of it: its mark is made (moved on).
  expected["ta_changestamp"] = "8";

  EXPECT_EQ(Deleter()->DelBillData(), Variant::Int(0));
  EXPECT_EQ(RowCounts(), expected);
  EXPECT_EQ(Changes(definitions, Snapshot()), Lines{});
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(DeleteTableBillDataTest, DelBillDataWithoutBillTypesStillEmptiesCostsAndSettlements) {
  // No designer deletes every bill type: the stock-cost query the system reads uses the stock
  // bills, and the deleter keeps it.
  accountSet_.Exec("delete from ta_tablename where l_type in (4, 5, 11, 12)");
  accountSet_.Exec("insert into ta_cb (l_id, l_billid) values (1, 1)");
  accountSet_.Exec("insert into ta_MonthSettle (l_Year, l_Month, l_tag) values (2024, 1, 1)");
  EXPECT_EQ(Deleter()->DelBillData(), Variant::Int(0));
  // Counts cannot be negative, so a sum of 0 means both tables are empty.
  EXPECT_EQ(Query("select (select count(*) from ta_cb) + (select count(*) from ta_MonthSettle)"),
            Lines{"0"});
}

TEST_F(DeleteTableBillDataTest, DelBillDataThatCannotCompleteClearsNothing) {
  AddBills();
  accountSet_.Exec("insert into ta_cb (l_id, l_billid) values (1, 1)");
  const std::map<std::string, std::string> before = RowCounts();
  {
    // Another workstation holds the deliveries' body; the receipts before it were already
    // cleared.
    const TableHold hold(accountSet_.name(), "ta_" + S(kDelivery + 1), "true");
    EXPECT_EQ(Deleter()->DelBillData(), Variant());
  }
  // The hold has left its scope here. Equal counts show that the receipts cleared before the
  // failure are back, along with the cost row.
  EXPECT_EQ(RowCounts(), before);
  EXPECT_TRUE(InUseElsewhereTold(messages_, workstation_.install()));
}

TEST_F(DeleteTableBillDataTest, DelFilterBillDataDeletesTheChosenBills) {
  const Lines all{"1,2,3", "1,2,3", "1,2,3", "1,2,3"};
  struct Case {
    const char* why;
    // Table 0 means every bill type. Numbers count only when rangeFlag is 1 and dates only when
    // dateFlag is 1; with both on, a row must meet both. Deliveries 1 to 2 within January thus
    // lose only bill 1, as bill 2 is dated February and March.
    int32_t tableID, rangeFlag, first, last, dateFlag;
    const char *from, *to;
    Lines left;
  } cases[] = {
      {"every bill of one type", kReceipt, 0, 0, 0, 0, "", "", {"", "", "1,2,3", "1,2,3"}},
      {"a range of numbers, both ends included",
       kReceipt,
       1,
       2,
       3,
       0,
       "",
       "",
       {"1", "1", "1,2,3", "1,2,3"}},
      {"a range of dates, on each row's own date",
       kReceipt,
       0,
       0,
       0,
       1,
       "2024-02-01",
       "2024-02-29",
       {"1,3", "1,2,3", "1,2,3", "1,2,3"}},
      {"numbers and dates together",
       kDelivery,
       1,
       1,
       2,
       1,
       "2024-01-01",
       "2024-01-31",
       {"1,2,3", "1,2,3", "2,3", "2,3"}},
      {"every bill of every type", 0, 0, 0, 0, 0, "", "", {"", "", "", ""}},
      {"a range of numbers in every type", 0, 1, 3, 3, 0, "", "", {"1,2", "1,2", "1,2", "1,2"}},
      {"an empty date reads as 1900-01-01",
       0,
       0,
       0,
       0,
       1,
       "",
       "2024-01-31",
       {"2,3", "2,3", "2,3", "2,3"}},
      {"flags off: the numbers and dates are not read",
       kReceipt,
       0,
       3,
       3,
       0,
       "?",
       "?",
       {"", "", "1,2,3", "1,2,3"}},
      {"a detail table is no bill type", kReceipt + 1, 0, 0, 0, 0, "", "", all},
      {"a basic table is no bill type", 1, 0, 0, 0, 0, "", "", all},
      {"a type without tables", 99999, 0, 0, 0, 0, "", "", all},
  };
  for (const Case& c : cases) {
    AddBills();
    // A table that is no bill type is not a failure: the answer is still 0, nothing is deleted and
    // no message appears.
    EXPECT_EQ(Deleter()->DelFilterBillData(c.tableID, c.rangeFlag, c.first, c.last, c.dateFlag,
                                           c.from, c.to),
              Variant::Int(0))
        << c.why;
    EXPECT_EQ(Left(), c.left) << c.why;
  }
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(DeleteTableBillDataTest, DelFilterBillDataWithADateThatIsNoDateDeletesNothing) {
  // An impossible month and day, a real date followed by a quote and a condition that is true for
  // every row, and a word. The second would match all rows if it were read as part of the
  // statement.
  const char* dates[] = {"2024-13-45", "2024-01-01' or '1'='1", "明天"};
  for (const char* date : dates) {
    AddBills();
    messages_.Clear();
    EXPECT_EQ(Deleter()->DelFilterBillData(0, 0, 0, 0, 1, "2024-01-01", date), Variant()) << date;
    EXPECT_EQ(Left(), (Lines{"1,2,3", "1,2,3", "1,2,3", "1,2,3"})) << date;
    // One message for the call, although table 0 covers several bill types.
    EXPECT_EQ(messages_.Count(), 1u) << date;
  }
}

TEST_F(DeleteTableBillDataTest, DelFilterBillDataLeavesTheDefinitionAfterABillWithoutBody) {
  // With no body, bill + 1 goes to the basic table created next. A wipe that took head + 1 for a
  // body without looking would empty that table, so its row 10000 must outlast both calls.
  const int32_t bill = NextId("ta_tablename");
  ASSERT_EQ(Creator()->CreateNewBill("单头", "1\t1\t备注\t编辑框\t\t\t允许\t\t;", 4, 0, "",
                                     "库存管理", "", ""),
            Variant());
  ASSERT_EQ(Creator()->CreateNewTable("邻表", "名称\t字符型\t20\t居左\t\t;", 1, 1, "", "基础资料"),
            Variant());
  accountSet_.Exec("insert into ta_" + S(bill) + " (l_billid) values (1)");
  accountSet_.Exec("insert into ta_" + S(bill + 1) + " (l_id) values (10000)");
  EXPECT_EQ(Deleter()->DelFilterBillData(bill, 0, 0, 0, 0, "", ""), Variant::Int(0));
  EXPECT_EQ(Deleter()->DelFilterBillData(0, 0, 0, 0, 0, "", ""), Variant::Int(0));
  EXPECT_EQ(BillIds(bill), "");
  EXPECT_EQ(Query("select l_id from ta_" + S(bill + 1)), Lines{"10000"});
}

// A wipe deletes bills as a deletion of each does: a window that read one of them before another
// workstation (a program of its own) wiped it is told it was deleted, and its save stores nothing,
// instead of storing the bill again.
TEST_F(DeleteTableBillDataTest, AWindowThatReadABillBeforeAWipeIsToldItWasDeleted) {
  // 李四 holds the right to clear bills (清除单据).
  const LoginElsewhere other(Workstation::Login{
      .ztId = accountSet_.ztId(), .userName = "李四", .rights = BillRightsOf(accountSet_.ztId()) + "5016,"});
  // Bill number 0 saves a new bill; another number saves that bill again, with read as the mark
  // the window got when it last had it. A failed call is turned into an empty Variant, so the
  // checks need only one comparison.
  const auto save = [](int32_t billid, int32_t read) {
    BillSaveRecord record;
    record.IsNew = billid == 0 ? 1 : 0;
    record.BillID = billid;
    record.Date = "2024-03-01";
    record.RecordMen = OperatorLoggedInHere();
    auto bills = com::CreateInstance<IBillTable>("Billcore.BillTable");
    const Variant answer = bills->SaveBillDataStamped(
        kReceipt, record.ToVariant(), "50004,2,0,3.5,7,\t;", "1,1,0,", "", "", read);
    return bills.Failed() ? Variant() : answer;
  };
  // The same wipe by three routes: everything, one type without limits, and numbers 1 to 9 in
  // every type.
  const char* wipes[] = {"DelBillData", "DelFilterBillData 14 0 0 0 0 '' ''",
                         "DelFilterBillData 0 1 1 9 0 '' ''"};
  for (const char* wipe : wipes) {
    for (int32_t table : {kReceipt, kReceipt + 1}) accountSet_.Exec("delete from ta_" + S(table));
    const Variant saved = save(0, -1);
    ASSERT_TRUE(saved.isIntList()) << wipe;
    // The save answers with the bill's number and then its mark; both go into the second save, as
    // a window still open would send them.
    const int32_t billid = saved.intList().at(0);
    const int32_t read = saved.intList().at(1);
    int status = -1;
    const std::string output = CallAsWorkstation(
        KOVAL_MTCALL, other.computerName(), std::string("Billcore.DeleteTable ") + wipe, status);
    ASSERT_EQ(status, 0) << wipe << ": " << output;
    // The bill must really be gone, or the save below would test an ordinary change.
    ASSERT_EQ(BillIds(kReceipt), "") << wipe;

    // Messages so far are dropped, so the one counted below comes from the second save.
    messages_.Clear();
    EXPECT_EQ(save(billid, read), Variant()) << wipe;
    ASSERT_EQ(messages_.Count(), 1u) << wipe;
    EXPECT_EQ(messages_.Messages()[0].text, "此单据已被删除") << wipe;
    EXPECT_EQ(BillIds(kReceipt), "") << wipe;
    EXPECT_EQ(BillIds(kReceipt + 1), "") << wipe;
  }
}

}  // namespace
}  // namespace koval::test
