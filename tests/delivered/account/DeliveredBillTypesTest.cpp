// The delivered bill types as the windows meet them through the middle tier, on an account set
// made from the template with a workstation logged in to it.
#include <gtest/gtest.h>

#include "common/PackedGrid.h"
#include "platform/com/CreateObject.h"
#include "platform/db/Pool.h"
#include "server/billcore/IShowTable.h"
#include "server/billcore/IShowTitle.h"
#include "server/bills/IBillTable.h"
#include "tests/support/AccountSet.h"
#include "tests/support/Workstation.h"

namespace koval::test {
namespace {

// Copies are made from the template, which takes a template nobody is connected to: sessions
// this process pooled on it earlier are closed first.
struct TemplateLeftAlone {
  TemplateLeftAlone() { db::Pool::Instance().CloseDatabase(AccountSet::TemplateName()); }
};

class DeliveredBillTypes : public ::testing::Test {
 protected:
  TemplateLeftAlone alone_;
  AccountSet accountSet_;
  Workstation workstation_{Workstation::Login{.ztId = accountSet_.ztId()},
                           {"Billcore", "Gatehouse"}};
};

// The batch audit and the clearing of bills offer the detail tables of bills and orders as bill
// types, each named by its head one id lower: every one offered must be a bill that can be read.
TEST_F(DeliveredBillTypes, EveryBillTypeTheListsOfferCanBeAudited) {
  auto title = com::CreateInstance<IShowTitle>("Billcore.ShowTitle");
  ASSERT_TRUE(title);
  const std::optional<PackedGrid> offered = PackedGrid::FromVariant(title->FillComboxBill(5));
  ASSERT_FALSE(title.Failed());
  ASSERT_TRUE(offered);
  ASSERT_GT(offered->Rows(), 10);
  for (int r = 0; r < offered->Rows(); ++r) {
    const int32_t head = std::stoi(offered->CellString(r, 0)) - 1;
    auto bills = com::CreateInstance<IBillTable>("Billcore.BillTable");
    ASSERT_TRUE(bills);
    const Variant audited = bills->AuditState(head, 2, "2026-12-31");
    EXPECT_FALSE(bills.Failed()) << offered->CellString(r, 1) << " (" << head << ")";
    EXPECT_TRUE(PackedGrid::FromVariant(audited)) << offered->CellString(r, 1);
  }
}

// The bill window reads a body's formulas and totals from its column head: amount = quantity ×
// price, quantity and amount totalled, in the stock bills and the other priced bodies alike; an
// issue's cost (成本) totalled too.
TEST_F(DeliveredBillTypes, PricedBodiesComputeTheirAmountAndTotalQuantityAndAmount) {
  struct Case {
    int32_t bill;
    int32_t quantity;
    int32_t amount;
    const char* formula;
    int32_t cost = 0;
  } cases[] = {
      {14, 72, 2017, "[5]=[2]*[4]"},          // purchase receipt
      {16, 3018, 3020, "[4]=[2]*[3]", 9002},  // department issue
      {48, 208, 213, "[8]=[4]*[6]"},          // transfer, amount after second quantity and price
      {22, 141, 1593, "[13]=[5]*[10]"},       // sales order bill, not a stock bill
  };
  constexpr int kField = 0, kTotal = 13, kFormula = 15;
  for (const Case& c : cases) {
    auto table = com::CreateInstance<IShowTable>("Billcore.ShowTable");
    ASSERT_TRUE(table);
    const std::optional<PackedGrid> head = PackedGrid::FromVariant(table->GridHead(c.bill + 1, 1));
    ASSERT_TRUE(head) << c.bill;
    int formulas = 0;
    for (int r = 0; r < head->Rows(); ++r) {
      const int32_t field = std::stoi(head->CellString(r, kField));
      const bool totalled = field == c.quantity || field == c.amount || field == c.cost;
      EXPECT_EQ(head->CellString(r, kTotal), totalled ? "1" : "0") << c.bill << " " << field;
      if (head->CellString(r, kFormula).empty()) continue;
      ++formulas;
      EXPECT_EQ(field, c.amount) << c.bill;
      EXPECT_EQ(head->CellString(r, kFormula), c.formula) << c.bill;
    }
    EXPECT_EQ(formulas, 1) << c.bill;
  }
}

}  // namespace
}  // namespace koval::test
