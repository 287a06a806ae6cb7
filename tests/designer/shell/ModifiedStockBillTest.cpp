// A shop's stock bills customised in Formsmith go on moving stock: after 采购入库单 and 销售发货单
// have been modified (a column added, a width changed, the bills kept), the stock lookup, the
// quantity check, month-end costing and the stock-cost query count every bill stored before and
// after, with figures worked out here from the bills.
#include <gtest/gtest.h>

#include <QDate>
#include <cmath>
#include <fstream>
#include <map>

#include "designer/shell/CreateBillModel.h"
#include "server/bills/IBillTable.h"
#include "server/bills/ICreateDD.h"
#include "server/period/IMonthSettle.h"
#include "server/trees/ITree.h"
#include "server/trees/ITreeQuery.h"
#include "tests/designer/shell/DesignerFixture.h"
#include "tests/support/GridLines.h"

namespace koval::designer {
namespace {

constexpr int32_t kProduct = 10001;  // under the delivered category 产成品 (10000)
constexpr int32_t kProductTree = 8;
constexpr int32_t kWarehouse = 1;
constexpr int32_t kCostQuery = 82;

class ModifiedStockBillTest : public DesignerTest {
 protected:
  ModifiedStockBillTest() {
    client_.accountSet().Exec(
        "insert into ta_9 (l_id, l_firstid, l_number, l_20) values ($1,"
        " 10000, 1, '螺丝')",
        {kProduct});
    client_.accountSet().Exec("insert into ta_72 (l_id, l_3013) values ($1, '一号仓')",
                              {kWarehouse});
  }

  static std::string Today() { return QDate::currentDate().toString("yyyy-MM-dd").toStdString(); }

  // The bill type named so now, as Formsmith modifies it: a column 批号 added, the second
  // column's width changed, any question about stored data answered Yes.
  void ModifyInFormsmith(const std::string& name) {
    auto d = ForModify<CreateBillModel>(IdOf(name, 4));
    d->OnNew();
    Fill(*d, 2, 2, 4, "120");
    AddField(*d, 2, "批号", "字符型", "60", "居左");
    messages_.SetAnswer(ui::MessageResult::Yes);
    TakeTexts();
    d->OnConfirm();
    const Lines told = TakeTexts();
    ASSERT_FALSE(told.empty());
    ASSERT_EQ(told.back(), "修改单据成功!") << ::testing::PrintToString(told) << [&] {
      std::ifstream log(client_.folder() / "Pelmarix/Log/server.log");
      return std::string(std::istreambuf_iterator<char>(log), {});
    }();
  }

  // The id of the body field of the bill type named so, by its caption; of a head field when
  // `head`.
  std::string FieldOf(const std::string& bill, const std::string& caption, bool head = false) {
    const int32_t id = IdOf(bill, 4);
    const Lines ids =
        head
            ? Query("select l_id from ta_billstruct where L_tablenameID = $1 and l_Name = $2",
                    {id, caption})
            : Query("select l_id from ta_tablestruct where L_tablenameID = $1 and L_FliedName = $2",
                    {id + 1, caption});
    EXPECT_EQ(ids.size(), 1u) << bill << " " << caption;
    return ids.empty() ? "0" : ids.front();
  }

  // A bill of the type named so, stored as its window stores one: a row of the product with
  // quantity, price and amount; the warehouse in the head (receipts) or in the row (deliveries).
  void Store(const std::string& bill, double quantity, double price, bool warehouseInRow) {
    const std::string head = "ta_" + std::to_string(IdOf(bill, 4));
    const std::string body = "ta_" + std::to_string(IdOf(bill, 4) + 1);
    const std::string number = Query("select coalesce(max(l_billid), 0) + 1 from " + head).at(0);
    const std::string warehouse = std::to_string(kWarehouse);
    client_.accountSet().Exec("insert into " + head + " (l_billid, l_date, l_Aid" +
                                  (warehouseInRow ? "" : ", ll_" + FieldOf(bill, "仓库", true)) +
                                  ") values (" + number + ", $1::timestamp, 0" +
                                  (warehouseInRow ? "" : ", " + warehouse) + ")",
                              {Today()});
    client_.accountSet().Exec("insert into " + body + " (l_id, l_billid, l_date, l_" +
                                  FieldOf(bill, "产品") + ", l_" + FieldOf(bill, "数量") + ", l_" +
                                  FieldOf(bill, "单价") + ", l_" + FieldOf(bill, "金额") +
                                  (warehouseInRow ? ", l_" + FieldOf(bill, "仓库") : "") +
                                  ") values (1, " + number + ", $1::timestamp, $2, $3, $4, $5" +
                                  (warehouseInRow ? ", " + warehouse : "") + ")",
                              {Today(), kProduct, quantity, price, quantity * price});
  }

  // The product's stock as the pickers show it.
  std::string StockLookup() {
    auto trees = com::CreateInstance<ITree>("Billcore.Tree");
    const Lines lines =
        test::GridLines(trees->CPTreeDlgKC(Today(), std::to_string(kProduct), kProductTree + 1));
    return lines.size() == 2 ? lines[1] : ::testing::PrintToString(lines);
  }
  // What the quantity check says of a delivery of `count`.
  std::string CheckDelivery(int count) {
    auto bills = com::CreateInstance<IBillTable>("Billcore.BillTable");
    const std::string row = std::to_string(kProduct) + "," + std::to_string(kWarehouse) + "," +
                            std::to_string(count) + "," + std::to_string(count) + ";";
    const Variant answer = bills->CheckCK(Today(), row, 0, IdOf("销售发货单", 4));
    return answer.isString() ? answer.str() : "not a text";
  }
  // Every month of the year up to this one costed, as 计算成本 with all of them marked does, by
  // an operator holding the 结帐 right the month's close asks.
  bool ComputeCosts() {
    const int accountant = client_.AddOperator("会计", "secret", ",5018,");
    if (!client_.LogIn(accountant, "secret")) return false;
    std::string months;
    for (int32_t m = 0; m <= QDate::currentDate().month(); ++m)
      for (int shift = 0; shift < 32; shift += 8)
        months += static_cast<char>((static_cast<uint32_t>(m) >> shift) & 0xff);
    auto settlement = com::CreateInstance<IMonthSettle>("Billcore.MonthSettle");
    return settlement->SettleWhole(QDate::currentDate().year(), Variant::Bytes(months), 0, 0) ==
           Variant::Int(0);
  }
  // The product's row of the stock-cost query for this month, by the query's column captions.
  std::map<std::string, double> CostQueryRow() {
    const Lines captions =
        Query("select L_FliedName from ta_tablestruct where L_tablenameID = $1 order by l_number",
              {kCostQuery});
    const QDate today = QDate::currentDate();
    const std::string begin =
        QDate(today.year(), today.month(), 1).toString("yyyy-MM-dd").toStdString();
    auto queries = com::CreateInstance<ITreeQuery>("Billcore.TreeQuery");
    const Variant answer =
        queries->FillDetailDataNew(kCostQuery, static_cast<int32_t>(captions.size()) + 3, begin,
                                   Today(), 10000, 0, "", kProductTree + 1, "");
    std::map<std::string, double> figures;
    const std::string text = answer.isString() ? answer.str() : "";
    for (size_t from = 0, end; (end = text.find("\t;", from)) != std::string::npos;
         from = end + 2) {
      std::vector<std::string> cells;
      const std::string row = text.substr(from, end - from);
      for (size_t c = 0, tab; c <= row.size(); c = tab + 1) {
        tab = row.find('\t', c);
        if (tab == std::string::npos) tab = row.size();
        cells.push_back(row.substr(c, tab - c));
      }
      if (cells.empty() || cells[0] != std::to_string(kProduct)) continue;
      for (size_t i = 0; i < captions.size() && i + 3 < cells.size(); ++i) {
        std::string value = cells[i + 3];
        std::erase(value, ',');
        figures[captions[i]] = value.empty() ? 0 : std::atof(value.c_str());
      }
    }
    return figures;
  }
};

TEST_F(ModifiedStockBillTest, TheStockBillsModifiedGoOnMovingStockAndAreCostedAndQueried) {
  // Before: a receipt of 10 at 3.
  Store("采购入库单", 10, 3, false);
  ModifyInFormsmith("采购入库单");
  ModifyInFormsmith("销售发货单");
  // After: a receipt of 5 at 6, a delivery of 4.
  Store("采购入库单", 5, 6, false);
  Store("销售发货单", 4, 9, true);
  const double inStock = 10 + 5 - 4;
  const double average = (10 * 3 + 5 * 6) / 15.0;

  EXPECT_EQ(Query("select count(*) from ta_" + std::to_string(IdOf("采购入库单", 4))), Lines{"2"});
  EXPECT_EQ(StockLookup(),
            std::to_string(kProduct) + "|" + std::to_string(int(inStock)) + ".00000000");
  EXPECT_EQ(CheckDelivery(int(inStock)), "");
  EXPECT_EQ(CheckDelivery(int(inStock) + 1), "  第1行的产品数量大于现有库存数量,\n");

  TakeTexts();
  ASSERT_TRUE(ComputeCosts()) << ::testing::PrintToString(TakeTexts());
  const std::string delivery = "ta_" + std::to_string(IdOf("销售发货单", 4) + 1);
  EXPECT_EQ(Query("select round(l_cb::numeric, 2) from " + delivery), Lines{"16.00"});
  EXPECT_DOUBLE_EQ(4 * average, 16);

  std::map<std::string, double> row = CostQueryRow();
  EXPECT_DOUBLE_EQ(row["采购入库数量"], 15) << ::testing::PrintToString(row);
  EXPECT_DOUBLE_EQ(row["销售数量"], 4) << ::testing::PrintToString(row);
  EXPECT_DOUBLE_EQ(row["期末数量"], inStock) << ::testing::PrintToString(row);
}

// The sales order stays the order of the modified delivery: the delivery finds it, and what an
// order holds open is counted by the delivery's product and quantity.
TEST_F(ModifiedStockBillTest, TheSalesOrderStillFeedsTheModifiedDelivery) {
  client_.accountSet().Exec(
      "insert into ta_52 (l_billid, l_date, l_Aid, l_DDTag) values (1, $1::timestamp, 1, 0)",
      {Today()});
  client_.accountSet().Exec(
      "insert into ta_53 (l_id, l_billid, l_date, l_230, l_236) values (1, 1, $1::timestamp, $2,"
      " 10)",
      {Today(), kProduct});
  ModifyInFormsmith("销售发货单");
  auto orders = com::CreateInstance<ICreateDD>("Billcore.CreateDD");
  EXPECT_EQ(orders->CheckDD(IdOf("销售发货单", 4)), Variant::Int(IdOf("销售订单", 11)));
  const Lines open = test::GridLines(orders->DDCount(IdOf("销售订单", 11), 1, 0, 1));
  ASSERT_EQ(open.size(), 2u) << ::testing::PrintToString(open);
  EXPECT_EQ(test::Cells(open[1]).at(2), std::to_string(kProduct));
  EXPECT_DOUBLE_EQ(std::atof(test::Cells(open[1]).at(3).c_str()), 10);
}

}  // namespace
}  // namespace koval::designer
