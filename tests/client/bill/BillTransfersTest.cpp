// The bill window's transfers collaborator with two windows at once, each in a session of its
// own: each window's import fills its own bill from its own order, keeps what that order still
// has open, and changes and logs only its own session.
#include "client/bill/BillTransfers.h"
#include "tests/client/bill/BillSourceFixture.h"

namespace koval::client {
namespace {

class BillTransfersTest : public BillSourceImportTest {};

TEST_F(BillTransfersTest, EachWindowImportsItsOwnOrderInItsOwnSession) {
  const int32_t orderTable = DefineOrders();
  ASSERT_GT(orderTable, 0);
  const int32_t screws = SaveOrder(orderTable, "螺丝", "10");
  const int32_t washers = SaveOrder(orderTable, "垫片", "3");
  LocalBillSession first = LocalBillSession::FromApp(), second = LocalBillSession::FromApp();
  auto one = Open(first), two = Open(second);
  one->OnNew();
  two->OnNew();
  first.log.clear();
  second.log.clear();
  messages_.Clear();

  PickBills(*one, {screws});
  one->Transfers().ImportSourceBills();
  EXPECT_EQ(Texts(), std::vector<std::string>{});
  EXPECT_EQ(second.log, std::vector<std::string>{});
  PickBills(*two, {washers});
  two->Transfers().ImportSourceBills();

  const struct {
    BillWindowModel& window;
    LocalBillSession& session;
    int32_t order;
    const char* product;
    int32_t item;
  } windows[] = {{*one, first, screws, "螺丝", 9001}, {*two, second, washers, "垫片", 9003}};
  for (const auto& w : windows) {
    ASSERT_EQ(w.window.DataRowCount(), 1) << w.product;
    EXPECT_EQ(Cell(w.window, 1, kProduct), w.product);
    EXPECT_EQ(w.window.Transfers().links.bill, w.order);
    ASSERT_EQ(w.window.Transfers().remaining.size(), 1u) << w.product;
    EXPECT_EQ(w.window.Transfers().remaining[0].item, w.item);
    EXPECT_EQ(w.session.EditState(), 1);
    EXPECT_EQ(w.session.log,
              std::vector<std::string>{ImportLog(w.window, std::to_string(w.order))});
  }
}

}  // namespace
}  // namespace koval::client
