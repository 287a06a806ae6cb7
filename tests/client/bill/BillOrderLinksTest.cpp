// The bill window's whole-bill collaborator with two windows on one stored receipt, each in its
// own session: a confirmation made in one window stops a delete in the other, which reads the
// stored state first; withdrawn, the other window may delete the bill.
#include "client/bill/BillOrderLinks.h"
#include "tests/client/bill/BillModelFixture.h"

namespace koval::client {
namespace {

TEST_F(BillModelTest, AConfirmationInOneWindowStopsADeleteInAnother) {
  LocalBillSession first = As("王五"), second = As("王五");
  auto confirming = Open(first), deleting = Open(second);
  Enter(*confirming, {{"螺丝", "3", "2.5"}});
  ASSERT_TRUE(confirming->OnSave()) << ::testing::PrintToString(Texts());
  ASSERT_TRUE(confirming->LoadBill(1));
  ASSERT_TRUE(deleting->LoadBill(1));

  messages_.Clear();
  confirming->OrderLinks().Confirm();
  EXPECT_EQ(Texts(), std::vector<std::string>{"确认成功!"});
  EXPECT_TRUE(confirming->m_marks.allocated);
  EXPECT_FALSE(deleting->m_marks.allocated);

  messages_.Clear();
  deleting->OrderLinks().DeleteBill();
  EXPECT_EQ(Texts(), std::vector<std::string>{"此单据已分配,不能删除!"});
  EXPECT_TRUE(deleting->m_marks.allocated);
  EXPECT_EQ(Count("SELECT count(*) FROM ta_14"), 1);

  messages_.Clear();
  confirming->OrderLinks().Confirm();
  EXPECT_EQ(Texts(), std::vector<std::string>{"撤销确认成功!"});
  messages_.SetAnswer(ui::MessageResult::Ok);
  messages_.Clear();
  deleting->OrderLinks().DeleteBill();
  EXPECT_EQ(Texts(), std::vector<std::string>{"您真的要删除此单据吗?"});
  EXPECT_EQ(Count("SELECT count(*) FROM ta_14"), 0);
  EXPECT_EQ(second.log, std::vector<std::string>{"执行删除 0001 号采购入库单操作"});
}

}  // namespace
}  // namespace koval::client
