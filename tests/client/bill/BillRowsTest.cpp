// The bill window's rows collaborator with two operators at work at once, each in a window of
// their own session: only the window of the bill's recorder adds, inserts or deletes its rows,
// and the change is pending in that session only.
#include "client/bill/BillRows.h"
#include "tests/client/bill/BillModelFixture.h"

namespace koval::client {
namespace {

TEST_F(BillModelTest, RowsChangeOnlyInTheWindowOfTheBillsRecorder) {
  LocalBillSession recorder = As("王五"), other = As("李四");
  auto entered = Open(recorder), seen = Open(other);
  Enter(*entered, {{"螺丝", "3", "2.5"}, {"螺母", "10", "0.75"}});
  ASSERT_TRUE(entered->OnSave()) << ::testing::PrintToString(Texts());
  ASSERT_TRUE(seen->LoadBill(1));

  messages_.Clear();
  seen->OnAdd();
  seen->SetGridCell(1, kQuantity);
  seen->OnInsertRow();
  seen->OnDelete();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"录入人与当前用户不相同!不能修改! ",
                                               "录入人与当前用户不相同!不能插入记录! ",
                                               "录入人与当前用户不相同!不能删除! "}));
  EXPECT_EQ(seen->DataRowCount(), 2);
  EXPECT_EQ(other.EditState(), 0);

  ASSERT_TRUE(entered->LoadBill(1));
  entered->SetGridCell(1, kQuantity);
  entered->OnInsertRow();
  ASSERT_EQ(entered->DataRowCount(), 3);
  EXPECT_EQ(Cell(*entered, 1, kProduct), "");
  EXPECT_EQ(Cell(*entered, 2, kProduct), "螺丝");
  EXPECT_EQ(entered->bill.lookupIds.IdAt(kProduct, 2), 9001);
  EXPECT_EQ(recorder.EditState(), 3);
  entered->SetGridCell(3, kQuantity);
  entered->OnDelete();
  EXPECT_EQ(entered->DataRowCount(), 2);
  EXPECT_EQ(Cell(*entered, 2, kProduct), "螺丝");
  EXPECT_EQ(other.EditState(), 0);
}

}  // namespace
}  // namespace koval::client
