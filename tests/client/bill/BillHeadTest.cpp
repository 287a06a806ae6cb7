// The bill window's head collaborator on the delivered purchase receipt: a refresh of the head
// combos keeps the choice by its id and drops a choice whose item is gone, and the receipt's
// fields that may only be picked are locked when the head opens by table.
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
  const HeadSlotState& supplier = m->m_slots[0];
  const HeadSlotState& store = m->m_slots[1];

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
  EXPECT_EQ(m->m_bHeadEditable, 1);
  EXPECT_TRUE(m->m_slots[0].enabled);
  EXPECT_FALSE(m->m_slots[1].enabled);
  EXPECT_EQ(m->Head().CommandTable(1), 0);
  EXPECT_EQ(m->Head().CommandTable(2), 1);
  m->Head().DisableEditing();
  EXPECT_EQ(m->m_bHeadEditable, 0);
  EXPECT_FALSE(m->m_slots[0].enabled);
}

}  // namespace
}  // namespace koval::client
