// Repricing of the project settlement rows before their month is costed (Settle with Version 1).
#include "tests/server/period/MonthSettleFixture.h"
#include "tests/support/FailureTold.h"
#include "tests/support/TableHold.h"

namespace koval::test {
namespace {

constexpr int32_t kRecordCounterpart = 101;  // of the price-record kind
constexpr int32_t kListCounterpart = 102;    // has a price list
constexpr int32_t kOtherCounterpart = 103;

class MonthSettleReprice : public MonthSettleFixture {
 protected:
  // The delivered tables keep these dates as day numbers from 1900-01-01.
  static std::string Day(const std::string& date) {
    return "('" + date + "'::date - '1900-01-01'::date)";
  }

  void EnterRows() {
    accountSet_.Exec(
        // Price records (whatever their own date): A at 10 from March 1st and 12 from March
        // 15th; B at 7 from January 1st.
        "insert into ta_49 (l_id, l_billid, l_date, l_313, l_318, l_319) values"
        " (1, 1, '2006-01-02', 50004, 10, " +
        Day("2006-03-01") +
        "),"
        " (1, 2, '2006-01-02', 50004, 12, " +
        Day("2006-03-15") +
        "),"
        " (1, 3, '2006-01-02', 50005, 7, " +
        Day("2006-01-01") +
        ");"
        "insert into ta_34 (l_id, l_327) values (101, 20000), (102, 0), (103, 0);"
        // The price list of the second counterpart: A at 9.
        "insert into ta_50 (l_billid, l_date, l_Aid, ll_139) values (1, '2006-01-02', 1, 102);"
        "insert into ta_51 (l_id, l_billid, l_date, l_3076, l_325) values"
        " (1, 1, '2006-01-02', 50004, 9);"
        // Settlement bills of March: their own date (ll_89) and counterpart (ll_94).
        "insert into ta_36 (l_billid, l_date, l_Aid, ll_89, ll_94) values"
        " (1, '2006-03-10', 1, " +
        Day("2006-03-10") +
        ", 101),"
        " (2, '2006-03-20', 1, " +
        Day("2006-03-20") +
        ", 101),"
        " (3, '2006-03-05', 1, " +
        Day("2006-02-20") +
        ", 101),"
        " (4, '2006-03-12', 1, " +
        Day("2006-03-12") +
        ", 102),"
        " (5, '2006-03-12', 1, " +
        Day("2006-03-12") +
        ", 103);"
        "insert into ta_37 (l_id, l_billid, l_date, l_246, l_2148, l_257, l_258) values"
        " (1, 1, '2006-03-10', 50004, 3, 99, 0), (2, 1, '2006-03-10', 50005, 2, 99, 0),"
        " (1, 2, '2006-03-20', 50004, 1, 99, 0), (1, 3, '2006-03-05', 50004, 2, 99, 0),"
        " (1, 4, '2006-03-12', 50004, 4, 99, 0), (2, 4, '2006-03-12', 50005, 1, 99, 0),"
        " (1, 5, '2006-03-12', 50004, 5, 6, 0);"
        "insert into ta_MonthSettle (l_Year, l_Month, l_tag) values (0, 0, 1)");
  }

  // One message is shown, in the system's words; the database's, about the table another
  // workstation holds, are in the server log.
  void ExpectHeldTableShown() {
    EXPECT_TRUE(InUseElsewhereTold(messages_, workstation_.install()));
  }
};

TEST_F(MonthSettleReprice, RowsTakeThePriceThatHoldsOnTheirBillsDate) {
  EnterRows();
  struct Case {
    int32_t version;
    Lines prices;
    Lines amounts;
  } cases[] = {
      {0, {"99", "99", "99", "99", "99", "99", "6"}, {"0", "0", "0", "0", "0", "0", "0"}},
      // A's record of March 1st holds on the 10th, that of the 15th on the 20th, none before
      // March; the price list wins for its counterpart and has no B; the third counterpart's
      // price stays.
      {1, {"10", "7", "12", "0", "9", "0", "6"}, {"30", "14", "12", "0", "36", "0", "30"}},
  };
  for (const Case& c : cases) {
    accountSet_.Exec("delete from ta_MonthSettle where l_year = 2006");
    EXPECT_EQ(Settlement()->Settle(2006, Months({3}), c.version), Variant::Int(0)) << c.version;
    EXPECT_EQ(Column(37, "l_257"), c.prices) << c.version;
    EXPECT_EQ(Column(37, "l_258"), c.amounts) << c.version;
  }
  EXPECT_EQ(messages_.Count(), 0u);
}

// An amount is quantity × price as it comes, not cut to two decimals.
TEST_F(MonthSettleReprice, AmountsKeepTheirDecimals) {
  EnterRows();
  accountSet_.Exec("update ta_37 set l_2148 = 1.5, l_257 = 0.333 where l_billid = 5");
  EXPECT_EQ(Settlement()->Settle(2006, Months({3}), 1), Variant::Int(0));
  EXPECT_EQ(Query("select round(l_258::numeric, 10) from ta_37 where l_billid = 5"),
            Lines{"0.4995000000"});
}

// The repricing is shown to have failed and changes nothing; the month is costed and settled.
TEST_F(MonthSettleReprice, AFailedRepricingLeavesThePricesAndTheMonthIsSettled) {
  EnterRows();
  // Another workstation is editing the price lists.
  {
    const TableHold hold(accountSet_.name(), {"ta_51"});
    EXPECT_EQ(Settlement()->Settle(2006, Months({3}), 1), Variant::Int(0));
  }
  ExpectHeldTableShown();
  EXPECT_EQ(Column(37, "l_257"), (Lines{"99", "99", "99", "99", "99", "99", "6"}));
  EXPECT_EQ(Records(), (Lines{Row(0, 0, 1, "null", "f"), Row(2006, 3, 1, "null", "t")}));
}

// The repricing belongs to its month: a month that cannot be costed keeps its old prices too.
TEST_F(MonthSettleReprice, AMonthThatCannotBeCostedKeepsItsPrices) {
  EnterRows();
  // The sales issue rows are costed, never repriced; another workstation holds them.
  {
    const TableHold hold(accountSet_.name(), {"ta_27"});
    EXPECT_EQ(Settlement()->Settle(2006, Months({3}), 1), Variant::Int(1));
  }
  ExpectHeldTableShown();
  EXPECT_EQ(Column(37, "l_257"), (Lines{"99", "99", "99", "99", "99", "99", "6"}));
  EXPECT_EQ(Column(37, "l_258"), (Lines{"0", "0", "0", "0", "0", "0", "0"}));
  EXPECT_EQ(Records(), (Lines{Row(0, 0, 1, "null", "f")}));
}

}  // namespace
}  // namespace koval::test
