// The bill window's paging collaborator: stepping over numbers without rows in either direction,
// finding a bill by its number, and two windows paging at once, each in its own session.
#include "client/bill/BillNavigation.h"
#include "tests/client/bill/BillModelFixture.h"

namespace koval::client {
namespace {

TEST_F(BillModelTest, PagingStepsOverNumbersWithoutRowsInEitherDirection) {
  auto m = Open();
  for (const char* quantity : {"1", "2", "3", "4"}) {
    Enter(*m, {{"螺丝", quantity, "1"}});
    ASSERT_TRUE(m->OnSave());
  }
  // Bills 2 and 3 lose their rows elsewhere: they are stepped over.
  client_.QueryAccountSet("DELETE FROM ta_15 WHERE l_billid IN (2, 3)");
  m->OnFirst();
  EXPECT_EQ(m->bill.controls.number, "0001");
  EXPECT_FALSE(m->bill.controls.firstEnabled);
  m->OnNext();
  EXPECT_EQ(m->bill.controls.number, "0004");
  EXPECT_EQ(Cell(*m, 1, kQuantity), "4.00");
  EXPECT_FALSE(m->bill.controls.nextEnabled);
  EXPECT_FALSE(m->bill.controls.lastEnabled);
  m->OnPrevious();
  EXPECT_EQ(m->bill.controls.number, "0001");
  EXPECT_EQ(Cell(*m, 1, kQuantity), "1.00");
  EXPECT_FALSE(m->bill.controls.previousEnabled);
  m->OnLast();
  EXPECT_EQ(m->bill.controls.number, "0004");
  messages_.Clear();
  m->bill.controls.search = "9";
  m->OnSearch();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"无此单据!"}));
  EXPECT_EQ(m->bill.controls.number, "0004");
  m->bill.controls.search = "1";
  m->OnSearch();
  EXPECT_EQ(m->bill.controls.number, "0001");
  // Not while a bill is being entered.
  m->OnNew();
  messages_.Clear();
  m->OnSearch();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"您正在增加单据,不能查询!"}));
}

// A window whose session is entering a bill may not search; another window, in a session of its
// own, pages and searches meanwhile.
TEST_F(BillModelTest, AWindowEnteringABillDoesNotStopAnotherFromPaging) {
  LocalBillSession entering = As("王五"), reading = As("王五");
  auto busy = Open(entering), pager = Open(reading);
  for (const char* quantity : {"1", "2", "3"}) {
    Enter(*pager, {{"螺丝", quantity, "1"}});
    ASSERT_TRUE(pager->OnSave()) << ::testing::PrintToString(Texts());
  }
  busy->OnNew();
  ASSERT_EQ(entering.EditState(), 1);
  ASSERT_EQ(reading.EditState(), 0);

  messages_.Clear();
  busy->bill.controls.search = "2";
  busy->Navigation().Search();
  EXPECT_EQ(Texts(), std::vector<std::string>{"您正在增加单据,不能查询!"});

  pager->bill.controls.search = "2";
  pager->Navigation().Search();
  EXPECT_EQ(Texts(), std::vector<std::string>{"您正在增加单据,不能查询!"});
  EXPECT_EQ(pager->bill.controls.number, "0002");
  EXPECT_EQ(Cell(*pager, 1, kQuantity), "2.00");
  EXPECT_EQ(pager->Navigation().HasMoreAfterNext(), 0);
  pager->Navigation().Next();
  EXPECT_EQ(pager->bill.controls.number, "0003");
  EXPECT_FALSE(pager->bill.controls.nextEnabled);
  pager->Navigation().First();
  EXPECT_EQ(pager->bill.controls.number, "0001");
  EXPECT_EQ(entering.EditState(), 1);
}

}  // namespace
}  // namespace koval::client
