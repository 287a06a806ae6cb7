// The bill window's discounts collaborator on the delivered purchase receipt: prices discounted
// and taken back exactly, never on an audited bill, and the prices before a discount following
// the rows when one is deleted.
#include "client/bill/BillDiscounts.h"
#include "tests/client/bill/BillModelFixture.h"

namespace koval::client {
namespace {

// A discounted price is rounded once, to the price's decimals: 3 at 78.4999999833 % is
// 2.354999999499, which is 2.35, not 2.36 as it would be through eight decimals first.
TEST_F(BillModelTest, ADiscountedPriceIsRoundedOnce) {
  auto m = Open();
  Enter(*m, {{"螺丝", "3", "3"}});
  m->hooks.askDiscount = [&](double& rate, int& mode) {
    rate = 78.4999999833;
    mode = 1;
    return true;
  };
  m->OnDiscount(1);
  EXPECT_EQ(Cell(*m, 1, kPrice), "2.35");
  EXPECT_EQ(Cell(*m, 1, kAmount), "7.05");
}

TEST_F(BillModelTest, DiscountsChangeThePricesAndAreTakenBackExactly) {
  auto m = Open();
  Enter(*m, {{"螺丝", "3", "2"}, {"螺母", "1", "3.4"}});
  // The rate dialog answers 85 for the whole bill, then takes the discount back.
  std::vector<std::pair<double, int>> answers{{85, 1}, {85, 2}};
  m->hooks.askDiscount = [&](double& rate, int& mode) {
    rate = answers.front().first;
    mode = answers.front().second;
    answers.erase(answers.begin());
    return true;
  };
  m->OnDiscount(1);
  EXPECT_EQ(Cell(*m, 1, kPrice), "1.70");
  EXPECT_EQ(Cell(*m, 1, kAmount), "5.10");
  EXPECT_EQ(Cell(*m, 2, kPrice), "2.89");
  EXPECT_EQ(Cell(*m, 3, kAmount), "7.99");
  m->OnDiscount(1);
  EXPECT_EQ(Cell(*m, 1, kPrice), "2.00");
  EXPECT_EQ(Cell(*m, 2, kPrice), "3.40");
  EXPECT_EQ(Cell(*m, 3, kAmount), "9.40");
  // A free bill has no prices, and gets them back too.
  m->OnDiscount(0);
  EXPECT_EQ(Cell(*m, 1, kPrice), "");
  EXPECT_EQ(Cell(*m, 3, kAmount), "");
  answers = {{0, 2}};
  m->OnDiscount(1);
  EXPECT_EQ(Cell(*m, 2, kPrice), "3.40");
  EXPECT_EQ(Cell(*m, 3, kAmount), "9.40");
  // No discount on an audited bill.
  ASSERT_TRUE(m->OnSave());
  client_.QueryAccountSet("UPDATE ta_14 SET l_Aid = 1, l_aidmen = '李四'");
  messages_.Clear();
  m->OnDiscount(0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"此单据已经审核,不能改变折扣率!"}));
  EXPECT_EQ(Cell(*m, 1, kPrice), "2.00");
}

// A rate from past the box is checked as the box checks it, for the whole bill and for a line:
// nothing at or below 0, nothing at or above 100. The prices stay, and so does the rate the box
// opens with next.
TEST_F(BillModelTest, ARateOutsideItsRangeIsRefusedByTheDiscountItself) {
  auto m = Open();
  Enter(*m, {{"螺丝", "3", "2"}});
  for (const double refused : {150.0, -5.0, 0.0, 100.0})
    for (const int scope : {1, 0}) {
      SCOPED_TRACE(std::to_string(refused) + " scope " + std::to_string(scope));
      messages_.Clear();
      double offered = -1;
      m->hooks.askDiscount = [&](double& rate, int& mode) {
        offered = rate;
        rate = refused;
        mode = scope;
        return true;
      };
      m->OnDiscount(1);
      EXPECT_EQ(Texts(), (std::vector<std::string>{"打折比率必须大于0并且小于100!"}));
      EXPECT_EQ(Cell(*m, 1, kPrice), "2.00");
      EXPECT_EQ(Cell(*m, 1, kAmount), "6.00");
      EXPECT_DOUBLE_EQ(offered, 100);
    }
}

TEST_F(BillModelTest, ADeletedRowTakesItsPriceBeforeTheDiscountWithIt) {
  auto m = Open();
  Enter(*m, {{"螺丝", "3", "2"}, {"螺母", "1", "3.4"}, {"垫片", "2", "0.3"}});
  m->hooks.askDiscount = [](double& rate, int& mode) {
    rate = 85;
    mode = 1;
    return true;
  };
  m->Discounts().Discount(1);
  EXPECT_EQ(Cell(*m, 2, kPrice), "2.89");
  EXPECT_EQ(Cell(*m, 3, kPrice), "0.26");

  m->SetGridCell(1, 0);
  m->OnDelete();
  ASSERT_EQ(Cell(*m, 1, kProduct), "螺母");
  m->Discounts().Cancel();
  EXPECT_EQ(Cell(*m, 1, kPrice), "3.40");
  EXPECT_EQ(Cell(*m, 2, kPrice), "0.30");
  EXPECT_EQ(Cell(*m, 3, kAmount), "4.00");
}

}  // namespace
}  // namespace koval::client
