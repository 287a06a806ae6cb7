// Bills made from orders, through the bill window and the source picker as an operator drives
// them, on the delivered purchase receipt with an order table defined on it.
#include <cstdlib>

#include "client/bill/SourcePickModel.h"
#include "platform/com/Object.h"
#include "server/bills/ICreateDD.h"
#include "tests/client/bill/BillModelFixture.h"

namespace koval::client {
namespace {

class BillTransferTest : public BillModelTest {
 protected:
  static constexpr int32_t kProductField = 88, kQuantityField = 72;

  BillTransferTest() {
    auto orders = com::CreateInstance<ICreateDD>("Billcore.CreateDD");
    EXPECT_TRUE(orders);
    EXPECT_EQ(
        orders->CreateDD("采购订单", "采购管理", 11, kReceipt, kProductField, kQuantityField, 1),
        Variant());
    order_ = orders->CheckDD(kReceipt).asInt();
    EXPECT_GT(order_, 0);
  }

  // An order entered and saved in the order window; its number.
  int32_t SaveOrder(const std::vector<std::vector<std::string>>& lines) {
    theApp.CurrentModuleKind = 11;
    auto m = Open(order_);
    Enter(*m, lines);
    m->EnableEditing();
    Pick(*m, 0, "东方公司");
    Pick(*m, 1, "一号库");
    EXPECT_TRUE(m->OnSave()) << ::testing::PrintToString(Texts());
    theApp.CurrentModuleKind = 4;
    theApp.EditState = 0;
    return text::LeadingInt(m->m_controls.number);
  }

  // What the order service says is open of an item of an order.
  double OpenOf(int32_t order, int32_t item) {
    auto orders = com::CreateInstance<ICreateDD>("Billcore.CreateDD");
    auto grid = PackedGrid::FromVariant(orders->DDCount(order_, order, 0, 1));
    EXPECT_TRUE(grid);
    for (int r = 0; grid && r < grid->Rows(); ++r)
      if (text::LeadingInt(grid->Cell(r, 2)) == item)
        return std::strtod(grid->CellString(r, 3).c_str(), nullptr);
    return -1;
  }
  int32_t StateOf(int32_t order) {
    return Count(
        "SELECT coalesce(l_DDTag, 0) FROM ta_" + std::to_string(order_) + " WHERE l_billid = $1",
        {order});
  }

  // The picker as the window shows it, the rows with these numbers marked, then 引入单据.
  void PickOrders(BillWindowModel& m, std::vector<int32_t> chosen) {
    m.hooks.pickSources = [this, chosen](const SourcePickRequest& request,
                                         SourcePickResult& result) {
      SourcePickModel picker(request);
      picker.OnInitDialog();
      listed_.clear();
      for (size_t r = 0; r < picker.rows.size(); ++r) {
        const int32_t number = text::LeadingInt(picker.rows[r].cells[1]);
        listed_.push_back(number);
        const bool wanted = std::find(chosen.begin(), chosen.end(), number) != chosen.end();
        if (wanted != picker.rows[r].marked) picker.OnClickSourceGrid(static_cast<int>(r) + 1, 1);
      }
      return picker.OnOK(1, result);
    };
  }

  int32_t order_ = 0;
  std::vector<int32_t> listed_;
};

TEST_F(BillTransferTest, AReceiptTakesTheOpenQuantityAndItsDeletionGivesItBack) {
  const int32_t order = SaveOrder({{"螺丝", "10", "2"}});
  ASSERT_GT(order, 0);
  EXPECT_DOUBLE_EQ(OpenOf(order, 9001), 10);

  auto m = Open();
  m->OnNew();
  PickOrders(*m, {order});
  m->OnImportOrder();
  EXPECT_EQ(listed_, std::vector<int32_t>{order});
  ASSERT_EQ(m->DataRowCount(), 1) << ::testing::PrintToString(Texts());
  EXPECT_EQ(Cell(*m, 1, kProduct), "螺丝");
  EXPECT_EQ(m->m_lookupIds.IdAt(kProduct, 1), 9001);
  EXPECT_DOUBLE_EQ(std::strtod(Cell(*m, 1, kQuantity).c_str(), nullptr), 10);
  EXPECT_EQ(Cell(*m, 1, kAmount), "20.00");
  EXPECT_EQ(m->m_slots[0].text, "东方公司");
  EXPECT_EQ(m->m_nDDBillID, order);
  EXPECT_EQ(m->m_marks.source,
            "注：本张单据由 " + BillWindowModel::BillNumberText(order) + " 号订单转入");
  EXPECT_EQ(LogLines("执行 " + m->m_controls.number + " 号采购入库单引入 " + std::to_string(order) +
                     " 号订单操作"),
            1);

  // Only 6 arrive: the receipt takes 6, the order keeps 4 open.
  Type(*m, 1, kQuantity, "6");
  messages_.Clear();
  ASSERT_TRUE(m->OnSave()) << ::testing::PrintToString(Texts());
  const int32_t receipt = text::LeadingInt(m->m_controls.number);
  EXPECT_DOUBLE_EQ(OpenOf(order, 9001), 4);
  EXPECT_EQ(StateOf(order), 1);

  // A second receipt is offered the order and takes what is left.
  auto next = Open();
  next->OnNew();
  PickOrders(*next, {order});
  next->OnImportOrder();
  EXPECT_EQ(listed_, std::vector<int32_t>{order});
  ASSERT_EQ(next->DataRowCount(), 1);
  EXPECT_DOUBLE_EQ(std::strtod(Cell(*next, 1, kQuantity).c_str(), nullptr), 4);
  theApp.EditState = 0;

  // The first receipt deleted as a whole: the order has all 10 open again.
  ASSERT_TRUE(m->LoadBill(receipt));
  messages_.Clear();
  messages_.SetAnswer(ui::MessageResult::Ok);
  m->OnDeleteBill();
  EXPECT_TRUE(Told("您真的要删除此单据吗?")) << ::testing::PrintToString(Texts());
  EXPECT_EQ(Count("SELECT count(*) FROM ta_14 WHERE l_billid = $1", {receipt}), 0);
  EXPECT_EQ(Count("SELECT count(*) FROM ta_15 WHERE l_billid = $1", {receipt}), 0);
  EXPECT_DOUBLE_EQ(OpenOf(order, 9001), 10);
  EXPECT_EQ(StateOf(order), 0);
  EXPECT_TRUE(m->m_controls.number.empty());
  EXPECT_EQ(m->DataRowCount(), 0);
}

}  // namespace
}  // namespace koval::client
