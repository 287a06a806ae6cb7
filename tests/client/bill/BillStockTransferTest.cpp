// The transfer bill (调拨单) in the client's main window, as a shop moves goods from one warehouse
// to another: the products picked with its 产品 button, its two warehouses chosen in its head,
// the bill saved; the stock of both warehouses and the stock check then agree about what moved.
#include "server/bills/IBillTable.h"
#include "tests/client/bill/BillDesk.h"
#include "tests/support/BillByFields.h"
#include "tests/support/client/Screens.h"

namespace koval::client {
namespace {

using Lines = std::vector<std::string>;

constexpr int32_t kTransferBill = 48;
constexpr int32_t kFirstStore = 721;   // 一号库
constexpr int32_t kSecondStore = 722;  // 二号库
constexpr int32_t kScrew = 9001;
// The transfer's grid: 产品, 规格, 型号, 数量, 辅数量, 单价, 辅单价, 金额, 备注.
constexpr int kTransferProduct = 2, kTransferQuantity = 5, kTransferPrice = 7, kTransferAmount = 9;

class BillStockTransferTest : public BillViewTest {
 protected:
  BillStockTransferTest() {
    // Ten screws bought into 一号库 today.
    EXPECT_GT(test::SaveBillByFields(client_.accountSet().name(), kReceipt, Today(),
                                     {{2, S(kFirstStore)}},
                                     {{{88, S(kScrew)}, {72, "10"}, {3017, "2"}, {2017, "20"}}}),
              0);
    // A storekeeper who may work transfers.
    std::string rights = "," + S(kTransferBill) + ",";
    for (db::Recordset rs = client_.QueryAccountSet(
             "SELECT l_SmallPurivewID FROM TA_SmallPurview WHERE l_PurivewID = $1",
             {kTransferBill});
         !rs.IsEOF(); rs.MoveNext())
      rights += S(rs.Fields(0).AsInt()) + ",";
    LogIn(client_.AddOperator("钱七", "", rights));
  }
  static std::string S(int64_t value) { return std::to_string(value); }
  static std::string Today() { return QDate::currentDate().toString(Qt::ISODate).toStdString(); }

  // The stock of the screws in a warehouse, over every bill.
  std::string Stock(int32_t store) const {
    return client_
        .QueryAccountSet("SELECT p_stock_balance($1, $2, null, false, null, null)::text",
                         {kScrew, store})
        .Fields(0)
        .AsText();
  }
  Variant Check(int32_t store, const std::string& count) const {
    auto bills = com::CreateInstance<IBillTable>("Billcore.BillTable");
    EXPECT_TRUE(bills);
    return bills->CheckCK(Today(), S(kScrew) + "," + S(store) + "," + count + ",0;", 0, kReceipt);
  }
};

TEST_F(BillStockTransferTest, ATransferMovesThePickedProductFromOneWarehouseToTheOther) {
  ASSERT_TRUE(OpenWindow(QStringLiteral("调拨单")));
  Tool("新建");
  test::ChooseInCombo(Head("调入仓库:"), "二号库");
  test::ChooseInCombo(Head("调出仓库:"), "一号库");
  ClickCell(1, kTransferProduct);
  // The 产品 button offers the shop's products.
  PickWhenAsked(QStringLiteral("螺丝"));
  test::Click(dlg_->m_btnProducts);
  EXPECT_EQ(Shown(1, kTransferProduct), "螺丝");
  ClickCell(1, kTransferQuantity);
  test::Type("4");
  ClickCell(1, kTransferPrice);
  test::Type("2");
  test::Press(Qt::Key_Return);
  EXPECT_EQ(Shown(1, kTransferAmount), "8.00");
  test::GrabScreen(*dlg_, "bill48_entered");

  boxes_->Answer(QMessageBox::Yes);
  Tool("保存");
  EXPECT_EQ(boxes_->Texts(), (Lines{"真的保存这张单据吗?", "保存成功!"}));
  EXPECT_EQ(client_
                .QueryAccountSet("SELECT ll_129 || '|' || ll_130 || '|' || l_202 || '|' || l_208"
                                 " FROM ta_48 h JOIN ta_49 r ON r.l_billid = h.l_billid")
                .Fields(0)
                .AsText(),
            "722|721|9001|4");
  // Six screws are left in 一号库 and four are in 二号库; the stock check weighs each warehouse
  // by what it holds now.
  EXPECT_EQ(Stock(kFirstStore), "6");
  EXPECT_EQ(Stock(kSecondStore), "4");
  EXPECT_EQ(Check(kFirstStore, "7"), Variant::Text("  第1行的产品数量大于现有库存数量,\n"));
  EXPECT_EQ(Check(kFirstStore, "6"), Variant::Text(""));
  EXPECT_EQ(Check(kSecondStore, "5"), Variant::Text("  第1行的产品数量大于现有库存数量,\n"));
  EXPECT_EQ(Check(kSecondStore, "4"), Variant::Text(""));
  test::GrabScreen(*dlg_, "bill48");
}

}  // namespace
}  // namespace koval::client
