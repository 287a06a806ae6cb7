// The bill window's saving collaborator with two operators at work at once, each in a window of
// their own session: the recorder's window stores the bill and the record it sent, another
// operator's window on the same bill is refused and keeps its change pending in its own session,
// and rows without an item are found by the item column.
#include <regex>
#include "client/bill/BillSaving.h"
#include "tests/client/bill/BillModelFixture.h"
#include "tests/support/Workstation.h"

namespace koval::client {
namespace {

using BillSavingTest = BillModelTest;

TEST_F(BillSavingTest, ABillIsStoredOnlyFromTheWindowOfItsRecordersSession) {
  LocalBillSession recorder = As("王五"), other = As("李四");
  auto entered = Open(recorder), seen = Open(other);
  Enter(*entered, {{"螺丝", "3", "2.5"}, {"螺母", "10", "0.75"}});
  EXPECT_EQ(recorder.EditState(), 1);
  EXPECT_EQ(other.EditState(), 0);
  {
    // The recorder's session is a login of 王五's on a workstation of its own: the maker of a
    // saved bill is the operator logged in where it is saved.
    const test::LoginElsewhere login({.ztId = client_.accountSet().ztId(), .userName = "王五"});
    const test::ActingAs there(login.computerName());
    ASSERT_TRUE(entered->OnSave()) << ::testing::PrintToString(Texts());
  }
  EXPECT_EQ(recorder.EditState(), 0);
  EXPECT_EQ(entered->bill.record.BillID, 1);
  EXPECT_EQ(entered->bill.record.RecordMen, "王五");
  EXPECT_EQ(Count("SELECT count(*) FROM ta_14 WHERE l_RecordMen = '王五'"), 1);

  // The other operator's window shows the bill with a change pending in its session.
  ASSERT_TRUE(seen->LoadBill(1));
  other.editState = 3;
  messages_.Clear();
  EXPECT_FALSE(seen->OnSave());
  EXPECT_EQ(Texts(), std::vector<std::string>{"录入人与当前用户不相同!不能保存! "});
  EXPECT_EQ(other.EditState(), 3);
  EXPECT_EQ(recorder.EditState(), 0);

  // A row added and left without its item is the one a save names.
  EXPECT_EQ(entered->Saving().ItemColumn(), kProduct);
  EXPECT_EQ(entered->Saving().RowsWithoutItem(), std::vector<int>{});
  entered->OnAdd();
  EXPECT_EQ(entered->Saving().RowsWithoutItem(), std::vector<int>{entered->FirstDataRow() + 2});
}

// Two windows of the same clerk on one stored bill, as on two workstations: the later save is
// refused, naming who stored the bill since, and keeps what was typed; asked, the window shows
// the stored bill in its place, and a change made on that is stored beside the other.
TEST_F(BillSavingTest, TheLaterOfTwoWindowsOnOneBillIsRefusedAndKeepsItsTyping) {
  LocalBillSession here = As("王五"), there = As("王五");
  auto entered = Open(here);
  Enter(*entered, {{"螺丝", "3", "2.5"}, {"螺母", "10", "0.75"}});
  ASSERT_TRUE(entered->SaveBill()) << ::testing::PrintToString(Texts());
  auto first = Open(here), second = Open(there);
  ASSERT_TRUE(first->LoadBill(1));
  ASSERT_TRUE(second->LoadBill(1));
  const int row = first->FirstDataRow();
  Type(*first, row, kQuantity, "333");
  ASSERT_TRUE(first->SaveBill()) << ::testing::PrintToString(Texts());

  Type(*second, row + 1, kQuantity, "444");
  const std::string typed = Cell(*second, row + 1, kQuantity);
  const auto stored = [&](int quantity) {
    return Count("SELECT count(*) FROM ta_15 WHERE l_billid = 1 AND l_72 = $1", {quantity});
  };
  const std::string offer = "是否打开另一工作站保存的单据?(此处所做的修改将不保存)";
  messages_.SetAnswer(ui::MessageResult::No);
  messages_.Clear();
  EXPECT_FALSE(second->SaveBill());
  ASSERT_EQ(Texts().size(), 2u) << ::testing::PrintToString(Texts());
  EXPECT_TRUE(
      std::regex_match(Texts()[0], std::regex("此单据已被.+/王五于.+修改,请重新打开后再改!")))
      << Texts()[0];
  EXPECT_EQ(Texts()[1], offer);
  EXPECT_EQ(Cell(*second, row + 1, kQuantity), typed);
  EXPECT_EQ(stored(333), 1);
  EXPECT_EQ(stored(444), 0);

  messages_.SetAnswer(ui::MessageResult::Yes);
  messages_.Clear();
  EXPECT_FALSE(second->SaveBill());
  EXPECT_EQ(Texts().back(), offer);
  EXPECT_EQ(Cell(*second, row, kQuantity), Cell(*first, row, kQuantity));
  EXPECT_EQ(there.EditState(), 0);
  Type(*second, row + 1, kQuantity, "444");
  EXPECT_TRUE(second->SaveBill()) << ::testing::PrintToString(Texts());
  EXPECT_EQ(stored(333), 1);
  EXPECT_EQ(stored(444), 1);

  // The first window's next save no longer puts its own bill back over the other's change.
  Type(*first, row + 1, kPrice, "3");
  messages_.SetAnswer(ui::MessageResult::No);
  EXPECT_FALSE(first->SaveBill());
  EXPECT_EQ(stored(444), 1);
}

}  // namespace
}  // namespace koval::client
