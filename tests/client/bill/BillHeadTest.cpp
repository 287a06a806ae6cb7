// The bill window's head collaborator on the delivered purchase receipt: a refresh of the head
// combos keeps the choice by its id and drops a choice whose item is gone, and the receipt's
// fields that may only be picked are locked when the head opens by table; a stored field is shown
// by its id, and each window keeps its own head.
#include "client/bill/BillHead.h"
#include "tests/client/bill/BillModelFixture.h"

namespace koval::client {
namespace {

TEST_F(BillModelTest, ARefreshKeepsTheHeadChoiceByItsIdAndDropsAChoiceThatIsGone) {
  auto m = Open();
  Enter(*m, {{"螺丝", "1", "1"}});
  m->EnableEditing();
  Pick(*m, 0, "南方公司");
  Pick(*m, 1, "二号库");
  const HeadSlotState& supplier = m->Head().Slots()[0];
  const HeadSlotState& store = m->Head().Slots()[1];

  client_.QueryAccountSet(
      "INSERT INTO ta_70 (l_id, l_3011, l_IsDetail) VALUES (700, '北方公司', 1)");
  client_.QueryAccountSet("DELETE FROM ta_72 WHERE l_id = 722");
  m->Head().RefreshCombos();
  ASSERT_EQ(supplier.items.size(), 3u);
  ASSERT_GE(supplier.selected, 0);
  EXPECT_EQ(supplier.items[supplier.selected].id, 702);
  EXPECT_EQ(supplier.text, "南方公司");
  EXPECT_EQ(store.items.size(), 1u);
  EXPECT_EQ(store.selected, -1);
  EXPECT_EQ(store.text, "");
}

TEST_F(BillModelTest, TheReceiptsPickOnlyFieldsAreLockedWhenItsHeadOpensByTable) {
  auto m = Open();
  m->OnNew();
  m->Head().EnableEditingByTable();
  EXPECT_TRUE(m->Head().Editable());
  EXPECT_TRUE(m->Head().Slots()[0].enabled);
  EXPECT_FALSE(m->Head().Slots()[1].enabled);
  EXPECT_EQ(m->Head().CommandTable(1), 0);
  EXPECT_EQ(m->Head().CommandTable(2), 1);
  m->Head().DisableEditing();
  EXPECT_FALSE(m->Head().Editable());
  EXPECT_FALSE(m->Head().Slots()[0].enabled);
}

TEST_F(BillModelTest, AStoredFieldIsChosenByItsIdAndATextTheListLacksIsShownUnchosen) {
  auto m = Open();
  m->OnNew();
  BillHead& head = m->Head();
  // A partner renamed since the bill was stored: its id still chooses it.
  head.Show(0, "南方公司(旧名)", 702);
  EXPECT_EQ(head.Slots()[0].text, "南方公司");
  EXPECT_EQ(head.Ids()[0], 702);
  EXPECT_EQ(head.Texts()[0], "南方公司");
  // A warehouse the list no longer holds keeps the stored text and id, chosen by nothing.
  head.Show(1, "拆掉的库", 799);
  EXPECT_EQ(head.Slots()[1].text, "拆掉的库");
  EXPECT_EQ(head.Slots()[1].selected, -1);
  EXPECT_EQ(head.Ids()[1], 799);
  EXPECT_EQ(head.Texts()[1], "");

  head.Clear();
  EXPECT_EQ(head.Slots()[0].text, "");
  EXPECT_EQ(head.Slots()[0].selected, -1);
  EXPECT_EQ(head.Ids(), std::vector<int32_t>(kHeadSlots, 0));
  EXPECT_EQ(head.Texts(), std::vector<std::string>(kHeadSlots));
}

TEST_F(BillModelTest, TwoWindowsKeepTheirOwnHead) {
  LocalBillSession first = As("王五"), second = As("李四");
  auto a = Open(first), b = Open(second);
  a->OnNew();
  b->OnNew();
  Pick(*a, 0, "南方公司");
  Pick(*b, 0, "东方公司");
  b->Head().DisableEditing();
  EXPECT_EQ(a->Head().Ids()[0], 702);
  EXPECT_EQ(a->Head().Slots()[0].text, "南方公司");
  EXPECT_EQ(b->Head().Slots()[0].text, "东方公司");
  EXPECT_NE(b->Head().Ids()[0], 702);
  EXPECT_TRUE(a->Head().Editable());
  EXPECT_FALSE(b->Head().Editable());
}

}  // namespace
}  // namespace koval::client
