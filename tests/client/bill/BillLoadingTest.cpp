// The bill window's loading collaborator in the session of its window: a new bill is recorded
// as the session's operator on the session's day, and a stored bill opens for editing only in
// the window of its recorder's session.
#include "client/bill/BillLoading.h"
#include "tests/client/bill/BillModelFixture.h"

namespace koval::client {
namespace {

TEST_F(BillModelTest, ANewBillIsTheSessionsAndOnlyItsRecordersWindowOpensItForEditing) {
  LocalBillSession recorder = As("王五"), other = As("李四");
  other.loginDate = "2025-06-02";
  auto entered = Open(recorder), seen = Open(other);

  seen->OnNew();
  EXPECT_EQ(seen->bill.controls.recorder, "李四");
  EXPECT_EQ(seen->bill.date, QDate(2025, 6, 2));
  EXPECT_EQ(other.EditState(), 1);
  EXPECT_EQ(recorder.EditState(), 0);
  other.editState = 0;

  Enter(*entered, {{"螺丝", "3", "2.5"}});
  ASSERT_TRUE(entered->OnSave()) << ::testing::PrintToString(Texts());
  ASSERT_TRUE(entered->Loading().Load(1));
  ASSERT_TRUE(seen->Loading().Load(1));
  for (const BillWindowModel* window : {entered.get(), seen.get()}) {
    EXPECT_EQ(window->bill.controls.number, "0001");
    EXPECT_EQ(window->bill.controls.recorder, "王五");
    EXPECT_EQ(Cell(*window, 1, kProduct), "螺丝");
  }
  EXPECT_TRUE(entered->Head().Editable());
  EXPECT_FALSE(seen->Head().Editable());
}

}  // namespace
}  // namespace koval::client
