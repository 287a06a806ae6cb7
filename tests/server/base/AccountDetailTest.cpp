/*
 * Tests ledger definitions and ledger runs of the Billcore.AccountDetail object against an account
 * set database. The fixture seeds purchases and sales; CreateDetail or AlterDetail turns a query
 * head and computed items into definition rows and procedures, and FillData answers a grid for a
 * period. Helpers build both the tab-separated text these calls take and the bar-joined lines the
 * grids are compared with. CreateDetail answers an empty value even on success, so a test reads
 * the next id first and finds the new ledger by it.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "common/PackedGrid.h"
#include "common/TabRowText.h"
#include "platform/com/CreateObject.h"
#include "server/billcore/IAccountDetail.h"
#include "tests/support/Command.h"
#include "tests/support/DefinitionsFixture.h"
#include "tests/support/FailureTold.h"
#include "tests/support/LoginEnded.h"
#include "tests/support/TableHold.h"

namespace koval::test {
namespace {

// Bills of the delivered set the ledgers here are defined over: purchase receipts (head 14, body
// 15, amount field 2017, quantity field 72, supplier control 1) and sales issues (head 26, body
// 27, amount field 3024).
constexpr int32_t kPurchaseHead = 14, kPurchaseBody = 15, kPurchaseAmount = 2017,
                  kPurchaseQuantity = 72, kSupplierControl = 1;
constexpr int32_t kSalesHead = 26, kSalesBody = 27, kSalesAmount = 3024;

// Builds one head row with its first four cells chosen and cells 5 to 11 left at zero or empty.
// The creation test writes a row by hand to try other values in those cells.
std::string HeadRow(const std::string& name, const std::string& type, int width,
                    const std::string& align) {
  TabRowWriter row;
  row.Cell(name).Cell(type).Cell(width).Cell(align).Cell(0).Cell(0).Cell(0).Cell(0).Cell("");
  return row.Cell(0).Cell(0).EndRow().text();
}

// The query head of a ledger: year, month, day, summary, debit, (credit,) balance.
std::string QueryHead(bool withCredit) {
  std::string head = HeadRow("年", "字符型", 40, "居中") + HeadRow("月", "字符型", 30, "居中") +
                     HeadRow("日", "字符型", 30, "居中") + HeadRow("摘要", "字符型", 160, "居左") +
                     HeadRow("借方", "浮点型", 90, "居右");
  // The credit row goes in ahead of the balance, which makes debit head row 5 and credit head row
  // 6. Computed items refer to these positions, so reordering the head would change what their
  // second cell means.
  if (withCredit) head += HeadRow("贷方", "浮点型", 90, "居右");
  return head + HeadRow("余额", "浮点型", 90, "居右");
}

// A computed item as the designer writes it: six cells, the last one without a TAB after it.
std::string Item(int number, int headRow, const std::string& sign, int detailTable, int field,
                 int headField) {
  // Item(1, 5, "1", 15, 2017, 1) gives the cells 1, 5, 1, 15, 2017 and 1, then a TAB and a
  // semicolon. The semicolon closes the item, so several items can be joined by plain
  // concatenation.
  return S(number) + "\t" + S(headRow) + "\t" + sign + "\t" + S(detailTable) + "\t" + S(field) +
         "\t" + S(headField) + "\t;";
}

// Feeds head row 5, the debit, and names the supplier control as its head field, so the supplier
// passed to FillData narrows these purchases.
const std::string kPurchasesDebit =
    Item(1, 5, "1", kPurchaseBody, kPurchaseAmount, kSupplierControl);
// Head field 0 ties the item to no control: the sales stay in the ledger whichever supplier is
// asked for.
const std::string kSalesCredit = Item(2, 6, "1", kSalesBody, kSalesAmount, 0);

// Eight decimals match the text of the grid's amount cells, since the comparison is between
// strings: 30 must read 30.00000000.
std::string Money(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.8f", value);
  return text;
}

// A ledger line as the grid answers it: year, month, day, summary, debit, credit, balance, bill.
std::string Line(const std::string& year, const std::string& month, const std::string& day,
                 const std::string& brief, double debit, double credit, int bill) {
  // The balance belongs to the line alone and is no running sum: a sale of 30 gives debit 0,
  // credit 30, balance -30, whatever came before it.
  return year + "|" + month + "|" + day + "|" + brief + "|" + Money(debit) + "|" + Money(credit) +
         "|" + Money(debit - credit) + "|" + S(bill);
}
// A month's total has no day and carries bill number 0, as it stands for no single bill.
std::string Total(const std::string& year, const std::string& month, double debit, double credit) {
  return Line(year, month, "", "本月合计", debit, credit, 0);
}
// Sums from January of the year the period begins in, without the amount carried forward: 250 up
// to February and 700 in March give 950, although 100 came over from 2023.
std::string Cumulative(double debit, double credit) {
  return Line("", "", "", "累  计", debit, credit, 0);
}
// Holds what was booked before the year the period begins in. For a period starting in 2024 that
// is the 100 of December 2023.
std::string CarriedForward(double debit, double credit) {
  return Line("", "", "", "上年结转", debit, credit, 0);
}

// Flattens a grid to one string per row, so that a failed comparison prints readable lines. An
// answer that is no grid becomes a single telling line instead of a null access.
Lines GridLines(const Variant& answer) {
  Lines lines;
  auto grid = PackedGrid::FromVariant(answer);
  if (!grid) return {"not a grid"};
  for (int r = 0; r < grid->Rows(); ++r) {
    std::string line;
    // The bar is written before each cell but the first, so empty cells keep their place: a
    // cumulative line starts with three bars.
    for (int c = 0; c < grid->Columns(); ++c) line += (c ? "|" : "") + grid->CellString(r, c);
    lines.push_back(line);
  }
  return lines;
}

// Seeds the bills from which the expected amounts in the tests are worked out; a bill added or
// changed here shifts those totals.
class AccountDetailTest : public DefinitionsFixture {
 protected:
  // Each bill has a purpose. Purchase 1 lies in the year before, purchase 2 has two body rows that
  // add up to 250, and purchase 3 is the one from another supplier. Purchase 5, in May, falls
  // after the end of every period asked for, so its 500 must not show up in any sum.
  AccountDetailTest() {
    Purchase(1, "2023-12-10", 7, {{100, 1}});
    Purchase(2, "2024-01-15", 7, {{200, 2}, {50, 1}});
    Purchase(3, "2024-03-05", 8, {{300, 3}});
    Purchase(4, "2024-03-20", 7, {{400, 4}});
    Purchase(5, "2024-05-02", 7, {{500, 5}});
    Sale(1, "2024-02-10", 80);
    Sale(2, "2024-03-05", 30);
  }

  // Creates a new object per call. A test that reads Failed() afterwards has to keep the reference
  // it made the call on, because the status is read from that reference.
  com::Ref<IAccountDetail> Ledgers() {
    auto ledgers = com::CreateInstance<IAccountDetail>("Billcore.AccountDetail");
    EXPECT_TRUE(ledgers);
    return ledgers;
  }

  // Defines a ledger and answers its id.
  int32_t Define(const std::string& items, bool withCredit = true, int32_t sourceid = 0) {
    // Must be read before CreateDetail, which uses the id up and does not answer it.
    const int32_t id = NextId("ta_tablename");
    // The column count has to agree with the head: seven rows with the credit column, six without.
    // Kind 10 is what makes the definition a ledger; the failure test defines kind 9 and gets no
    // procedures.
    EXPECT_EQ(Ledgers()->CreateDetail("明细账", QueryHead(withCredit), 10, withCredit ? 7 : 6,
                                      items, "查询报表", sourceid),
              Variant());
    return id;
  }

  void Purchase(int billid, const std::string& date, int supplier,
                std::vector<std::pair<double, double>> amountsAndQuantities) {
    // The supplier is kept in the head row alone, while the amounts are in the body rows. A filter
    // by supplier therefore has to go from body to head through the bill number.
    accountSet_.Exec("insert into ta_" + S(kPurchaseHead) + " (l_billid, l_date, ll_" +
                         S(kSupplierControl) + ") values ($1, $2, $3)",
                     {billid, date, supplier});
    // One body row per pair, all under the same bill number and date, so a bill with two pairs
    // still has to appear as one line.
    for (auto [amount, quantity] : amountsAndQuantities)
      accountSet_.Exec("insert into ta_" + S(kPurchaseBody) + " (l_billid, l_date, l_" +
                           S(kPurchaseAmount) + ", l_" + S(kPurchaseQuantity) +
                           ") values ($1, $2, $3, $4)",
                       {billid, date, amount, quantity});
  }
  // A sale's head row gets no supplier, which fits the head field 0 of the sales item.
  void Sale(int billid, const std::string& date, double amount) {
    accountSet_.Exec("insert into ta_" + S(kSalesHead) + " (l_billid, l_date) values ($1, $2)",
                     {billid, date});
    accountSet_.Exec("insert into ta_" + S(kSalesBody) + " (l_billid, l_date, l_" +
                         S(kSalesAmount) + ") values ($1, $2, $3)",
                     {billid, date, amount});
  }

  // The pattern wants an underscore or the end of the name after the id, so id 12 finds p_12 and
  // p_12_detail but not p_123.
  Lines Procedures(int32_t id) {
    return Query(
        "select proname from pg_proc where pronamespace = 'public'::regnamespace"
        " and proname ~ ('^p_' || $1 || '(_|$)') order by proname",
        {S(id)});
  }
};

TEST_F(AccountDetailTest, CreateDetailWritesTheLedgerRowsAndItsProcedures) {
  // The three next ids are taken before the call. The queries below select from these ids upwards,
  // so a surplus row would show up as well as a wrong one.
  const int32_t id = NextId("ta_tablename"), f = NextId("ta_tablestruct"),
                h = NextId("ta_billstruct");
  // A plain column, and one whose cells 5 to 11 all differ.
  const std::string head = HeadRow("年", "字符型", 40, "居中") +
                           "摘要\t字符型\t120\t居左\t2\t1\t9\t20\t借方-贷方\t1\t1\t不允许为空\t;";
  // Quotes and SQL text in the name and module have to be stored letter for letter, which the
  // first query below checks.
  const std::string name = "O'Neil \"明细\"账", module = "查询'; drop table ta_1;--";
  EXPECT_EQ(Ledgers()->CreateDetail(name, head, 10, 3, kPurchasesDebit, module, kSupplierControl),
            Variant());
  EXPECT_EQ(Query("select l_id, l_name, l_type, l_tablename, l_extern, l_tableDetail,"
                  " l_sourcetableid from ta_tablename where l_id >= $1",
                  {id}),
            Lines{Row(id, name, 10, "ta_" + S(id), module, "null", "null")});
  EXPECT_EQ(Query("select l_id, l_tablename, l_tabletype, L_tableCols, L_tablenameID, L_FliedName,"
                  " L_FliedDataType, L_FliedDataName, l_width, l_align, l_tableSouceID,"
                  " l_FliedID, l_istotal, l_isbit, l_Formula, l_isDerive, L_Tree, l_isnull,"
                  " DoubleGridHeadeName from ta_tablestruct where l_id >= $1 order by l_number",
                  {f}),
            (Lines{Row(f, "ta_" + S(id), 10, 3, id, "年", "varchar", "l_" + S(f), 40, 4, 0, 0, 0, 0,
                       "", 0, 0, "null", "null"),
                   Row(f + 1, "ta_" + S(id), 10, 3, id, "摘要", "varchar", "l_" + S(f + 1), 120, 1,
                       9, 20, 2, 1, "借方-贷方", 1, 1, "null", "null")}));
  // The supplier control of the purchase receipts, copied as a control of the ledger.
  EXPECT_EQ(Query("select l_id, l_Station, l_State, l_Name, l_property, l_tableSouceID, l_FliedID,"
                  " l_tablename, L_FliedDataName, L_tablenameID, l_IsNull, l_FliedProperty,"
                  " L_FliedDataType from ta_billstruct where l_id >= $1",
                  {h}),
            Lines{Row(h, 1, 1, "供应商", "组合框", 70, 3011, "", "", id, 0, 0, "int")});
  // The run of a ledger consists of three procedures that share its id.
  EXPECT_EQ(Procedures(id),
            (Lines{"p_" + S(id), "p_" + S(id) + "_detail", "p_" + S(id) + "_total"}));
  // The definition row names a table ta_ plus the id, but no such table is created for a ledger.
  EXPECT_EQ(Relations("r", "ta_" + S(id)), Lines{});
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(AccountDetailTest, LinesOfAPeriod) {
  // One ledger serves all cases, as the supplier and the tag are arguments of the run and not part
  // of the definition.
  const int32_t id = Define(kPurchasesDebit + kSalesCredit);
  // Up to February every case reads alike: the filter leaves those purchases, and February has
  // one sale (on the 10th).
  auto throughFebruary = [](const std::string& saleDay, Lines march) {
    Lines lines{CarriedForward(100, 0), Line("", "", "", "承（1-1月）累计", 250, 0, 0),
                Line("2024", "2", saleDay, "销售出库单", 0, 80, 1), Total("2024", "2", 0, 80),
                Cumulative(250, 80)};
    lines.insert(lines.end(), march.begin(), march.end());
    return lines;
  };
  // Tag 0 gathers a bill type's month into one line with an empty day, and bills 3 and 4 become
  // 700 under number 3. Tag 1 keeps them apart with their days. With supplier 7 bill 3 drops out:
  // March is 400, the cumulative debit 250 + 400 = 650, and the sale of the 5th comes ahead of the
  // purchase of the 20th.
  struct Case {
    const char* why;
    int32_t tag;
    int32_t supplier;
    Lines lines;
  } cases[] = {
      {"one line per bill type and month", 0, 0,
       throughFebruary("", {Line("2024", "3", "", "采购入库单", 700, 0, 3),
                            Line("2024", "3", "", "销售出库单", 0, 30, 2),
                            Total("2024", "3", 700, 30), Cumulative(950, 110)})},
      {"one line per bill and date", 1, 0,
       throughFebruary("10", {Line("2024", "3", "5", "采购入库单", 300, 0, 3),
                              Line("2024", "3", "5", "销售出库单", 0, 30, 2),
                              Line("2024", "3", "20", "采购入库单", 400, 0, 4),
                              Total("2024", "3", 700, 30), Cumulative(950, 110)})},
      {"the supplier filter keeps its purchases only, and the lines sort by date", 0, 7,
       throughFebruary("", {Line("2024", "3", "", "销售出库单", 0, 30, 2),
                            Line("2024", "3", "", "采购入库单", 400, 0, 4),
                            Total("2024", "3", 400, 30), Cumulative(650, 110)})},
  };
  for (const Case& c : cases) {
    // The period runs to the end of April, a month without bills, which must add neither a line
    // nor a total.
    Variant answer = Ledgers()->FillData(id, 7, "2024-02-01", "2024-04-30", c.supplier, c.tag);
    EXPECT_EQ(GridLines(answer), c.lines) << c.why;
  }
  EXPECT_EQ(messages_.Count(), 0u);
}

// The cumulative line does not start over in January: December's 100 and January's 250 make 350.
// November has no bills and leaves no lines, and nothing is carried forward because no bill is
// older than 2023.
TEST_F(AccountDetailTest, APeriodAcrossAYearEndCountsItsMonthsAgainFromOne) {
  const int32_t id = Define(kPurchasesDebit + kSalesCredit);
  EXPECT_EQ(GridLines(Ledgers()->FillData(id, 7, "2023-11-01", "2024-02-29", 0, 0)),
            (Lines{CarriedForward(0, 0), Line("", "", "", "承（1-10月）累计", 0, 0, 0),
                   Line("2023", "12", "", "采购入库单", 100, 0, 1), Total("2023", "12", 100, 0),
                   Cumulative(100, 0), Line("2024", "1", "", "采购入库单", 250, 0, 2),
                   Total("2024", "1", 250, 0), Cumulative(350, 0),
                   Line("2024", "2", "", "销售出库单", 0, 80, 1), Total("2024", "2", 0, 80),
                   Cumulative(350, 80)}));
}

// Without a sales item, March 2024 has 100 carried forward, 250 up to February and 700 in the
// month. Adding the quantities 1, 3 and 7 gives 101, 253 and 707. In the last case the supplier
// narrows the quantities alone: they start on the 20th with bill 4 and the amounts on the 5th with
// bill 3, hence two lines of 700 and 4.
TEST_F(AccountDetailTest, ComputedItems) {
  struct Case {
    const char* why;
    std::string items;
    int32_t supplier;
    Lines lines;
  } cases[] = {
      {"a sign of -1 subtracts",
       Item(1, 5, "-1", kPurchaseBody, kPurchaseAmount, 0),
       0,
       {CarriedForward(-100, 0), Line("", "", "", "承（1-2月）累计", -250, 0, 0),
        Line("2024", "3", "", "采购入库单", -700, 0, 3), Total("2024", "3", -700, 0),
        Cumulative(-950, 0)}},
      {"an empty sign makes every amount 0",
       Item(1, 5, "", kPurchaseBody, kPurchaseAmount, 0),
       0,
       {CarriedForward(0, 0), Line("", "", "", "承（1-2月）累计", 0, 0, 0),
        Line("2024", "3", "", "采购入库单", 0, 0, 3), Total("2024", "3", 0, 0), Cumulative(0, 0)}},
      {"any head row but the fifth feeds the credit column",
       Item(1, 6, "1", kPurchaseBody, kPurchaseAmount, 0),
       0,
       {CarriedForward(0, 100), Line("", "", "", "承（1-2月）累计", 0, 250, 0),
        Line("2024", "3", "", "采购入库单", 0, 700, 3), Total("2024", "3", 0, 700),
        Cumulative(0, 950)}},
      {"two items of one bill type whose first dates agree share a line",
       Item(1, 5, "1", kPurchaseBody, kPurchaseAmount, 0) +
           Item(2, 5, "1", kPurchaseBody, kPurchaseQuantity, 0),
       0,
       {CarriedForward(101, 0), Line("", "", "", "承（1-2月）累计", 253, 0, 0),
        Line("2024", "3", "", "采购入库单", 707, 0, 3), Total("2024", "3", 707, 0),
        Cumulative(960, 0)}},
      {"two items of one bill type whose first dates differ keep theirs",
       Item(1, 5, "1", kPurchaseBody, kPurchaseAmount, 0) +
           Item(2, 5, "1", kPurchaseBody, kPurchaseQuantity, kSupplierControl),
       7,
       {CarriedForward(101, 0), Line("", "", "", "承（1-2月）累计", 253, 0, 0),
        Line("2024", "3", "", "采购入库单", 700, 0, 3),
        Line("2024", "3", "", "采购入库单", 4, 0, 4), Total("2024", "3", 704, 0),
        Cumulative(957, 0)}},
  };
  for (const Case& c : cases) {
    // Each case needs a ledger of its own, because the items are fixed when it is defined.
    const int32_t id = Define(c.items);
    EXPECT_EQ(GridLines(Ledgers()->FillData(id, 7, "2024-03-01", "2024-03-31", c.supplier, 0)),
              c.lines)
        << c.why;
  }
}

TEST_F(AccountDetailTest, ASixRowHeadHasNoCreditColumn) {
  const int32_t id = Define(kSalesCredit, false);
  auto grid = PackedGrid::FromVariant(Ledgers()->FillData(id, 6, "2024-03-01", "2024-03-31", 0, 1));
  ASSERT_TRUE(grid);
  // Six columns of the head plus the bill number, which the run adds at the end. The size is
  // asserted first, since the cell reads below rely on it.
  ASSERT_EQ(grid->Columns(), 7);
  // Two opening lines, then the sale, the month's total and the cumulative line, which puts the
  // sale at row 2.
  ASSERT_EQ(grid->Rows(), 5);
  // 2024, 3, 5, the sale, its debit 0, its balance -30, its bill number.
  EXPECT_EQ(grid->CellString(2, 3), "销售出库单");
  EXPECT_EQ(grid->CellString(2, 4), Money(0));
  // The credit still counts in the balance although it has no column of its own: 0 - 30 = -30.
  EXPECT_EQ(grid->CellString(2, 5), Money(-30));
  EXPECT_EQ(grid->CellString(2, 6), "2");
}

TEST_F(AccountDetailTest, FailuresAnswerNothing) {
  const int32_t withoutItems = Define("");
  // Read after the ledger without items is defined, as that definition takes an id too.
  const int32_t otherKind = NextId("ta_tablename");
  EXPECT_EQ(Ledgers()->CreateDetail("查询", QueryHead(true), 9, 7, kSalesCredit, "查询报表", 0),
            Variant());
  // Both definitions are accepted without procedures, so the failure comes later, when FillData is
  // called for them.
  EXPECT_EQ(Procedures(withoutItems), Lines{});
  EXPECT_EQ(Procedures(otherKind), Lines{});
  const int32_t ledger = Define(kSalesCredit);
  struct Case {
    const char* why;
    int32_t id;
    int32_t cols;
    std::string begin;
    const char* logged;  // the database's words, in the server log; none: the system's shown
    const char* told = nullptr;  // the words shown for a value the caller can correct
  } cases[] = {
      {"a ledger defined without items has no procedure", withoutItems, 7, "2024-03-01",
       "does not exist"},
      {"nor has a definition of another kind", otherKind, 7, "2024-03-01", "does not exist"},
      {"more columns than the ledger answers", ledger, 8, "2024-03-01", nullptr},
      {"a period that is no date", ledger, 7, "三月", nullptr, "开始日期不是有效的日期: \"三月\""},
  };
  for (const Case& c : cases) {
    // Cleared per case so that the count of one message below covers this call alone.
    messages_.Clear();
    EXPECT_EQ(Ledgers()->FillData(c.id, c.cols, c.begin, "2024-03-31", 0, 0), Variant()) << c.why;
    auto shown = messages_.Messages();
    ASSERT_EQ(shown.size(), 1u) << c.why;
    EXPECT_EQ(shown[0].caption, "提示");
    // A case with logged text expects a database error told through the log, one with told text
    // expects exactly those words, and one with neither expects the message for a column that was
    // not found.
    if (c.logged)
      EXPECT_TRUE(DatabaseErrorTold(messages_, workstation_.install(), c.logged)) << c.why;
    else if (c.told)
      EXPECT_EQ(shown[0].text, c.told) << c.why;
    else
      EXPECT_NE(shown[0].text.find("未找到项目"), std::string::npos) << shown[0].text;
  }
}

TEST_F(AccountDetailTest, ALedgerRunKeepsItsWorkTablesToItself) {
  const int32_t id = Define(kSalesCredit);
  // A table of the account set that bears a work table's name is no work table.
  const std::string decoy = "ta_" + S(id) + "account";
  // The decoy starts with the ledger's own table name, so a run that cleaned up by name prefix
  // would drop or empty it.
  accountSet_.Exec("create table " + decoy + " (l_DetachBrief varchar)");
  accountSet_.Exec("insert into " + decoy + " values ('留存')");
  const Lines first = GridLines(Ledgers()->FillData(id, 7, "2024-02-01", "2024-03-31", 0, 0));
  // Two opening lines, then three each for February and March: the sale, the month's total and the
  // cumulative line.
  EXPECT_EQ(first.size(), 8u);
  // The second run has to answer the same lines; rows left over from the first would change the
  // sums or the line count.
  EXPECT_EQ(GridLines(Ledgers()->FillData(id, 7, "2024-02-01", "2024-03-31", 0, 0)), first);
  EXPECT_EQ(Query("select * from " + decoy), Lines{"留存"});
  // The decoy is the one table left under the ledger's name, so the runs left none of their own.
  EXPECT_EQ(Relations("r", "ta_" + S(id)), Lines{decoy});
}

TEST_F(AccountDetailTest, AFailureHalfWayLeavesNothingBehind) {
  const int32_t id = NextId("ta_tablename"), f = NextId("ta_tablestruct"),
                h = NextId("ta_billstruct");
  // A function already holding the name of one of the ledger's procedures makes CreateDetail fail
  // after it has begun its work.
  accountSet_.Exec("create function p_" + S(id) +
                   "_detail(varchar, varchar) returns void language sql as 'select'");
  auto ledgers = Ledgers();
  // The answer is never written; the call's status tells the failure.
  EXPECT_EQ(ledgers->CreateDetail("明细账", QueryHead(true), 10, 7, kPurchasesDebit, "查询报表",
                                  kSupplierControl),
            Variant());
  // CreateDetail answers an empty value on success too, so the status is what tells the two apart.
  EXPECT_TRUE(ledgers.Failed());
  EXPECT_EQ(Query("select count(*) from ta_tablename where l_id >= $1", {id}), Lines{"0"});
  EXPECT_EQ(Query("select count(*) from ta_tablestruct where l_id >= $1", {f}), Lines{"0"});
  EXPECT_EQ(Query("select count(*) from ta_billstruct where l_id >= $1", {h}), Lines{"0"});
  // The planted function is all that remains: neither the main procedure nor the total one
  // outlives the failure.
  EXPECT_EQ(Procedures(id), Lines{"p_" + S(id) + "_detail"});
  auto shown = messages_.Messages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "提示");
  EXPECT_EQ(shown[0].text, "创建失败!");
}

// A ledger modified keeps its id and what its definition row holds beyond the designer's view;
// its columns, filter field, run and layout are the new ones. A ledger whose credit column goes
// loses it from its run too.
TEST_F(AccountDetailTest, AlterDetailRewritesTheLedgerUnderItsId) {
  const int32_t id = Define(kPurchasesDebit, true, kSupplierControl);
  // A place in the definition order beyond the designer's view, which no writer sets.
  accountSet_.Exec("update ta_tablename set l_number = 9 where l_id = $1", {id});
  // Counted before the change, to show that the rewrite neither adds nor removes a definition row.
  const int before = std::stoi(Query("select count(*) from ta_tablename").at(0));
  auto ledgers = Ledgers();
  // Source control 0 takes the place of the supplier control the ledger was defined with, so its
  // row in ta_billstruct has to go. The last two strings are the layout, read back below from
  // l_grid and l_grid1.
  EXPECT_EQ(ledgers->AlterDetail(id, "销售账", QueryHead(false), 6, kSalesCredit, "销售报表", 0, "",
                                 "\t1\t年;", "\t1\t6;"),
            Variant());
  EXPECT_FALSE(ledgers.Failed());
  EXPECT_EQ(std::stoi(Query("select count(*) from ta_tablename").at(0)), before);
  EXPECT_EQ(
      Query("select l_name, l_type, l_extern, l_number from ta_tablename where l_id = $1", {id}),
      Lines{Row("销售账", 10, "销售报表", 9)});
  EXPECT_EQ(Query("select L_FliedName from ta_tablestruct where L_tablenameID = $1"
                  " order by l_number",
                  {id}),
            (Lines{"年", "月", "日", "摘要", "借方", "余额"}));
  EXPECT_EQ(Query("select count(*) from ta_billstruct where L_tablenameID = $1", {id}), Lines{"0"});
  EXPECT_EQ(Query("select l_Name, l_externName, l_grid, l_grid1 from ta_treequery"
                  " where l_id = $1",
                  {id}),
            Lines{Row("销售账", "销售报表", "\t1\t年;", "\t1\t6;")});
  EXPECT_EQ(Procedures(id),
            (Lines{"p_" + S(id), "p_" + S(id) + "_detail", "p_" + S(id) + "_total"}));
  // The sales now, with no credit column: 80 in February.
  const Lines lines = GridLines(ledgers->FillData(id, 6, "2024-02-01", "2024-02-29", 0, 0));
  // Written out by hand because Line always includes a credit cell. Here the 80 sold in February
  // shows in the balance alone, as -80, followed by bill number 0.
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "2024|2||本月合计|" + Money(0) + "|" + Money(-80) + "|0"),
            lines.end())
      << ::testing::PrintToString(lines);
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(AccountDetailTest, AlterDetailRefusesWhatIsNoLedgerAndKeepsTheLedgerOnFailure) {
  const int32_t id = Define(kPurchasesDebit);
  const Lines stored = Query(
      "select L_FliedName from ta_tablestruct where L_tablenameID = $1 order by l_number", {id});
  // The ledger's answer is kept as well as its columns, because a rewrite that failed halfway
  // could restore the rows and still leave changed procedures.
  const Lines run = GridLines(Ledgers()->FillData(id, 7, "2024-01-01", "2024-03-31", 0, 0));
  struct Case {
    const char* why;
    int32_t id;
    std::vector<std::string> held;
    std::string told;
  } cases[] = {
      {"a bill type", kPurchaseHead, {}, "定义 14 不是明细账, 不能修改"},
      {"nothing", 99999, {}, "定义 99999 不是明细账, 不能修改"},
      // The layout, written last, cannot be: the rewrite goes with it.
      {"a failed rewrite", id, {"ta_treequery"}, "另一工作站正在使用此单据或数据表,请稍后重试!"}};
  for (const Case& c : cases) {
    messages_.Clear();
    // Holds the named tables for this pass of the loop and lets go at its end, so the next case
    // and the checks after the loop are not blocked. The first two cases hold none.
    const TableHold hold(accountSet_.name(), c.held);
    auto ledgers = Ledgers();
    EXPECT_EQ(ledgers->AlterDetail(c.id, "改过", QueryHead(false), 6, kSalesCredit, "查询报表", 0,
                                   "", "", ""),
              Variant())
        << c.why;
    EXPECT_TRUE(ledgers.Failed()) << c.why;
    auto shown = messages_.Messages();
    ASSERT_EQ(shown.size(), 1u) << c.why;
    EXPECT_EQ(shown[0].text, c.told) << c.why;
  }
  // Looks for the new name across all definitions, which covers the bill type and the unknown id
  // along with the ledger.
  EXPECT_EQ(Query("select count(*) from ta_tablename where l_name = '改过'"), Lines{"0"});
  EXPECT_EQ(Query("select L_FliedName from ta_tablestruct where L_tablenameID = $1"
                  " order by l_number",
                  {id}),
            stored);
  // The same run must give the same lines as before, which shows that the old procedures are still
  // in force.
  EXPECT_EQ(GridLines(Ledgers()->FillData(id, 7, "2024-01-01", "2024-03-31", 0, 0)), run);
}

TEST_F(AccountDetailTest, CalledThroughMtcall) {
  const int32_t id = NextId("ta_tablename");
  // Starts at -1 so that a status the command never sets cannot pass for success.
  int status = -1;
  // The single quotes keep the head and the items, with their TABs and semicolons, as one argument
  // each.
  RunCommand(std::string(KOVAL_MTCALL) + " Billcore.AccountDetail CreateDetail 明细账 '" +
                 QueryHead(true) + "' 10 7 '" + kSalesCredit + "' 查询报表 0",
             status);
  EXPECT_EQ(status, 0);
  std::string output = RunCommand(std::string(KOVAL_MTCALL) + " Billcore.AccountDetail FillData " +
                                      S(id) + " 7 2024-03-01 2024-03-31 0 1",
                                  status);
  EXPECT_EQ(status, 0);
  // Rows come first, then columns: the two opening lines, the sale, the total and the cumulative
  // line, by seven head columns and the bill number.
  EXPECT_EQ(output.substr(0, output.find('\n')), "grid 5 x 8");
  EXPECT_NE(output.find("2024\t3\t5\t销售出库单\t0.00000000\t30.00000000\t-30.00000000\t2\n"),
            std::string::npos)
      << output;
}

// Stands apart from the fixture because it needs a workstation whose login is not in force.
TEST(AccountDetailWithoutLogin, AnswersFailureAndTouchesNothing) {
  AccountSet accountSet;
  Workstation workstation(Workstation::Login{.ztId = accountSet.ztId(), .loggedIn = false});
  ui::MessageRecorder messages;
  // The test's own connection goes straight to the account set, so the rows can be counted
  // although the object refuses its calls.
  db::Connection c;
  accountSet.Open(c);
  const Lines before = Rows(c, "select count(*) from ta_tablename");
  auto ledgers = com::CreateInstance<IAccountDetail>("Billcore.AccountDetail");
  ASSERT_TRUE(ledgers);
  EXPECT_EQ(ledgers->CreateDetail("明细账", QueryHead(true), 10, 7, kSalesCredit, "查询报表", 0),
            Variant());
  EXPECT_TRUE(ledgers.Failed());
  EXPECT_EQ(ledgers->FillData(1, 7, "2024-03-01", "2024-03-31", 0, 0), Variant());
  EXPECT_TRUE(ledgers.Failed());
  EXPECT_EQ(Rows(c, "select count(*) from ta_tablename"), before);
  // Compares the messages of both refused calls together, so it comes after the second one.
  EXPECT_EQ(test::MessageTexts(messages), test::LoginEndedOnce());
}

}  // namespace
}  // namespace koval::test
