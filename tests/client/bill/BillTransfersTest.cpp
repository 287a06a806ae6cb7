// The bill window's transfers collaborator with two windows at once, each in a session of its
// own: each window's import fills its own bill from its own order, keeps what that order still
// has open, and changes and logs only its own session; the source links a bill was saved with
// come back with it in another window, which forgets them for a new bill; a template applied over
// rows taken from orders drops their links.
#include "client/bill/BillTransfers.h"
#include "tests/client/bill/BillSourceFixture.h"

namespace koval::client {
namespace {

class BillTransfersTest : public BillSourceImportTest {
 protected:
  // Two orders of the receipt's order table, and two sessions held apart made after them.
  void SetUp() override {
    const int32_t orderTable = DefineOrders();
    ASSERT_GT(orderTable, 0);
    screws = SaveOrder(orderTable, "螺丝", "10");
    washers = SaveOrder(orderTable, "垫片", "3");
    first = LocalBillSession::FromApp();
    second = LocalBillSession::FromApp();
  }

  int32_t screws = 0, washers = 0;
  LocalBillSession first, second;
};

TEST_F(BillTransfersTest, EachWindowImportsItsOwnOrderInItsOwnSession) {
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
    EXPECT_EQ(w.window.bill.links.bill, w.order);
    ASSERT_EQ(w.window.Transfers().remaining.size(), 1u) << w.product;
    EXPECT_EQ(w.window.Transfers().remaining[0].item, w.item);
    EXPECT_EQ(w.session.EditState(), 1);
    EXPECT_EQ(w.session.log,
              std::vector<std::string>{ImportLog(w.window, std::to_string(w.order))});
  }
}

TEST_F(BillTransfersTest, TheLinksOfABillTakenFromSeveralOrdersComeBackAndANewBillHasNone) {
  const std::string list = std::to_string(screws) + "," + std::to_string(washers) + ",";
  auto saving = Open(first), loading = Open(second);
  saving->OnNew();
  PickBills(*saving, {screws, washers});
  saving->Transfers().ImportSourceBills();
  ASSERT_EQ(saving->DataRowCount(), 2) << ::testing::PrintToString(Texts());
  Pick(*saving, 1, "一号库");
  ASSERT_TRUE(saving->OnSave()) << ::testing::PrintToString(Texts());
  const int32_t bill = saving->bill.NumberShown();
  EXPECT_EQ(saving->bill.links.savedBills, list);

  ASSERT_TRUE(loading->LoadBill(bill));
  const BillSourceLinks& loaded = loading->bill.links;
  EXPECT_EQ(loaded.bill, screws);
  EXPECT_EQ(loaded.bills, list);
  EXPECT_EQ(loaded.several, 1);
  EXPECT_EQ(loaded.byLines, 0);
  EXPECT_EQ(loaded.savedBills, list);
  EXPECT_FALSE(loading->bill.marks.source.empty());
  // Rows taken whole from several bills at once are theirs: none is added by hand.
  messages_.Clear();
  loading->OnAdd();
  EXPECT_EQ(Texts(), std::vector<std::string>{"一次引入多张单据不能增加!"});

  loading->OnNew();
  EXPECT_EQ(loaded.bill, 0);
  EXPECT_EQ(loaded.bills, "");
  EXPECT_EQ(loaded.several, 0);
  EXPECT_EQ(loaded.savedBills, "");
  EXPECT_EQ(loaded.date, "");
  EXPECT_EQ(loading->bill.marks.source, "");
  // The other window keeps the links of its bill.
  EXPECT_EQ(saving->bill.links.bills, list);
  EXPECT_EQ(saving->bill.links.bill, screws);

  // A new bill entered by hand is saved tied to no order.
  messages_.Clear();
  const int row = loading->FirstDataRow();
  Choose(*loading, row, kProduct, "螺丝");
  Type(*loading, row, kQuantity, "1");
  loading->OnAdd();
  Choose(*loading, row + 1, kProduct, "垫片");
  Type(*loading, row + 1, kQuantity, "1");
  EXPECT_EQ(Texts(), std::vector<std::string>{});
  ChooseWarehouses(*loading);
  ASSERT_TRUE(loading->OnSave()) << ::testing::PrintToString(Texts());
  const int32_t entered = loading->bill.NumberShown();
  ASSERT_NE(entered, bill);
  ASSERT_TRUE(saving->LoadBill(entered));
  EXPECT_EQ(saving->DataRowCount(), 2);
  EXPECT_EQ(saving->bill.links.bill, 0);
  EXPECT_EQ(saving->bill.links.bills, "");
  EXPECT_EQ(saving->bill.links.several, 0);
  EXPECT_EQ(saving->bill.marks.source, "");
}

TEST_F(BillTransfersTest, ATemplateAppliedOverRowsTakenFromSeveralOrdersDropsTheirLinks) {
  auto keeping = Open(first), m = Open(second);
  Enter(*keeping, {{"螺母", "2", "5"}});
  keeping->OnSaveTemplate();
  const int32_t templateId = Count("SELECT coalesce(max(l_ID), 0) FROM Ta_SaveBillMoBan");
  ASSERT_GT(templateId, 0) << ::testing::PrintToString(Texts());

  m->OnNew();
  PickBills(*m, {screws, washers});
  m->Transfers().ImportSourceBills();
  ASSERT_EQ(m->bill.links.several, 1);
  messages_.Clear();
  m->OnAdd();
  EXPECT_EQ(Texts(), std::vector<std::string>{"一次引入多张单据不能增加!"});
  // The template list answers with the saved template.
  m->hooks.chooseTemplate = [templateId](int32_t, int32_t& id, int32_t& column) {
    id = templateId;
    column = kQuantity;
    return true;
  };
  messages_.Clear();
  m->OnSelectTemplate();
  EXPECT_EQ(Texts(), std::vector<std::string>{});
  ASSERT_EQ(m->DataRowCount(), 1);
  EXPECT_EQ(Cell(*m, m->FirstDataRow(), kProduct), "螺母");
  const BillSourceLinks& links = m->bill.links;
  EXPECT_EQ(links.bill, 0);
  EXPECT_EQ(links.bills, "");
  EXPECT_EQ(links.several, 0);

  // Rows may be added again, and the bill is saved tied to no order.
  m->OnAdd();
  EXPECT_EQ(Texts(), std::vector<std::string>{});
  EXPECT_EQ(m->DataRowCount(), 2);
  Choose(*m, m->FirstDataRow() + 1, kProduct, "螺丝");
  Type(*m, m->FirstDataRow() + 1, kQuantity, "1");
  Pick(*m, 1, "一号库");
  ASSERT_TRUE(m->OnSave()) << ::testing::PrintToString(Texts());
  ASSERT_TRUE(keeping->LoadBill(m->bill.NumberShown()));
  EXPECT_EQ(keeping->DataRowCount(), 2);
  EXPECT_EQ(keeping->bill.links.bill, 0);
  EXPECT_EQ(keeping->bill.links.bills, "");
}

}  // namespace
}  // namespace koval::client
