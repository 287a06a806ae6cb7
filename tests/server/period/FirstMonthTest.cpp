// A shop's first month on the delivered account set, through the middle tier only, as a new user
// would work it: warehouses and items entered, goods bought and sold, stock looked up and checked,
// materials taken in and issued, an order defined, entered and fulfilled, the month settled,
// settled again and reversed.
#include "common/PackedGrid.h"
#include "server/billcore/IAlterData.h"
#include "server/bills/ICreateDD.h"
#include "server/trees/ITree.h"
#include "server/trees/ITreeQuery.h"
#include "tests/server/bills/LoginUpgrade.h"
#include "tests/server/period/MonthSettleFixture.h"

namespace koval::test {
namespace {

// The delivered bill types worked here, with the fields their rows and heads are filled in.
constexpr int32_t kReceipt = 14;       // head 2 warehouse; rows 88 product, 72 quantity, 3017, 2017
constexpr int32_t kSale = 26;          // head 904 warehouse; rows 163, 174, 3023, 3024
constexpr int32_t kArrival = 20;       // head 903 warehouse; rows 118, 129, 3021, 3022
constexpr int32_t kDelivery = 54;      // rows 230, 236, 3079 price, 247, 1074 warehouse
constexpr int32_t kOtherReceipt = 44;  // head 114; rows 179, 182, 183 price, 185 second, 187
constexpr int32_t kIssue = 42;         // head 107; rows 166, 172, 173, 175 second, 177
constexpr int32_t kOrderedBill = 22;  // 订货单: rows 132 item, 141 quantity, 1588 and 1592 不改变
// The product categories of the delivered product tree: finished goods, raw materials.
constexpr int32_t kFinishedGoods = 10000;
constexpr int32_t kRawMaterials = 20000;
constexpr int32_t kProducts = 9;

class FirstMonth : public MonthSettleFixture {
 protected:
  com::Ref<ITree> Tree() { return com::CreateInstance<ITree>("Billcore.Tree"); }
  com::Ref<ICreateDD> Orders() { return com::CreateInstance<ICreateDD>("Billcore.CreateDD"); }

  // A row of a list table entered in the code-table window: a new row, then its name.
  int32_t NewListRow(int32_t table, int32_t nameField, const std::string& name) {
    auto rows = com::CreateInstance<IAlterData>("Billcore.AlterData");
    const int32_t id = rows->NewRow(table, 1).asInt();
    EXPECT_EQ(rows->Alter(table, "", nameField, id, name, 1), Variant::Int(1));
    return id;
  }
  // An item entered under a category of the product tree.
  int32_t NewItem(int32_t category, const std::string& name) {
    const int32_t id = Tree()->FillTreeDetail(kProducts, category, 2).asInt();
    EXPECT_EQ(com::CreateInstance<IAlterData>("Billcore.AlterData")
                  ->Alter(kProducts, "", 20, id, name, 1),
              Variant::Int(1));
    return id;
  }
  // The stock the picker shows for an item at the end of March.
  Lines Stock(int32_t item) { return GridLines(Tree()->CPTreeDlgKC("2006-03-31", S(item), 9)); }
  Variant Check(int32_t bill, int32_t item, int32_t warehouse, const std::string& count,
                const std::string& quantity) {
    com::Ref<IBillTable> bills = Bills();
    Variant answer = bills->CheckCK(
        "2006-03-31", S(item) + "," + S(warehouse) + "," + count + "," + quantity + ";", 0, bill);
    EXPECT_FALSE(bills.Failed());
    return answer;
  }
  // The row of a tree query's answer that shows the item, each cell followed by "|".
  static std::string QueryRow(const Variant& answer, int32_t item) {
    if (!answer.isString()) return "not a text";
    const std::string prefix = S(item) + "\t";
    std::string_view rest = answer.str();
    for (size_t end; (end = rest.find("\t;")) != std::string_view::npos;
         rest = rest.substr(end + 2)) {
      std::string_view row = rest.substr(0, end);
      if (row.substr(0, prefix.size()) != prefix) continue;
      std::string line(row);
      for (char& c : line)
        if (c == '\t') c = '|';
      return line;
    }
    return "no row";
  }
  // What month-end costing left: the balances and the cost of each issuing row.
  Lines Costs() {
    Lines costs = Balances();
    for (int32_t rows : {kSale + 1, kIssue + 1})
      for (const std::string& cost : Column(rows, "coalesce(l_cb::text, 'null')"))
        costs.push_back("ta_" + S(rows) + " cost " + cost);
    return costs;
  }
};

TEST_F(FirstMonth, BuySellKeepStockOrderAndCloseTheMonth) {
  const int32_t store = NewListRow(72, 3013, "成品库");
  const int32_t goods = NewItem(kFinishedGoods, "台灯");
  const int32_t steel = NewItem(kRawMaterials, "钢板");

  // Two purchase receipts of 10: 20 in stock.
  SaveBill(kReceipt, "2006-03-02", {{2, S(store)}},
           {{{88, S(goods)}, {72, "10"}, {3017, "3.5"}, {2017, "35"}}});
  SaveBill(kReceipt, "2006-03-03", {{2, S(store)}},
           {{{88, S(goods)}, {72, "10"}, {3017, "4.5"}, {2017, "45"}}});
  EXPECT_EQ(Stock(goods), (Lines{"columns 2", Row(goods, "20.00000000")}));
  // A sale of 5: 15 left; a sale of 16 is refused, one of 15 is not.
  SaveBill(kSale, "2006-03-10", {{904, S(store)}},
           {{{163, S(goods)}, {174, "5"}, {3023, "8"}, {3024, "40"}}});
  EXPECT_EQ(Stock(goods), (Lines{"columns 2", Row(goods, "15.00000000")}));
  EXPECT_EQ(Check(kSale, goods, store, "16", "0"),
            Variant::Text("  第1行的产品数量大于现有库存数量,\n"));
  EXPECT_EQ(Check(kSale, goods, store, "15", "0"), Variant::Text(""));

  // Steel taken in (10 sheets for 20, its second quantity left empty) and 4 sheets (10 in the
  // second quantity) issued: the material is kept in the quantity month-end costs, 6 sheets.
  SaveBill(kOtherReceipt, "2006-03-04", {{114, S(store)}},
           {{{179, S(steel)}, {182, "10"}, {183, "2"}, {187, "20"}}});
  SaveBill(kIssue, "2006-03-05", {{107, S(store)}}, {{{166, S(steel)}, {172, "4"}, {175, "10"}}});
  EXPECT_EQ(Stock(steel), (Lines{"columns 2", Row(steel, "6.00000000")}));
  EXPECT_EQ(Check(kIssue, steel, store, "0", "6.5"),
            Variant::Text("  第1行的产品数量大于现有库存数量,\n"));
  EXPECT_EQ(Check(kIssue, steel, store, "0", "6"), Variant::Text(""));

  // An order table on 订货单, whose rows keep the texts of two fields marked 不改变; the next
  // login brings it the columns of saved bills. An order of 10, then a bill that takes it over.
  const int32_t orders = NextId("ta_tablename");
  EXPECT_EQ(Orders()->CreateDD("订货合同", "销售管理", 11, kOrderedBill, 132, 141, 1), Variant());
  UpgradeAtLogin();
  const SaveOptions texts{.fieldsOf = kOrderedBill,
                          .shownTexts = {{1588, "'送货上门'"}, {1592, "'月结'"}}};
  const Values ordered{{132, "50010000"}, {141, "10"}, {1588, "3"}, {1592, "4"}};
  const int32_t order = SaveBill(orders, "2006-03-06", {{41, "'DD-001'"}}, {ordered}, texts);
  // Its row as the bill window loads it: the quantity, each 不改变 field's text and stored id.
  const auto grid = PackedGrid::FromVariant(Bills()->FillBillGrid(orders, order));
  ASSERT_TRUE(grid);
  ASSERT_EQ(grid->Rows(), 1);
  EXPECT_EQ(Row(grid->CellString(0, 6), grid->CellString(0, 9), grid->CellString(0, 20),
                grid->CellString(0, 13), grid->CellString(0, 23)),
            Row("10.00000000", "送货上门", 3, "月结", 4));
  SaveOptions takeOver = texts;
  takeOver.fieldsOf = 0;
  takeOver.orders = S(order) + ",";
  takeOver.sourceRows = "1,";
  takeOver.order = order;
  const int32_t bill =
      SaveBill(kOrderedBill, "2006-03-08", {{41, "'DD-001'"}}, {ordered}, takeOver);
  EXPECT_EQ(Orders()->AlterDDTag(orders, bill, S(order) + ",", "", "1,"), Variant());
  EXPECT_EQ(Orders()->CheckDDDelete(orders, order), Variant::Int(2));

  // The month cannot be settled while bills are unaudited; audited, it settles at 4.0 a unit.
  EXPECT_EQ(Settlement()->JudgeIsCanSettle(2006, Months({0, 3}), kStartDate), Variant::Int(0));
  for (int32_t table : {kReceipt, kSale, kOtherReceipt, kIssue, kOrderedBill, orders})
    for (const std::string& number : Column(table, "l_billid")) Audit(table, std::stoi(number));
  EXPECT_EQ(Settlement()->JudgeIsCanSettle(2006, Months({0, 3}), kStartDate), Variant::Int(1));
  EXPECT_EQ(Settlement()->Settle(2006, Months({0, 3}), 0), Variant::Int(0));
  const Lines settled = {Row(goods, 0, 15, "60.00", 2006, 3, "2006-03-10"),
                         Row(steel, 0, 6, "12.00", 2006, 3, "2006-03-05"), "ta_27 cost 20",
                         "ta_43 cost 8"};
  EXPECT_EQ(Costs(), settled);
  EXPECT_EQ(Settlement()->CanBuildBill(2006, 3), Variant::Int(1));

  // Settled again: the same figures.
  EXPECT_EQ(Settlement()->Settle(2006, Months({3}), 0), Variant::Int(0));
  EXPECT_EQ(Costs(), settled);

  // Reversed: March is open again and holds no balances; settling it gives them back.
  EXPECT_EQ(Settlement()->UnSettle(2006, Months({3})), Variant::Int(0));
  EXPECT_EQ(Balances(), Lines{});
  EXPECT_EQ(GridLines(Settlement()->State(2006, 3)), (Lines{"columns 2", "0|0.00000000"}));
  EXPECT_EQ(Settlement()->CanBuildBill(2006, 3), Variant::Int(0));
  EXPECT_EQ(Settlement()->Settle(2006, Months({3}), 0), Variant::Int(0));
  EXPECT_EQ(Costs(), settled);
  EXPECT_EQ(messages_.Count(), 0u);
}

// Whatever a purchase bill brings in and a sales bill takes out is one stock of the product:
// bought on the receipt and on the arrival, sold on the sales issue and on the delivery, it
// stands the same in the stock lookup, the stock check, the stock-cost query and month-end.
TEST_F(FirstMonth, WhatPurchaseAndSalesBillsMoveIsOneStock) {
  const int32_t store = NewListRow(72, 3013, "成品库");
  const int32_t goods = NewItem(kFinishedGoods, "台灯");
  const int32_t receipt = SaveBill(kReceipt, "2006-03-02", {{2, S(store)}},
                                   {{{88, S(goods)}, {72, "10"}, {3017, "4"}, {2017, "40"}}});
  const int32_t arrival = SaveBill(kArrival, "2006-03-03", {{903, S(store)}},
                                   {{{118, S(goods)}, {129, "5"}, {3021, "4"}, {3022, "20"}}});
  const int32_t sale = SaveBill(kSale, "2006-03-10", {{904, S(store)}},
                                {{{163, S(goods)}, {174, "4"}, {3023, "8"}, {3024, "32"}}});
  const int32_t delivery =
      SaveBill(kDelivery, "2006-03-11", {},
               {{{230, S(goods)}, {236, "3"}, {3079, "8"}, {247, "24"}, {1074, S(store)}}});

  EXPECT_EQ(Stock(goods), (Lines{"columns 2", Row(goods, "8.00000000")}));
  EXPECT_EQ(Check(kSale, goods, store, "9", "0"),
            Variant::Text("  第1行的产品数量大于现有库存数量,\n"));
  EXPECT_EQ(Check(kDelivery, goods, store, "8", "0"), Variant::Text(""));
  // The stock-cost query's row of the product: bought 15 for 60, sold 7, 8 at the end; the
  // sales not costed yet.
  auto queries = com::CreateInstance<ITreeQuery>("Billcore.TreeQuery");
  ASSERT_TRUE(queries);
  const auto row = [&] {
    return QueryRow(queries->FillDetailDataNew(82, 18, "2006-03-01", "2006-03-31", kFinishedGoods,
                                               0, "", kProducts, ""),
                    goods);
  };
  EXPECT_EQ(row(), Row(goods, -1, 1, "台灯", "", "", "15.00", "60.00", "", "", "", "", "8.00",
                       "60.00", "7.00", "", "", "", ""));
  // Month-end costs the same 8 at 4.0 a unit, and the 7 sold at 28.
  for (const auto& [table, number] :
       {std::pair{kReceipt, receipt}, {kArrival, arrival}, {kSale, sale}, {kDelivery, delivery}})
    Audit(table, number);
  EXPECT_EQ(Settlement()->Settle(2006, Months({0, 3}), 0), Variant::Int(0));
  EXPECT_EQ(Balances(), Lines{Row(goods, 0, 8, "32.00", 2006, 3, "2006-03-11")});
  EXPECT_EQ(row(), Row(goods, -1, 1, "台灯", "", "", "15.00", "60.00", "", "", "", "", "8.00",
                       "32.00", "7.00", "28.00", "", "", ""));
  EXPECT_EQ(messages_.Count(), 0u);
}

}  // namespace
}  // namespace koval::test
