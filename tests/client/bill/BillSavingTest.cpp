// The bill window's saving collaborator with two operators at work at once, each in a window of
// their own session: the recorder's window stores the bill and the record it sent, another
// operator's window on the same bill is refused and keeps its change pending in its own session,
// and rows without an item are found by the item column.
#include "client/bill/BillSaving.h"
#include "tests/client/bill/BillModelFixture.h"

namespace koval::client {
namespace {

using BillSavingTest = BillModelTest;

TEST_F(BillSavingTest, ABillIsStoredOnlyFromTheWindowOfItsRecordersSession) {
  LocalBillSession recorder = As("王五"), other = As("李四");
  auto entered = Open(recorder), seen = Open(other);
  Enter(*entered, {{"螺丝", "3", "2.5"}, {"螺母", "10", "0.75"}});
  EXPECT_EQ(recorder.EditState(), 1);
  EXPECT_EQ(other.EditState(), 0);
  ASSERT_TRUE(entered->Saving().Save()) << ::testing::PrintToString(Texts());
  EXPECT_EQ(recorder.EditState(), 0);
  EXPECT_EQ(entered->Saving().record.BillID, 1);
  EXPECT_EQ(entered->Saving().record.RecordMen, "王五");
  EXPECT_EQ(Count("SELECT count(*) FROM ta_14 WHERE l_RecordMen = '王五'"), 1);

  // The other operator's window shows the bill with a change pending in its session.
  ASSERT_TRUE(seen->LoadBill(1));
  other.editState = 3;
  messages_.Clear();
  EXPECT_FALSE(seen->Saving().Save());
  EXPECT_EQ(Texts(), std::vector<std::string>{"录入人与当前用户不相同!不能保存! "});
  EXPECT_EQ(other.EditState(), 3);
  EXPECT_EQ(recorder.EditState(), 0);

  // A row added and left without its item is the one a save names.
  EXPECT_EQ(entered->Saving().ItemColumn(), kProduct);
  EXPECT_EQ(entered->Saving().RowsWithoutItem(), std::vector<int>{});
  entered->OnAdd();
  EXPECT_EQ(entered->Saving().RowsWithoutItem(), std::vector<int>{entered->FirstDataRow() + 2});
}

}  // namespace
}  // namespace koval::client
