// The weighted-average cost engine, value by value, in both costing modes.
#include "tests/server/bills/LoginUpgrade.h"
#include "tests/server/period/MonthSettleFixture.h"
#include "tests/support/DesignerChanges.h"

namespace koval::test {
namespace {

constexpr int32_t kProductD = 50007;
constexpr int32_t kProductE = 50008;
constexpr int32_t kProductF = 50009;

class MonthSettleCost : public MonthSettleFixture {
 protected:
  // February (the opening period): 10 of A at 10 and 2 of D at 15 into warehouse A, and 0.1
  // and 0.2 of F for 1 and 2; the 2 of D and 0.3 of F issued again, leaving D without stock
  // and F with a count that is 0 but for the rounding of reals.
  // March: receipts of A at 14 (warehouse A) and 16 (warehouse B), of B at 12.5 and of 3 of E
  // for 2 (an average of 0.666667 to 6 decimals); a transfer of 6 of A from warehouse A to B
  // entered at 90, which costing values at what the 6 cost in warehouse A; issues of A from both
  // warehouses, of C that has no stock, of D and F whose stock is 0 and of 15000 of E; a return of
  // 2 of A into warehouse A, entered at 999. April: an issue of 4 of A from warehouse A.
  void EnterBills() {
    SaveBill(bills::kPurchaseReceipt, "2006-02-10", {{2, S(kWarehouseA)}},
             {{{88, S(kProductA)}, {72, "10"}, {3017, "10"}, {2017, "100"}},
              {{88, S(kProductD)}, {72, "2"}, {3017, "15"}, {2017, "30"}},
              {{88, S(kProductF)}, {72, "0.1"}, {3017, "10"}, {2017, "1"}},
              {{88, S(kProductF)}, {72, "0.2"}, {3017, "10"}, {2017, "2"}}});
    SaveBill(bills::kSalesIssue, "2006-02-20", {{904, S(kWarehouseA)}},
             {{{163, S(kProductD)}, {174, "2"}}, {{163, S(kProductF)}, {174, "0.3"}}});

    SaveBill(bills::kPurchaseReceipt, "2006-03-02", {{2, S(kWarehouseA)}},
             {{{88, S(kProductA)}, {72, "10"}, {3017, "14"}, {2017, "140"}},
              {{88, S(kProductB)}, {72, "4"}, {3017, "12.5"}, {2017, "50"}},
              {{88, S(kProductE)}, {72, "3"}, {2017, "2"}}});
    SaveBill(bills::kArrival, "2006-03-03", {{903, S(kWarehouseB)}},
             {{{118, S(kProductA)}, {129, "5"}, {3021, "16"}, {3022, "80"}}});
    SaveBill(bills::kTransfer, "2006-03-10", {{129, S(kWarehouseB)}, {130, S(kWarehouseA)}},
             {{{202, S(kProductA)}, {208, "6"}, {209, "15"}, {213, "90"}}});
    SaveBill(bills::kSalesIssue, "2006-03-15", {{904, S(kWarehouseA)}},
             {{{163, S(kProductA)}, {174, "8"}},
              {{163, S(kProductC)}, {174, "1"}},
              {{163, S(kProductD)}, {174, "1"}},
              {{163, S(kProductE)}, {174, "15000"}},
              {{163, S(kProductF)}, {174, "1"}}});
    SaveBill(bills::kDelivery, "2006-03-16", {},
             {{{230, S(kProductA)}, {236, "3"}, {1074, S(kWarehouseB)}}});
    SaveBill(bills::kSalesReturn, "2006-03-20", {},
             {{{250, S(kProductA)}, {256, "2"}, {267, "999"}, {1075, S(kWarehouseA)}}});

    SaveBill(bills::kSalesIssue, "2006-04-05", {{904, S(kWarehouseA)}},
             {{{163, S(kProductA)}, {174, "4"}}});
  }
};

struct CostCase {
  const char* mode;
  int32_t cbtype;
  Lines issueCosts;     // l_cb of the sales issues, in bill and row order
  Lines deliveryCosts;  // l_cb of the delivery row
  Lines transferCosts;  // l_cb and the amount of the transfer row: its cost where it left
  Lines returnAmounts;  // the amount of the return row
  Lines balances;
};

// Per product: A's average in March is (100 + 140 + 80) / (10 + 10 + 5) = 12.8, which the
// transfer neither takes nor adds to; per product and warehouse: A in warehouse A
// (100 + 140) / 20 = 12, which the 6 transferred carry into warehouse B: (80 + 72) / 11 =
// 13.818182 there. Costs are average × quantity to 2 decimals: 15000 of E at
// 0.666667 cost 10000.005, so 10000.01. No average, no cost: C has no stock, D's count is 0, F's
// is within 0.00000001 of it.
const CostCase kCases[] = {
    {"per product",
     0,
     {"30", "3", "102.4", "null", "null", "10000.01", "null", "51.2"},
     {"38.4"},
     {"76.8|76.8"},
     {"25.6"},
     {Row(kProductA, 0, 10, "100.00", 2006, 2, "2006-02-10"),
      Row(kProductD, 0, 0, "0.00", 2006, 2, "2006-02-20"),
      Row(kProductF, 0, 0, "0.00", 2006, 2, "2006-02-20"),
      Row(kProductA, 0, 6, "104.80", 2006, 3, "2006-03-20"),
      Row(kProductB, 0, 4, "50.00", 2006, 3, "2006-03-02"),
      Row(kProductC, 0, -1, "null", 2006, 3, "2006-03-15"),
      Row(kProductD, 0, -1, "null", 2006, 3, "2006-03-15"),
      Row(kProductE, 0, -14997, "-9998.01", 2006, 3, "2006-03-15"),
      Row(kProductF, 0, -1, "null", 2006, 3, "2006-03-15"),
      // April: (100 + 104.8) / 16 = 12.8 × 4
      Row(kProductA, 0, -4, "-51.20", 2006, 4, "2006-04-05")}},
    {"per product and warehouse",
     1,
     {"30", "3", "96", "null", "null", "10000.01", "null", "48"},
     {"41.45"},
     {"72|72"},
     {"24"},
     {Row(kProductA, kWarehouseA, 10, "100.00", 2006, 2, "2006-02-10"),
      Row(kProductD, kWarehouseA, 0, "0.00", 2006, 2, "2006-02-20"),
      Row(kProductF, kWarehouseA, 0, "0.00", 2006, 2, "2006-02-20"),
      Row(kProductA, kWarehouseA, -2, "-4.00", 2006, 3, "2006-03-20"),
      Row(kProductA, kWarehouseB, 8, "110.55", 2006, 3, "2006-03-16"),
      Row(kProductB, kWarehouseA, 4, "50.00", 2006, 3, "2006-03-02"),
      Row(kProductC, kWarehouseA, -1, "null", 2006, 3, "2006-03-15"),
      Row(kProductD, kWarehouseA, -1, "null", 2006, 3, "2006-03-15"),
      Row(kProductE, kWarehouseA, -14997, "-9998.01", 2006, 3, "2006-03-15"),
      Row(kProductF, kWarehouseA, -1, "null", 2006, 3, "2006-03-15"),
      // April: (100 - 4) / 8 = 12 × 4
      Row(kProductA, kWarehouseA, -4, "-48.00", 2006, 4, "2006-04-05")}},
};

void PrintTo(const CostCase& c, std::ostream* out) {
  *out << c.mode;
}

class MonthSettleCostModes : public MonthSettleCost,
                             public ::testing::WithParamInterface<CostCase> {};

TEST_P(MonthSettleCostModes, CostsEveryIssueAtTheMonthsAverage) {
  const CostCase& c = GetParam();
  SetCostingMode(c.cbtype);
  EnterBills();
  ASSERT_EQ(Settlement()->Settle(2006, Months({0, 3, 4}), 0), Variant::Int(0));
  EXPECT_EQ(Column(27, "l_cb"), c.issueCosts);
  EXPECT_EQ(Column(55, "l_cb"), c.deliveryCosts);
  EXPECT_EQ(Column(49, "l_cb, l_213"), c.transferCosts);
  EXPECT_EQ(Column(57, "l_267"), c.returnAmounts);
  EXPECT_EQ(Balances(), c.balances);
  EXPECT_EQ(Query("select count(*) from ta_cb where l_id <> 0"), Lines{"0"});
  EXPECT_EQ(messages_.Count(), 0u);
}

// Costing a month again (the costs of the month only) gives the same costs and balances.
TEST_P(MonthSettleCostModes, CostingAMonthAgainGivesTheSameResult) {
  const CostCase& c = GetParam();
  SetCostingMode(c.cbtype);
  EnterBills();
  ASSERT_EQ(Settlement()->Settle(2006, Months({0, 3}), 0), Variant::Int(0));
  accountSet_.Exec(
      "update ta_27 set l_cb = null where l_date >= '2006-03-01'; update ta_57 set l_267 = 0");
  ASSERT_EQ(Settlement()->Settle_FillCB(2006, Months({3, 4}), "", 0), Variant::Int(0));
  EXPECT_EQ(Column(27, "l_cb"), c.issueCosts);
  EXPECT_EQ(Column(57, "l_267"), c.returnAmounts);
  EXPECT_EQ(Balances(), c.balances);
  EXPECT_EQ(Records(), (Lines{Row(0, 0, 1, "null", "t"), Row(2006, 3, 1, "null", "t")}));
}

// A month's movements are gathered apart from the cost table; a movement an interrupted run of an
// earlier build left in the cost table still counts: in the month's average and in its balance.
TEST_P(MonthSettleCostModes, AMovementLeftInTheCostTableCountsAsBefore) {
  const CostCase& c = GetParam();
  SetCostingMode(c.cbtype);
  SaveBill(bills::kPurchaseReceipt, "2006-02-10", {{2, S(kWarehouseA)}},
           {{{88, S(kProductA)}, {72, "10"}, {3017, "10"}, {2017, "100"}}});
  SaveBill(bills::kSalesIssue, "2006-03-15", {{904, S(kWarehouseA)}},
           {{{163, S(kProductA)}, {174, "4"}}});
  ASSERT_EQ(Settlement()->Settle(2006, Months({0}), 0), Variant::Int(0));
  accountSet_.Exec(
      "insert into ta_cb (l_id, l_tablenameid, l_billid, l_date, l_CK, l_count, l_Money, l_state,"
      " l_CPID, l_dj, l_year, l_month) values (1, 15, 9, '2006-02-20', $1, 10, 300, 1, $2, 30,"
      " 2006, 2)",
      {kWarehouseA, kProductA});
  ASSERT_EQ(Settlement()->Settle(2006, Months({3}), 0), Variant::Int(0));
  // (100 + 300) / 20 = 20 a piece: 4 issued cost 80; the left movement is folded into March.
  EXPECT_EQ(Column(27, "l_cb"), Lines{"80"});
  const int32_t warehouse = c.cbtype == 1 ? kWarehouseA : 0;
  EXPECT_EQ(Balances(), (Lines{Row(kProductA, warehouse, 10, "100.00", 2006, 2, "2006-02-10"),
                               Row(kProductA, warehouse, 6, "220.00", 2006, 3, "2006-03-15")}));
  EXPECT_EQ(Query("select count(*) from ta_cb where l_id <> 0"), Lines{"0"});
  EXPECT_EQ(messages_.Count(), 0u);
}

// A row takes its warehouse from the first head (by id) of its bill's number; a row whose bill
// has no head has none. Both as before the movements were summed per product and warehouse.
TEST_P(MonthSettleCostModes, ARowsWarehouseIsThatOfTheFirstHeadOfItsNumber) {
  const CostCase& c = GetParam();
  SetCostingMode(c.cbtype);
  const int32_t bill = SaveBill(bills::kPurchaseReceipt, "2006-02-10", {{2, S(kWarehouseA)}},
                                {{{88, S(kProductA)}, {72, "10"}, {3017, "10"}, {2017, "100"}}});
  accountSet_.Exec("insert into ta_14 (l_billid, l_date, ll_2) values ($1, '2006-02-10', $2)",
                   {bill, kWarehouseB});
  accountSet_.Exec(
      "insert into ta_15 (l_id, l_billid, l_date, l_88, l_72, l_3017, l_2017)"
      " values (1, 99, '2006-02-12', $1, 5, 4, 20)",
      {kProductB});
  ASSERT_EQ(Settlement()->Settle(2006, Months({0}), 0), Variant::Int(0));
  const int32_t warehouse = c.cbtype == 1 ? kWarehouseA : 0;
  EXPECT_EQ(
      Balances(),
      (Lines{Row(kProductA, warehouse, 10, "100.00", 2006, 2, "2006-02-10"),
             Row(kProductB, c.cbtype == 1 ? "null" : "0", 5, "20.00", 2006, 2, "2006-02-12")}));
}

INSTANTIATE_TEST_SUITE_P(Modes, MonthSettleCostModes, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return "Mode" + S(info.param.cbtype); });

// An issuing bill type of the test's own whose bills name no warehouse: per product its rows
// are costed (and move no stock); per warehouse they cannot be, and the month is not settled.
TEST_F(MonthSettleCost, AnIssueWithoutAnyWarehouse) {
  const int32_t bill = NextId("ta_tablename");
  const int32_t product = NextId("ta_tablestruct");
  ASSERT_EQ(
      Creator()->CreateNewBill("领料单", "1\t1\t备注\t编辑框\t0\t0\t允许\t\t;", 4, 2,
                               "产品\t整数型\t80\t居左\t0\t0\t9\t20\t\t0\t1\t允许\t改变\t否\t\t;"
                               "数量\t浮点型\t60\t居右\t1\t1\t0\t0\t\t0\t0\t允许\t改变\t否\t\t;",
                               "库存管理", "", ""),
      Variant());
  // The columns the schema upgrade gives bill tables at the next login, and the costing roles
  // of an issue, which no designer gives (only the delivered set and older sets carry roles; the
  // delivered issues' warehouses keep theirs), with their uses.
  UpgradeAtLogin();
  accountSet_.Exec(
      "update ta_tablename set l_cbpeoperty = -1, l_FliedProperty = -1 where l_id = $1",
      {bill + 1});
  accountSet_.Exec("update ta_tablestruct set l_FliedProperty = 1 where l_id = $1", {product});
  accountSet_.Exec("update ta_tablestruct set l_FliedProperty = 2 where l_id = $1", {product + 1});
  RecordUsesAsTheUpgradeDoes(accountSet_);
  SaveBill(bills::kPurchaseReceipt, "2006-02-10", {{2, S(kWarehouseA)}},
           {{{88, S(kProductA)}, {72, "10"}, {2017, "100"}}});
  SaveBill(bill, "2006-02-15", {}, {{{product, S(kProductA)}, {product + 1, "3"}}});

  struct Case {
    int32_t cbtype;
    Variant answer;
    Lines costs;
    size_t messages;
  } cases[] = {{0, Variant::Int(0), {"30"}, 0}, {1, Variant::Int(1), {"null"}, 1}};
  for (const Case& c : cases) {
    workstation_.systemDatabase().Exec("delete from TZ_ZtInfo where l_ZtID = $1",
                                       {accountSet_.ztId()});
    SetCostingMode(c.cbtype);
    accountSet_.Exec("delete from ta_cb; delete from ta_MonthSettle; update ta_" + S(bill + 1) +
                     " set l_cb = null");
    messages_.Clear();
    EXPECT_EQ(Settlement()->Settle(2006, Months({0}), 0), c.answer) << c.cbtype;
    EXPECT_EQ(Column(bill + 1, "l_cb"), c.costs) << c.cbtype;
    EXPECT_EQ(messages_.Count(), c.messages) << c.cbtype;
  }
  EXPECT_EQ(messages_.Messages().at(0).text,
            "ta_" + S(bill + 1) + " 的单据没有仓库字段, 不能按仓库核算成本!");
}

// Bill types of the test's own whose rows are valued at cost: one with its warehouse in its
// head, one naming none. A product without an average values a row of the first at 0 and leaves
// the second's empty; the second takes, per warehouse, the product's first warehouse's average.
TEST_F(MonthSettleCost, RowsValuedAtCostWithoutAnAverageOrAWarehouse) {
  const std::string body =
      "产品\t整数型\t80\t居左\t0\t0\t9\t20\t\t0\t1\t允许\t改变\t否\t\t;"
      "数量\t浮点型\t60\t居右\t1\t1\t0\t0\t\t0\t0\t允许\t改变\t否\t\t;"
      "单价\t浮点型\t60\t居右\t1\t1\t0\t0\t\t0\t0\t允许\t改变\t否\t\t;"
      "金额\t浮点型\t60\t居右\t1\t1\t0\t0\t\t0\t0\t允许\t改变\t否\t\t;";
  struct Made {
    int32_t bill, field, control;
  };
  const auto make = [&](const std::string& name, const std::string& head) {
    const Made made{NextId("ta_tablename"), NextId("ta_tablestruct"), NextId("ta_billstruct")};
    EXPECT_EQ(Creator()->CreateNewBill(name, head, 4, 4, body, "库存管理", "", ""), Variant());
    // Roles no designer gives: only the delivered set and older sets carry them.
    accountSet_.Exec("update ta_tablename set l_FliedProperty = 2 where l_id = $1",
                     {made.bill + 1});
    // Product, quantity, unit price and amount: the roles 1 to 4, in field order.
    for (int32_t role = 1; role <= 4; ++role)
      accountSet_.Exec("update ta_tablestruct set l_FliedProperty = $1 where l_id = $2",
                       {role, made.field + role - 1});
    return made;
  };
  const Made inHead = make("盘亏单", "1\t1\t仓库\t组合框\t72\t3013\t允许\t\t;");
  accountSet_.Exec("update ta_billstruct set l_FliedProperty = 5 where l_id = $1",
                   {inHead.control});
  const Made nowhere = make("调价单", "1\t1\t备注\t编辑框\t0\t0\t允许\t\t;");
  RecordUsesAsTheUpgradeDoes(accountSet_);
  UpgradeAtLogin();
  SaveBill(bills::kPurchaseReceipt, "2006-02-10", {{2, S(kWarehouseA)}},
           {{{88, S(kProductA)}, {72, "10"}, {3017, "10"}, {2017, "100"}}});
  SaveBill(bills::kPurchaseReceipt, "2006-02-11", {{2, S(kWarehouseB)}},
           {{{88, S(kProductA)}, {72, "10"}, {3017, "20"}, {2017, "200"}}});
  SaveBill(inHead.bill, "2006-02-15", {{inHead.control, S(kWarehouseB)}},
           {{{inHead.field, S(kProductA)}, {inHead.field + 1, "2"}, {inHead.field + 3, "7"}},
            {{inHead.field, S(kProductC)}, {inHead.field + 1, "3"}, {inHead.field + 3, "7"}}});
  SaveBill(nowhere.bill, "2006-02-16", {},
           {{{nowhere.field, S(kProductA)}, {nowhere.field + 1, "1"}, {nowhere.field + 3, "7"}},
            {{nowhere.field, S(kProductC)}, {nowhere.field + 1, "1"}, {nowhere.field + 3, "7"}}});

  // A's average: 15 per product; 10 in warehouse A and 20 in B.
  struct Case {
    int32_t cbtype;
    Lines inHead, nowhere;
  } cases[] = {{0, {"30", "0"}, {"15", "null"}}, {1, {"40", "0"}, {"10", "null"}}};
  for (const Case& c : cases) {
    workstation_.systemDatabase().Exec("delete from TZ_ZtInfo where l_ZtID = $1",
                                       {accountSet_.ztId()});
    SetCostingMode(c.cbtype);
    accountSet_.Exec("delete from ta_cb; delete from ta_MonthSettle");
    ASSERT_EQ(Settlement()->Settle(2006, Months({0}), 0), Variant::Int(0)) << c.cbtype;
    EXPECT_EQ(Column(inHead.bill + 1, "l_" + S(inHead.field + 3)), c.inHead) << c.cbtype;
    EXPECT_EQ(Column(nowhere.bill + 1, "l_" + S(nowhere.field + 3)), c.nowhere) << c.cbtype;
  }
  EXPECT_EQ(messages_.Count(), 0u);
}

}  // namespace
}  // namespace koval::test
