// The month-end window's model on the delivered bill set: a shop's months entered through the
// middle tier, settled, reversed and costed through the model as the operator marks the rows.
#include <cstring>
#include <functional>
#include <tuple>

#include "client/finance/SettleModel.h"
#include "client/shell/CTradedeskApp.h"
#include "platform/com/CreateObject.h"
#include "server/billcore/ICreateTable.h"
#include "server/period/IMonthSettle.h"
#include "server/period/ITurnVoucher.h"
#include "tests/client/finance/FinanceFixture.h"
#include "tests/support/TableHold.h"

namespace koval::client {
namespace {

constexpr int32_t kStore = 1;
constexpr int32_t kLamp = 50004;
constexpr int32_t kDesk = 50005;

class SettleModelTest : public FinanceTest {
 protected:
  // February (the opening period, before the start date): 10 lamps at 10. March: 10 at 14, 8
  // sold. April: 4 at 12.5, 6 sold.
  void EnterMonths() {
    Receipt("2025-02-10", kLamp, "10", "10", "100");
    Receipt("2025-03-02", kLamp, "10", "14", "140");
    Sale("2025-03-15", kLamp, "8");
    Receipt("2025-04-03", kLamp, "4", "12.5", "50");
    Sale("2025-04-20", kLamp, "6");
  }
  int32_t Receipt(const std::string& date, int32_t item, const std::string& count,
                  const std::string& price, const std::string& amount, bool audited = true) {
    const int32_t bill =
        SaveBill(bills::kPurchaseReceipt, date, {{2, std::to_string(kStore)}},
                 {{{88, std::to_string(item)}, {72, count}, {3017, price}, {2017, amount}}});
    if (audited) Audit(bills::kPurchaseReceipt, bill);
    return bill;
  }
  int32_t Sale(const std::string& date, int32_t item, const std::string& count) {
    const int32_t bill = SaveBill(bills::kSalesIssue, date, {{904, std::to_string(kStore)}},
                                  {{{163, std::to_string(item)}, {174, count}}});
    Audit(bills::kSalesIssue, bill);
    return bill;
  }
  // Clicks the rows as the operator marks them.
  void Mark(const std::vector<int>& rows) {
    for (int row : rows) model_.OnClickMonthList(row);
  }
  Lines States() const {
    Lines states;
    for (const SettleRow& row : model_.Rows())
      states.push_back(row.label + (row.settled ? " 已结账" : " 未结账"));
    return states;
  }
  // What costing left: the balance of each month and the cost of each sale row.
  Lines Costs() const {
    Lines costs = Query(
        "select l_year, l_month, l_CPID, round(l_count::numeric, 6)::float8,"
        " round(l_Money::numeric, 2) from ta_cb where l_id = 0 order by l_year, l_month, l_CPID");
    for (const std::string& cost :
         Query("select coalesce(l_cb::text, 'null') from ta_27 order by l_billid, l_id"))
      costs.push_back("sale cost " + cost);
    return costs;
  }
  Lines Records() const {
    return Query("select l_year, l_month, l_tag from ta_MonthSettle order by l_year, l_month");
  }
  Lines Log() const { return Query("select l_Operate from TA_Log order by l_ID"); }

  SettleModel model_{app_};
};

TEST_F(SettleModelTest, TheListHoldsTheOpeningPeriodAndTheMonthsFromTheStartMonth) {
  model_.OnInitDialog();
  EXPECT_EQ(States(), (Lines{"前期 未结账", "03月 未结账", "04月 未结账", "05月 未结账",
                             "06月 未结账", "07月 未结账", "08月 未结账", "09月 未结账",
                             "10月 未结账", "11月 未结账", "12月 未结账"}));
  EXPECT_EQ(Texts(), Lines{});
}

TEST_F(SettleModelTest, MonthsSettledCostedByHandFiguresReversedAndSettledAgainAlike) {
  EnterMonths();
  model_.OnInitDialog();
  Mark({0, 1, 2});
  ASSERT_TRUE(model_.OnSettle()) << ::testing::PrintToString(Texts());
  EXPECT_EQ(model_.SelectedMonths(), (std::vector<int32_t>{0, 3, 4}));
  EXPECT_EQ(Read(), Lines{"信息: 结账成功!"});
  EXPECT_EQ(States().at(0), "前期 已结账");
  EXPECT_EQ(States().at(2), "04月 已结账");
  EXPECT_EQ(States().at(3), "05月 未结账");
  for (const SettleRow& row : model_.Rows()) EXPECT_FALSE(row.marked);

  // February carries 10 at 100. March averages (100 + 140) / 20 = 12: 8 sold cost 96, 2 and 44
  // are left of the month's movements. April averages (144 + 50) / 16 = 12.125: 6 sold cost
  // 72.75.
  const Lines settled = {"2025|2|50004|10|100.00", "2025|3|50004|2|44.00", "2025|4|50004|-2|-22.75",
                         "sale cost 96", "sale cost 72.75"};
  EXPECT_EQ(Costs(), settled);
  EXPECT_EQ(Records(), (Lines{"0|0|1", "2025|3|1", "2025|4|1"}));

  // March and April reversed together: their balances go, February's stays.
  model_.OnToggleUnsettleMode();
  Mark({1, 2});
  messages_.Clear();
  ASSERT_TRUE(model_.OnUnSettle());
  EXPECT_EQ(Read(), Lines{"信息: 反结账成功!"});
  EXPECT_EQ(Costs(), (Lines{"2025|2|50004|10|100.00", "sale cost 96", "sale cost 72.75"}));
  EXPECT_EQ(Records(), (Lines{"0|0|1", "2025|3|0", "2025|4|0"}));
  EXPECT_EQ(States().at(1), "03月 未结账");

  model_.OnToggleUnsettleMode();
  Mark({1, 2});
  ASSERT_TRUE(model_.OnSettle());
  EXPECT_EQ(Costs(), settled);
  EXPECT_EQ(Log(), (Lines{"执行结账操作", "执行反结账操作", "执行结账操作"}));
}

// Two month-end windows in two sessions of their own: each lists the periods of its own login
// year, checks the fine right against its own operator, and a settlement in one is logged in
// that session alone.
TEST_F(SettleModelTest, EachWindowWorksInItsOwnSession) {
  EnterMonths();
  LocalSession june = LocalSession::FromApp();
  LocalSession clerk = LocalSession::FromApp();
  clerk.loginDate = "2026-01-15";
  clerk.superUser = false;
  clerk.rightIds = {5002};
  SettleModel juneWindow(june);
  SettleModel clerkWindow(clerk);
  juneWindow.OnInitDialog();
  clerkWindow.OnInitDialog();
  ASSERT_EQ(juneWindow.Rows().size(), 11u);
  EXPECT_EQ(juneWindow.Rows().front().label, "前期");
  ASSERT_EQ(clerkWindow.Rows().size(), 12u);
  EXPECT_EQ(clerkWindow.Rows().front().label, "01月");

  const Lines log = Log();
  juneWindow.SettleRight = clerkWindow.SettleRight = 5001;
  clerkWindow.OnClickMonthList(0);
  EXPECT_FALSE(clerkWindow.OnSettle());
  EXPECT_EQ(Texts(), Lines{"您没有操作此功能的权限!"});
  juneWindow.OnClickMonthList(0);
  messages_.Clear();
  ASSERT_TRUE(juneWindow.OnSettle()) << ::testing::PrintToString(Texts());
  EXPECT_EQ(Records(), Lines{"0|0|1"});
  EXPECT_EQ(june.log, Lines{"执行结账操作"});
  EXPECT_EQ(clerk.log, Lines{});
  EXPECT_EQ(Log(), log);
  clerkWindow.OnRefresh();
  for (const SettleRow& row : clerkWindow.Rows()) EXPECT_FALSE(row.settled) << row.label;
}

// A settlement or a costing of several months is done whole or not at all: when April cannot be
// costed (another workstation holds its sales), March, done first, is left as the command found
// it too: its balances and its sales' costs as an earlier costing wrote them, no record.
TEST_F(SettleModelTest, AFailurePartWayLeavesEveryMonthAsTheCommandFoundIt) {
  EnterMonths();
  model_.OnInitDialog();
  Mark({0});
  ASSERT_TRUE(model_.OnSettle());
  Mark({1, 2});
  ASSERT_TRUE(model_.OnComputeCost());
  // A receipt entered since: March and April would now cost otherwise.
  Receipt("2025-03-20", kLamp, "10", "20", "200");
  const Lines costs = Costs();
  const Lines records = Records();
  ASSERT_EQ(records, Lines{"0|0|1"});
  const Lines log = Log();
  const struct {
    const char* name;
    std::function<bool()> command;
    const char* failed;
  } cases[] = {
      {"settle", [&] { return model_.OnSettle(); }, "结账失败!"},
      {"compute cost", [&] { return model_.OnComputeCost(); }, "计算成本失败!"},
  };
  for (const auto& c : cases) {
    messages_.Clear();
    Mark({1, 2});
    {
      const test::TableHold hold(client_.accountSet().name(), "ta_27", "l_date >= '2025-04-01'");
      EXPECT_FALSE(c.command()) << c.name;
    }
    const Lines texts = Texts();
    ASSERT_FALSE(texts.empty()) << c.name;
    EXPECT_EQ(texts.back(), c.failed) << c.name;
    EXPECT_EQ(Costs(), costs) << c.name;
    EXPECT_EQ(Records(), records) << c.name;
    EXPECT_EQ(Log(), log) << c.name;
    // The marks stay for another try.
    EXPECT_EQ(States().at(1), "03月 未结账") << c.name;
    EXPECT_TRUE(model_.Rows().at(1).marked && model_.Rows().at(2).marked) << c.name;
    Mark({1, 2});
  }
  // Nothing held, the same command settles both months.
  Mark({1, 2});
  messages_.Clear();
  ASSERT_TRUE(model_.OnSettle()) << ::testing::PrintToString(Texts());
  EXPECT_EQ(Records(), (Lines{"0|0|1", "2025|3|1", "2025|4|1"}));
}

enum class Command { Settle, Unsettle, ComputeCost };

struct RefusedCase {
  const char* name;
  std::vector<int> rows;
  Command command;
  const char* message;
};

void PrintTo(const RefusedCase& c, std::ostream* out) {
  *out << c.name;
}

class SettleRefusals : public SettleModelTest, public ::testing::WithParamInterface<RefusedCase> {};

// Nothing is sent when the marks break the order, name a month after the login month, or are
// none at all. A break of the order names the period to mark first and the last one marked.
TEST_P(SettleRefusals, TheMarksAreRefusedAndNothingChanges) {
  const RefusedCase& c = GetParam();
  model_.OnInitDialog();
  Mark({0});
  ASSERT_TRUE(model_.OnSettle());
  if (c.command == Command::Unsettle) model_.OnToggleUnsettleMode();
  messages_.Clear();
  Mark(c.rows);
  const bool done = c.command == Command::Unsettle ? model_.OnUnSettle()
                    : c.command == Command::Settle ? model_.OnSettle()
                                                   : model_.OnComputeCost();
  EXPECT_FALSE(done);
  EXPECT_EQ(Texts(), Lines{c.message});
  EXPECT_EQ(Records(), Lines{"0|0|1"});
  EXPECT_EQ(Query("select count(*) from ta_cb where l_date >= '2025-03-01'"), Lines{"0"});
}

std::vector<int> Rows(std::initializer_list<int> rows) {
  return rows;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettleRefusals,
    ::testing::Values(RefusedCase{"MonthBeforeNotMarked", Rows({2}), Command::Settle,
                                  "必须按月进行结账!请从03月起逐月勾选到04月。"},
                      RefusedCase{"MonthsBetweenNotMarked", Rows({1, 3}), Command::Settle,
                                  "必须按月进行结账!请从04月起逐月勾选到05月。"},
                      RefusedCase{"CostsOfAMonthBeforeNotMarked", Rows({3}), Command::ComputeCost,
                                  "必须按月进行计算成本!请从03月起逐月勾选到05月。"},
                      RefusedCase{"AfterTheLoginMonth", Rows({1, 2, 3, 4, 5}), Command::Settle,
                                  "您只能对当前月份以前的月份进行结账!"},
                      RefusedCase{"NothingMarked", Rows({}), Command::Settle, "请选择要结账的月份"},
                      RefusedCase{"NothingToReverse", Rows({}), Command::Unsettle,
                                  "请选择要反结账的月份"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettleModelTest, UnauditedBillsOfTheMonthStopTheSettlement) {
  Receipt("2025-03-05", kLamp, "1", "1", "1", /*audited=*/false);
  model_.OnInitDialog();
  Mark({0, 1});
  EXPECT_FALSE(model_.OnSettle());
  EXPECT_EQ(Texts(), Lines{"有未审核的单据存在，请审核后再进行结账!"});
  EXPECT_EQ(Records(), Lines{});
}

TEST_F(SettleModelTest, ReversingTheOpeningPeriodNeedsEverySettledMonthMarked) {
  EnterMonths();
  model_.OnInitDialog();
  Mark({0, 1});
  ASSERT_TRUE(model_.OnSettle());
  model_.OnToggleUnsettleMode();
  messages_.Clear();
  Mark({0});
  EXPECT_FALSE(model_.OnUnSettle());
  EXPECT_EQ(Texts(), Lines{"必须按月进行反结账!"});
  Mark({1});
  EXPECT_TRUE(model_.OnUnSettle());
  EXPECT_EQ(model_.SelectedMonths(), (std::vector<int32_t>{0, 3}));
  EXPECT_EQ(Query("select count(*) from ta_cb"), Lines{"0"});
}

// Vouchers made from a month stay as they were when its settlement is reversed: the question
// before the reversal names the cost vouchers made in a month whose costs go (the month reversed
// and every later one) and the finance vouchers of its bills, and No changes nothing.
TEST_F(SettleModelTest, ReversingNamesTheVouchersMadeFromTheMonthsAndNoKeepsEverything) {
  Receipt("2025-02-10", kLamp, "10", "10", "100");
  const int32_t march = Receipt("2025-03-02", kLamp, "10", "14", "140");
  const int32_t april = Sale("2025-04-20", kLamp, "6");
  model_.OnInitDialog();
  Mark({0, 1, 2});
  ASSERT_TRUE(model_.OnSettle()) << ::testing::PrintToString(Texts());
  // The bills and cost vouchers made meanwhile, through the services that make them.
  auto vouchers = com::CreateInstance<ITurnVoucher>("Billcore.TurnVoucher");
  auto stamp = [&](int32_t table, int32_t bill, int32_t voucher, const std::string& text) {
    const int32_t head = std::stoi(
        Query("select l_id from ta_" + std::to_string(table) + " where l_billid = $1", {bill})
            .at(0));
    EXPECT_EQ(vouchers->StampBills(table, Variant::IntList({head}), voucher, text),
              Variant::Int(1));
  };
  stamp(bills::kPurchaseReceipt, march, 5, "记账凭证 第0002号 2025-03-31");
  stamp(bills::kSalesIssue, april, 7, "记账凭证 第0003号 2025-04-30");
  auto settlement = com::CreateInstance<IMonthSettle>("Billcore.MonthSettle");
  for (const auto& [month, kind, brief, amount] :
       {std::tuple{3, 0, "结转库存成本", "140.00"}, std::tuple{4, 0, "结转库存成本", "72.00"},
        std::tuple{6, 1, "结转销售成本", "1,234.50"}})
    EXPECT_EQ(settlement->CostVoucherMade(kYear, month, kind, "1", brief, amount), Variant::Int(1));
  const Lines records = Records();

  model_.OnToggleUnsettleMode();
  Mark({2});
  messages_.Clear();
  messages_.SetAnswer(ui::MessageResult::No);
  const std::string question =
      "所选月份已生成以下凭证。反结账后这些月份的单据可以修改、成本将重新计算,但这些凭证不会随之"
      "改变,需要时请到财务系统中处理:\n"
      "成本凭证:\n"
      "    库存成本凭证 2025年04月 旧版财务账套1 摘要:结转库存成本 金额:72.00\n"
      "    销售成本凭证 2025年06月 旧版财务账套1 摘要:结转销售成本 金额:1,234.50\n"
      "单据凭证:\n"
      "    记账凭证 第0003号 2025-04-30(销售出库单1张)\n"
      "您确实要反结账吗?";
  EXPECT_FALSE(model_.OnUnSettle());
  EXPECT_EQ(Texts(), Lines{question});
  EXPECT_EQ(Records(), records);
  EXPECT_EQ(Log(), Lines{"执行结账操作"});

  messages_.Clear();
  messages_.SetAnswer(ui::MessageResult::Yes);
  EXPECT_TRUE(model_.OnUnSettle());
  EXPECT_EQ(Read(), (Lines{"询问: " + question, "信息: 反结账成功!"}));
  EXPECT_EQ(Records(), (Lines{"0|0|1", "2025|3|1", "2025|4|0"}));
  // The vouchers themselves are as they were.
  EXPECT_EQ(Query("select l_VoucherID, l_pzInformation from ta_26 where l_billid = $1", {april}),
            Lines{"7|记账凭证 第0003号 2025-04-30"});
}

// A reversal of months no voucher was made from asks nothing more than before.
TEST_F(SettleModelTest, ReversingMonthsWithoutVouchersAsksNothing) {
  EnterMonths();
  com::CreateInstance<IMonthSettle>("Billcore.MonthSettle")
      ->CostVoucherMade(kYear, 3, 0, "1", "结转库存成本", "96.00");
  model_.OnInitDialog();
  Mark({0, 1, 2});
  ASSERT_TRUE(model_.OnSettle());
  model_.OnToggleUnsettleMode();
  Mark({2});
  messages_.Clear();
  EXPECT_TRUE(model_.OnUnSettle());
  EXPECT_EQ(Read(), Lines{"信息: 反结账成功!"});
}

TEST_F(SettleModelTest, ClicksMarkOnlyWhatTheModeAllowsAndReadTheStoredAmount) {
  model_.OnInitDialog();
  Mark({0});
  ASSERT_TRUE(model_.OnSettle());
  Exec("insert into ta_MonthSettle (l_Year, l_Month, l_tag, l_money) values (2025, 3, 0, 1234)");
  // A settled row cannot be marked in settle mode; its amount is none.
  model_.CostAmount = "9";
  model_.OnClickMonthList(0);
  EXPECT_FALSE(model_.Rows().at(0).marked);
  EXPECT_EQ(model_.CostAmount, "");
  // An open row marks, and its stored amount shows with two decimals; a second click clears it.
  model_.OnClickMonthList(1);
  EXPECT_TRUE(model_.Rows().at(1).marked);
  EXPECT_EQ(model_.CostAmount, "1234.00");
  model_.OnClickMonthList(1);
  EXPECT_FALSE(model_.Rows().at(1).marked);
  // In un-settle mode the open row stays unmarked and the settled one marks.
  model_.OnToggleUnsettleMode();
  model_.OnClickMonthList(1);
  model_.OnClickMonthList(0);
  EXPECT_FALSE(model_.Rows().at(1).marked);
  EXPECT_TRUE(model_.Rows().at(0).marked);
}

TEST_F(SettleModelTest, ComputingCostsWritesCostsAndSettlesNothing) {
  EnterMonths();
  model_.OnInitDialog();
  model_.OnSelectAll();
  for (int row = 3; row < static_cast<int>(model_.Rows().size()); ++row)
    model_.OnClickMonthList(row);
  ASSERT_TRUE(model_.OnComputeCost()) << ::testing::PrintToString(Texts());
  EXPECT_EQ(Read(), Lines{"信息: 计算成本成功!"});
  EXPECT_EQ(Records(), Lines{});
  EXPECT_EQ(Query("select coalesce(l_cb::text, 'null') from ta_27 order by l_billid"),
            (Lines{"96", "72.75"}));
}

// A bill type designed in Formsmith has no costing role: its products are not costed, and
// costing says so in place of its success.
TEST_F(SettleModelTest, ComputingCostsNamesTheDesignedBillsWhoseProductsItCannotCost) {
  EnterMonths();
  auto creator = com::CreateInstance<ICreateTable>("Billcore.CreateTable");
  const int32_t designed = std::stoi(Query("select max(l_id) + 1 from ta_tablename").at(0));
  creator->CreateNewBill(
      "领料登记单", "1\t1\t单号\t编辑框\t\t\t允许为空\t\t;", 4, 1,
      "产品\t整数型\t80\t居左\t0\t0\t9\t20\t\t0\t0\t允许为空\t跟着源改变\t否\t\t;", "库存管理", "",
      "");
  ASSERT_FALSE(creator.Failed());
  const std::string product =
      Query("select l_id from ta_tablestruct where L_tablenameID = $1", {designed + 1}).at(0);
  Exec("insert into ta_" + std::to_string(designed + 1) + " (l_id, l_billid, l_date, l_" + product +
           ") values (1, 1, '2025-03-09', $1), (2, 1, '2025-03-09', $1)",
       {kDesk});
  model_.OnInitDialog();
  model_.OnSelectAll();
  for (int row = 3; row < static_cast<int>(model_.Rows().size()); ++row)
    model_.OnClickMonthList(row);
  ASSERT_TRUE(model_.OnComputeCost()) << ::testing::PrintToString(Texts());
  // Partly done: told as a warning.
  EXPECT_EQ(Read(), Lines{"警告: 计算成本完成,但以下单据中的产品没有成本属性,未计算成本: "
                          "领料登记单(2行)"});
  // What can be costed is.
  EXPECT_EQ(Query("select coalesce(l_cb::text, 'null') from ta_27 order by l_billid"),
            (Lines{"96", "72.75"}));
}

TEST_F(SettleModelTest, TheAmountMustBeANumberOrNothing) {
  const struct {
    const char* typed;
    bool accepted;
    const char* kept;
  } cases[] = {{" 1,234.50 ", true, "1,234.50"},
               {"", true, ""},
               {"-3", true, "-3"},
               {"12元", false, ""},
               {"abc", false, ""}};
  for (const auto& c : cases) {
    messages_.Clear();
    model_.CostAmount = c.typed;
    EXPECT_EQ(model_.OnKillFocusCostAmount(), c.accepted) << c.typed;
    EXPECT_EQ(model_.CostAmount, c.kept) << c.typed;
    EXPECT_EQ(Texts(), c.accepted ? Lines{} : Lines{"数据类型错误,请重新设置!"}) << c.typed;
  }
}

TEST_F(SettleModelTest, AnOperatorWithoutTheFineRightIsRefused) {
  model_.OnInitDialog();
  theApp.SessionHostInfo->userId = 5;
  model_.SettleRight = 5001;
  theApp.RightIdList = {5002};
  Mark({0});
  EXPECT_FALSE(model_.OnSettle());
  EXPECT_EQ(Texts(), Lines{"您没有操作此功能的权限!"});
  EXPECT_EQ(Records(), Lines{});
}

}  // namespace
}  // namespace koval::client
