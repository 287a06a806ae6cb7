// The bill window's whole-bill collaborator with two windows on one stored bill, each in its own
// session: a confirmation made in one window stops a delete in the other, which reads the stored
// state first; withdrawn, the other window is told the bill changed, and read again may delete
// it. An order stopped in one window is likewise refused deletion in the other, and a new bill
// forgets the stop.
#include <regex>

#include "client/bill/BillOrderLinks.h"
#include "tests/client/bill/BillSourceFixture.h"

namespace koval::client {
namespace {

// The texts shown: first the refusal of a change made on a bill changed elsewhere since, then
// `after`.
void ExpectToldChanged(const std::vector<std::string>& told,
                       const std::vector<std::string>& after) {
  ASSERT_EQ(told.size(), after.size() + 1) << ::testing::PrintToString(told);
  EXPECT_TRUE(std::regex_match(told[0], std::regex("此单据已被.+修改,请重新打开后再改!")))
      << told[0];
  EXPECT_EQ(std::vector<std::string>(told.begin() + 1, told.end()), after);
}

TEST_F(BillModelTest, AConfirmationInOneWindowStopsADeleteInAnother) {
  LocalBillSession first = As("王五"), second = As("王五");
  auto confirming = Open(first), deleting = Open(second);
  Enter(*confirming, {{"螺丝", "3", "2.5"}});
  ASSERT_TRUE(confirming->OnSave()) << ::testing::PrintToString(Texts());
  ASSERT_TRUE(confirming->LoadBill(1));
  ASSERT_TRUE(deleting->LoadBill(1));

  messages_.Clear();
  confirming->OrderLinks().Confirm();
  EXPECT_EQ(Read(), std::vector<std::string>{"信息: 确认成功!"});
  EXPECT_TRUE(confirming->bill.marks.allocated);
  EXPECT_FALSE(deleting->bill.marks.allocated);

  messages_.Clear();
  deleting->OnDeleteBill();
  EXPECT_EQ(Texts(), std::vector<std::string>{"此单据已分配,不能删除!"});
  EXPECT_TRUE(deleting->bill.marks.allocated);
  EXPECT_EQ(Count("SELECT count(*) FROM ta_14"), 1);

  messages_.Clear();
  const int32_t read = deleting->bill.changeStamp;
  confirming->OrderLinks().Confirm();
  EXPECT_EQ(Read(), std::vector<std::string>{"信息: 撤销确认成功!"});
  // Both were changes of the bill, each made on the version the one before left: the other window,
  // which read it before them, is told so before its question and deletes nothing; offered the
  // stored bill, it takes it.
  messages_.Clear();
  deleting->OnDeleteBill();
  ExpectToldChanged(Texts(), {"是否打开另一工作站保存的单据?(此处所做的修改将不保存)"});
  EXPECT_EQ(Count("SELECT count(*) FROM ta_14"), 1);
  EXPECT_EQ(confirming->bill.changeStamp, read + 2);
  EXPECT_EQ(deleting->bill.changeStamp, read + 2);
  messages_.SetAnswer(ui::MessageResult::Ok);
  messages_.Clear();
  deleting->OnDeleteBill();
  EXPECT_EQ(Texts(), std::vector<std::string>{"您真的要删除此单据吗?"});
  EXPECT_EQ(Count("SELECT count(*) FROM ta_14"), 0);
  EXPECT_EQ(second.log, std::vector<std::string>{"执行删除 0001 号采购入库单操作"});
}

// Orders defined on the receipt, and the source picker.
class BillOrderLinksTest : public BillSourceImportTest {};

TEST_F(BillOrderLinksTest, AnOrderStoppedInOneWindowIsRefusedDeletionInAnother) {
  const int32_t orderTable = DefineOrders();
  ASSERT_GT(orderTable, 0);
  const int32_t order = SaveOrder(orderTable, "螺丝", "10");
  // A receipt takes part of the order: only an order in use is stopped.
  auto receipt = Open();
  receipt->OnNew();
  PickBills(*receipt, {order});
  receipt->Transfers().ImportSourceBills();
  Type(*receipt, receipt->FirstDataRow(), kQuantity, "6");
  ASSERT_TRUE(receipt->OnSave()) << ::testing::PrintToString(Texts());
  // The order window's sessions.
  theApp.CurrentModuleKind = 11;
  LocalBillSession first = As("王五"), second = As("王五");
  auto stopping = Open(first, orderTable), deleting = Open(second, orderTable);
  ASSERT_TRUE(stopping->LoadBill(order));
  ASSERT_TRUE(deleting->LoadBill(order));

  messages_.Clear();
  stopping->OrderLinks().StopOrder();
  EXPECT_EQ(Read(), std::vector<std::string>{"信息: 停用成功!"});
  EXPECT_EQ(stopping->bill.orderState, 3);
  EXPECT_EQ(deleting->bill.orderState, 1);
  messages_.Clear();
  stopping->OnAdd();
  EXPECT_EQ(Texts(), std::vector<std::string>{"此单据已经停用，不能增加记录!"});

  messages_.Clear();
  deleting->OnDeleteBill();
  EXPECT_EQ(Texts(), std::vector<std::string>{"此单据已经停用，不能删除!"});
  EXPECT_EQ(deleting->bill.orderState, 3);
  EXPECT_EQ(Count("SELECT count(*) FROM ta_" + std::to_string(orderTable)), 1);

  // The stop was a change of the order: the other window, which read it before, is told so when
  // its 停用 would take the order back into use, and changes nothing; the stopping window's own
  // next change goes on from the version its stop left.
  const std::string state = "SELECT l_DDTag FROM ta_" + std::to_string(orderTable) +
                            " WHERE l_billid = " + std::to_string(order);
  messages_.Clear();
  deleting->OrderLinks().StopOrder();
  ExpectToldChanged(Texts(), {});
  EXPECT_EQ(Count(state), 3);
  EXPECT_EQ(stopping->bill.changeStamp, deleting->bill.changeStamp + 1);
  messages_.Clear();
  stopping->OrderLinks().StopOrder();
  EXPECT_EQ(Texts(), std::vector<std::string>{});
  EXPECT_EQ(Count(state), 1);
  stopping->OrderLinks().StopOrder();
  EXPECT_EQ(Texts(), std::vector<std::string>{"停用成功!"});
  EXPECT_EQ(Count(state), 3);

  // A new bill in the stopping window is not stopped; the other window still shows the stop.
  messages_.Clear();
  stopping->OnNew();
  EXPECT_EQ(stopping->bill.orderState, 0);
  EXPECT_FALSE(stopping->bill.marks.stopped);
  const int rows = stopping->DataRowCount();
  stopping->OnAdd();
  EXPECT_EQ(Texts(), std::vector<std::string>{});
  EXPECT_EQ(stopping->DataRowCount(), rows + 1);
  EXPECT_EQ(deleting->bill.orderState, 3);
}

}  // namespace
}  // namespace koval::client
