// The production-cost engine (SettleDW) on the production tables of the bill set.
#include "tests/server/period/MonthSettleFixture.h"
#include "tests/support/DesignerChanges.h"

namespace koval::test {
namespace {

constexpr int32_t kParentA = 60001;  // weight 2, components 3 + 2
constexpr int32_t kParentB = 60002;  // weight 4, component 10
constexpr int32_t kUnweighed = 60003;

class MonthSettleProduction : public MonthSettleFixture {
 protected:
  void EnterRows() {
    accountSet_.Exec(
        "insert into ta_9 (l_id, l_229) values (60001, 2), (60002, 4), (60003, null);"
        // Components, whatever their date.
        "insert into ta_13 (l_id, l_billid, l_date, l_fatherid, l_1152) values"
        " (1, 1, '2006-01-05', 60001, 3), (2, 1, '2006-01-05', 60001, 2),"
        " (3, 1, '2006-01-05', 60002, 10);"
        // Quantity ratios from every receipt and purchase return: A 15 / 3, the unweighed
        // product's second quantity within the thresholds.
        "insert into ta_15 (l_id, l_billid, l_date, l_88, l_72, l_75) values"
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

// On the production tables as delivered.
TEST_F(MonthSettleProduction, SpreadsTheAmountByWeightAndCostsTheMonth) {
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
       // A: 10 produced at 550, 2 of them moved from warehouse 1 to 2 at their cost of 110,
       // which leaves A's stock as it was; B: 5 at 550.
       {Row(kParentA, 0, 10, "550.00", 2006, 3, "2006-03-07"),
        Row(kParentB, 0, 5, "550.00", 2006, 3, "2006-03-06")},
       "1000"},
      // Nothing to spread: the component sums alone.
      {"0",
       {"ta_41|5|50|10", "ta_47|10|50|null", "ta_49|5|10|2.5"},
       {Row(kParentA, 0, 10, "50.00", 2006, 3, "2006-03-07"),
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

// A designer may remove a stock bill's second quantity: the month is costed as before, the
// production row without one gets no cost per second quantity, and the receipts without one tell
// no ratio (A's comes from its purchase returns alone: 5 / 1).
TEST_F(MonthSettleProduction, ABillWithoutItsSecondQuantityIsCostedWithoutIt) {
  EnterRows();
  {
    db::Connection c;
    accountSet_.Open(c);
    for (const auto& [bill, second] : {std::pair(14, 75), std::pair(40, 162)}) {
      const int32_t field = second;
      ASSERT_TRUE(RedesignBill(c, bill, [field](auto&, std::vector<Field>& body) {
        std::erase_if(body, [field](const Field& f) { return f.id == field; });
      })) << bill;
    }
  }
  EXPECT_EQ(Settlement()->SettleDW(2006, Months({3}), "1000"), Variant::Int(0))
      << ::testing::PrintToString(messages_.Count() ? messages_.Messages()[0].text : "");
  EXPECT_EQ(Production(), (Lines{"ta_41|55|550|null", "ta_47|110|550|null", "ta_49|55|110|27.5"}));
  EXPECT_EQ(Balances(), (Lines{Row(kParentA, 0, 10, "550.00", 2006, 3, "2006-03-07"),
                               Row(kParentB, 0, 5, "550.00", 2006, 3, "2006-03-06")}));
  EXPECT_EQ(Query("select l_146, coalesce(l_147::text, 'null') from ta_39 order by l_id"),
            (Lines{Row(10, 5), Row(0, 7)}));
  EXPECT_EQ(Query("select l_126, l_127 from ta_35"), Lines{Row(5, 4)});
  EXPECT_EQ(messages_.Count(), 0u);
}

// Computing the costs records nothing. The amount is read as every typed figure is and recorded
// whole, cents and all; a text that is no figure, or one beyond the figures' bound, costs no month
// and is told, naming the amount.
TEST_F(MonthSettleProduction, TheAmountIsReadAsATypedFigure) {
  accountSet_.Exec("insert into ta_MonthSettle (l_Year, l_Month, l_tag) values (0, 0, 1)");
  struct Case {
    const char* text;
    const char* recorded;  // nullptr: refused
    const char* told;
  } cases[] = {
      {"1,234.5", "1234.5", ""},
      {"1000.9", "1000.9", ""},
      {" 12", "12", ""},
      {"", "0", ""},
      {"999,999,999,999.99", "999999999999.99", ""},
      {"3000000000", "3000000000", ""},
      {"12箱", nullptr, "生产成本金额不是有效的数字: \"12箱\""},
      {"-5.5元", nullptr, "生产成本金额不是有效的数字: \"-5.5元\""},
      {"abc", nullptr, "生产成本金额不是有效的数字: \"abc\""},
      {"1000000000000", nullptr, "生产成本金额超出范围(整数部分最多12位): \"1000000000000\""},
  };
  for (const Case& c : cases) {
    accountSet_.Exec("delete from ta_MonthSettle where l_year = 2006");
    messages_.Clear();
    const Variant answer = Settlement()->SettleDW(2006, Months({3}), c.text);
    EXPECT_EQ(answer, Variant::Int(c.recorded ? 0 : 1)) << c.text;
    EXPECT_EQ(Query("select l_money from ta_MonthSettle where l_year = 2006 and l_month = 3"),
              c.recorded ? Lines{c.recorded} : Lines{})
        << c.text;
    std::vector<std::string> told;
    for (const ui::Message& message : messages_.Messages()) told.push_back(message.text);
    EXPECT_EQ(told, *c.told ? std::vector<std::string>{c.told} : std::vector<std::string>{})
        << c.text;
  }
  accountSet_.Exec("delete from ta_MonthSettle where l_year = 2006");
  EXPECT_EQ(Settlement()->SettleDW_FillCB(2006, Months({3}), "7"), Variant::Int(0));
  EXPECT_EQ(Records(), Lines{Row(0, 0, 1, "null", "f")});
  EXPECT_EQ(Settlement()->SettleDW_FillCB(2006, Months({3}), "7吨"), Variant::Int(1));
}

// Amounts and costs per second quantity keep their decimals: unit cost × quantity as it comes,
// and a fraction of the amount where the second quantity does not divide it.
TEST_F(MonthSettleProduction, CostsKeepTheirDecimals) {
  accountSet_.Exec(
      "insert into ta_13 (l_id, l_billid, l_date, l_fatherid, l_1152) values"
      " (1, 1, '2006-01-05', 60004, 0.333);"
      "insert into ta_40 (l_billid, l_date, l_Aid, ll_99) values (1, '2006-03-05', 1, 1);"
      "insert into ta_41 (l_id, l_billid, l_date, l_153, l_159, l_162) values"
      " (1, 1, '2006-03-05', 60004, 1.5, 7);"
      "insert into ta_MonthSettle (l_Year, l_Month, l_tag) values (0, 0, 1)");
  EXPECT_EQ(Settlement()->SettleDW_FillCB(2006, Months({3}), "0"), Variant::Int(0));
  EXPECT_EQ(Query("select round(l_160::numeric, 10), round(l_164::numeric, 10),"
                  " round(l_163::numeric, 10) from ta_41"),
            Lines{Row("0.3330000000", "0.4995000000", "0.0713571429")});
  EXPECT_EQ(messages_.Count(), 0u);
}

}  // namespace
}  // namespace koval::test
