// An audited sales issue handed from the bill window to the turn-to-cashier window, which posts
// it as a cashier record of the finance program's stand-in and stamps the bill.
#include "client/bill/BillWindowModel.h"
#include "client/finance/TurnChuNaModel.h"
#include "tests/client/finance/FinanceFixture.h"

namespace koval::client {
namespace {

constexpr int32_t kLamp = 50004;
constexpr int32_t kStore = 1;
constexpr int kSalesAmount = 5;  // 金额 of the sales issue's body

class CashierHandOffTest : public FinanceTest {
 protected:
  CashierHandOffTest() {
    bill_ =
        SaveBill(bills::kSalesIssue, "2025-06-02", {{904, std::to_string(kStore)}},
                 {{{163, std::to_string(kLamp)}, {174, "2"}, {3023, "625.25"}, {3024, "1250.5"}},
                  {{163, std::to_string(kLamp)}, {174, "1"}, {3023, "30"}, {3024, "30"}}});
    window_.SetModule(bills::kSalesIssue, "", "", 0);
    EXPECT_TRUE(window_.OnInitDialog());
    window_.hooks.turnCashier = [this](int32_t table, int32_t bill, const std::string& name,
                                       const std::vector<std::string>& lines) {
      ++opened_;
      cashier_.BillTableId = table;
      cashier_.BillId = bill;
      cashier_.BillName = name;
      cashier_.Lines = lines;
    };
  }

  AppBillSession session_;
  BillWindowModel window_{session_};
  TurnChuNaModel cashier_{session_};
  int32_t bill_ = 0;
  int opened_ = 0;
};

TEST_F(CashierHandOffTest, AnAuditedBillReachesTheFinanceProgramAsOneCashierLinePerRow) {
  ASSERT_TRUE(window_.LoadBill(bill_));
  messages_.Clear();
  window_.OnTurnCashier();
  EXPECT_EQ(Texts(), Lines{"此单据未审核,不能结转!"});
  EXPECT_EQ(opened_, 0);

  Audit(bills::kSalesIssue, bill_);
  messages_.Clear();
  window_.OnTurnCashier();
  EXPECT_EQ(Texts(), Lines{});
  ASSERT_EQ(opened_, 1);
  const std::string number = BillNumberText(bill_);
  EXPECT_EQ(window_.Cell(1, kSalesAmount), "1,250.50");
  EXPECT_EQ(cashier_.Lines,
            (Lines{"1\t\t" + number + "\t" + window_.Cell(1, 2) + "\t\t\t\t1,250.50",
                   "2\t\t" + number + "\t" + window_.Cell(2, 2) + "\t\t\t\t30.00"}));
  EXPECT_EQ(cashier_.BillName, "销售出库单");

  // The cashier window posts the lines in the finance program and stamps the bill.
  cashier_.OnInitDialog();
  FinanceLogin& login = cashier_.Login();
  for (size_t i = 0; i < login.Operators().size(); ++i)
    if (login.Operators()[i].Id == kAccountant) login.SelectOperator(static_cast<int>(i));
  ASSERT_TRUE(login.Connect(kAccountantPassword)) << ::testing::PrintToString(Texts());
  ASSERT_EQ(cashier_.GridLines().size(), 2u);
  for (int line : {0, 1}) {
    cashier_.SetBillType(line, 0);
    ASSERT_TRUE(cashier_.SetSubjectCode(line, "100201"));
    cashier_.SetDirection(line, "借");
  }
  messages_.Clear();
  ASSERT_TRUE(cashier_.OnTurnCashier()) << ::testing::PrintToString(Texts());
  EXPECT_EQ(FinanceQuery("select l_billno, l_amount from TA_CashierLine order by l_line"),
            (Lines{number + "|1250.50", number + "|30.00"}));

  // Stamped: the bill is not handed over a second time.
  messages_.Clear();
  window_.OnTurnCashier();
  EXPECT_EQ(Texts(), Lines{"此单据已经结转!"});
  EXPECT_EQ(opened_, 1);
}

}  // namespace
}  // namespace koval::client
