// The production-cost engine (SettleDW) on the production tables of the bill set.
#include "tests/server/period/MonthSettleFixture.h"

namespace koval::test {
namespace {

constexpr int32_t kParentA = 60001;  // weight 2, components 3 + 2
constexpr int32_t kParentB = 60002;  // weight 4, component 10
constexpr int32_t kUnweighed = 60003;

class MonthSettleProduction : public MonthSettleFixture {
 protected:
  // The delivered template names some production columns as texts and lacks the ratio table
  // 35; an account set laid out for production costing has them as numbers, and its production
  // receipts carry the production layout's price and amount roles.
  void LayOutForProduction() {
    for (const auto& [table, column] : std::initializer_list<std::pair<int32_t, const char*>>{
             {47, "l_200"}, {49, "l_213"}, {257, "l_2886"}, {43, "l_177"}, {45, "l_187"}}) {
      for (const std::string& view : Relations("v", "ta_" + S(table)))
        accountSet_.Exec("drop view " + db::Connection::QuoteIdentifier(view));
      accountSet_.Exec("alter table ta_" + S(table) + " alter column " + column +
                       " type double precision using null");
    }
    accountSet_.Exec(
        "create table ta_35 (l_id int, l_billid int, l_date timestamp, l_123 int,"
        " l_126 double precision, l_127 double precision, l_129 double precision,"
        " l_131 double precision)");
    accountSet_.Exec(
        "update ta_tablestruct set l_FliedProperty = null where l_id in (198, 199, 211, 212);"
        "update ta_tablestruct set l_FliedProperty = 3 where l_id in (196, 209);"
        "update ta_tablestruct set l_FliedProperty = 4 where l_id in (200, 213)");
  }

  void EnterRows() {
    accountSet_.Exec(
        "insert into ta_9 (l_id, l_229) values (60001, 2), (60002, 4), (60003, null);"
        // Components, whatever their date.
        "insert into ta_13 (l_id, l_billid, l_date, l_fatherid, l_1152) values"
        " (1, 1, '2006-01-05', 60001, 3), (2, 1, '2006-01-05', 60001, 2),"
        " (3, 1, '2006-01-05', 60002, 10);"
        // Quantity ratios from every receipt and purchase return: A 15 / 3, the unweighed
        // product's second quantity within the thresholds.
        "insert into ta_15 (l_id, l_billid, l_date, l_69, l_72, l_75) values"
        " (1, 1, '2006-01-05', 60001, 20, 4), (2, 1, '2006-01-05', 60003, 7, 0.00001);"
        "insert into ta_19 (l_id, l_billid, l_date, l_79, l_82, l_85) values"
        " (1, 1, '2006-01-05', 60001, 5, 1);"
        // March production into warehouse 1, and a transfer of 2 of A from warehouse 1 to 2.
        "insert into ta_40 (l_billid, l_date, l_Aid, ll_99) values (1, '2006-03-05', 1, 1);"
        "insert into ta_41 (l_id, l_billid, l_date, l_153, l_159, l_162) values"
        " (1, 1, '2006-03-05', 60001, 10, 5);"
        "insert into ta_46 (l_billid, l_date, l_Aid, ll_122) values (1, '2006-03-06', 1, 1);"
        "insert into ta_47 (l_id, l_billid, l_date, l_189, l_195, l_198) values"
        " (1, 1, '2006-03-06', 60002, 5, 0);"
        "insert into ta_48 (l_billid, l_date, l_Aid, ll_129, ll_130) values"
        " (1, '2006-03-07', 1, 2, 1);"
        "insert into ta_49 (l_id, l_billid, l_date, l_202, l_208, l_211) values"
        " (1, 1, '2006-03-07', 60001, 2, 4);"
        // Rows whose quantities and prices follow the ratios.
        "insert into ta_39 (l_id, l_billid, l_date, l_143, l_149, l_151, l_147) values"
        " (1, 1, '2006-03-08', 60001, 2, 50, null), (2, 1, '2006-03-08', 60003, 3, 9, 7);"
        "insert into ta_35 (l_id, l_billid, l_date, l_123, l_129, l_131) values"
        " (1, 1, '2006-03-09', 60001, 1, 20);"
        "insert into ta_MonthSettle (l_Year, l_Month, l_tag) values (0, 0, 1)");
  }

  Lines Production() {
    return Query(
        "select 'ta_41', l_160, l_164, coalesce(l_163::text, 'null') from ta_41 union all"
        " select 'ta_47', l_196, l_200, coalesce(l_199::text, 'null') from ta_47 union all"
        " select 'ta_49', l_209, l_213, coalesce(l_212::text, 'null') from ta_49");
  }
};

TEST_F(MonthSettleProduction, SpreadsTheAmountByWeightAndCostsTheMonth) {
  LayOutForProduction();
  EnterRows();
  struct Case {
    const char* amount;
    Lines production;
    Lines balances;
    const char* recorded;
  } cases[] = {
      // 1000 over the weighted production 10 × 2 + 5 × 4: 25 a unit of weight.
      {"1000",
       {"ta_41|55|550|110", "ta_47|110|550|null", "ta_49|55|110|27.5"},
       // A: 10 produced at 550 and 2 transferred in at 110, issued by the transfer and again
       // by its valuation at cost; B: 5 at 550.
       {Row(kParentA, 0, 8, "440.00", 2006, 3, "2006-03-07"),
        Row(kParentB, 0, 5, "550.00", 2006, 3, "2006-03-06")},
       "1000"},
      // Nothing to spread: the component sums alone.
      {"0",
       {"ta_41|5|50|10", "ta_47|10|50|null", "ta_49|5|10|2.5"},
       {Row(kParentA, 0, 8, "40.00", 2006, 3, "2006-03-07"),
        Row(kParentB, 0, 5, "50.00", 2006, 3, "2006-03-06")},
       "0"},
  };
  for (const Case& c : cases) {
    accountSet_.Exec("delete from ta_MonthSettle where l_year = 2006");
    EXPECT_EQ(Settlement()->SettleDW(2006, Months({3}), c.amount), Variant::Int(0)) << c.amount;
    EXPECT_EQ(Production(), c.production) << c.amount;
    EXPECT_EQ(Balances(), c.balances) << c.amount;
    EXPECT_EQ(Column(49, "l_cb"), (Lines{c.amount == std::string("0") ? "10" : "110"}));
    EXPECT_EQ(Records(), (Lines{Row(0, 0, 1, "null", "f"), Row(2006, 3, 1, c.recorded, "t")}));
    // A's ratio is 15 / 3: 2 × 5 = 10 and 50 / 10; the unweighed product has none.
    EXPECT_EQ(Query("select l_146, coalesce(l_147::text, 'null') from ta_39 order by l_id"),
              (Lines{Row(10, 5), Row(0, 7)}));
    EXPECT_EQ(Query("select l_126, l_127 from ta_35"), Lines{Row(5, 4)});
  }
  EXPECT_EQ(messages_.Count(), 0u);
}

// Computing the costs records nothing; the amount recorded is the whole number the text begins
// with.
TEST_F(MonthSettleProduction, TheAmountIsTheNumberItsTextBeginsWith) {
  LayOutForProduction();
  accountSet_.Exec("insert into ta_MonthSettle (l_Year, l_Month, l_tag) values (0, 0, 1)");
  struct Case {
    const char* text;
    const char* recorded;
  } cases[] = {{"1000.9", "1000"}, {"-5.5元", "-5"}, {" 12", "12"}, {"abc", "0"}, {"", "0"}};
  for (const Case& c : cases) {
    EXPECT_EQ(Settlement()->SettleDW(2006, Months({3}), c.text), Variant::Int(0)) << c.text;
    EXPECT_EQ(Query("select l_money from ta_MonthSettle where l_year = 2006 and l_month = 3"),
              Lines{c.recorded})
        << c.text;
  }
  accountSet_.Exec("delete from ta_MonthSettle where l_year = 2006");
  EXPECT_EQ(Settlement()->SettleDW_FillCB(2006, Months({3}), "7"), Variant::Int(0));
  EXPECT_EQ(Records(), Lines{Row(0, 0, 1, "null", "f")});
}

// The delivered template lacks table 35 and names some production columns as texts: the run
// fails and leaves the account set as it was.
TEST_F(MonthSettleProduction, OnTheDeliveredTemplateTheRunFailsWhole) {
  SaveBill(bills::kPurchaseReceipt, "2006-02-10", {{2, S(kWarehouseA)}},
           {{{88, S(kProductA)}, {72, "10"}, {2017, "100"}}});
  const Lines before = Snapshot();
  EXPECT_EQ(Settlement()->SettleDW(2006, Months({0}), "100"), Variant::Int(1));
  EXPECT_EQ(messages_.Count(), 1u);
  EXPECT_EQ(Snapshot(), before);
}

}  // namespace
}  // namespace koval::test
