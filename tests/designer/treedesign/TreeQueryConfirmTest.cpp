// Tree queries as the designers confirm them (what Formsmith sends): grids through the
// generators, the definition through Billcore with the tree it runs over, then run for a period.
// The fixture's bills: purchases 2024-01-10 (supplier 7: 111 10, 121 5) and 2024-02-05 (supplier 8:
// 111 4, 112 6, 201 3), sales 2024-02-20 (111 3) and 2024-03-01 (121 2); the period is February
// 2024.
#include <gtest/gtest.h>

#include "designer/treedesign/TreeQueryConfirm.h"
#include "server/bills/IBillTable.h"
#include "tests/server/trees/TreeQueryFixture.h"

namespace koval::test {
namespace {

constexpr const char* kBegin = "2024-02-01";
constexpr const char* kEnd = "2024-02-29";

class TreeQueryGeneratedTest : public TreeQueryFixture {
 protected:
  TreeQueryGeneratedTest() { SeedBills(); }

  // 期初 (before the period), 购入, 售出, 结存 (up to its end) and 购入 / 售出.
  treequerysql::TreeQueryDesign StockDesign() {
    return Design({NameRow(1), NumberRow(2, "期初"), NumberRow(3, "购入"), NumberRow(4, "售出"),
                   NumberRow(5, "结存"), NumberRow(6, "购销比", "[6]=[3]/[4]")},
                  {Purchases(2, "√"), Sales(2, "√"), Purchases(3), Sales(4, "", true),
                   Purchases(5, "√√"), Sales(5, "√√")});
  }

  // Makes the definition as the designer's confirm does; answers its id.
  int32_t Build(designer::TreeQueryGenerator generator,
                const treequerysql::TreeQueryDesign& design) {
    const int32_t id = NextId("ta_tablename");
    EXPECT_EQ(designer::ConfirmTreeQuery(design, "库存查询", "查询报表", generator), 1);
    return id;
  }

  Lines Summary(int32_t id, int cols, int32_t ID1 = 0) {
    return RowsOf(Queries()->FillDataNew(id, cols, kBegin, kEnd, ID1, "", kItems, ""));
  }
  Lines Detail(int32_t id, int cols, int32_t node, int32_t ID1 = 0) {
    return RowsOf(Queries()->FillDetailDataNew(id, cols, kBegin, kEnd, node, ID1, "", kItems, ""));
  }
};

TEST_F(TreeQueryGeneratedTest, SummaryAddsTheItemsUpIntoTheirNodesAndTotalsTheLeafNodes) {
  const int32_t id = Build(designer::TreeQueryGenerator::WithDetail, StockDesign());
  // The ratio is taken per item and then added up: 4 / 3 for 橙汁, 0 where nothing was sold.
  EXPECT_EQ(Summary(id, 9),
            (Lines{"100|0|1|饮料|15.00|10.00|3.00|22.00|1.33",
                   "110|1|2|  果汁|10.00|10.00|3.00|17.00|1.33", "120|1|2|  茶|5.00|||5.00|",
                   "200|1|1|食品||3.00||3.00|", "0|0|1|合   计|15.00|13.00|3.00|25.00|1.33"}));
  EXPECT_TRUE(messages_.Messages().empty());
}

TEST_F(TreeQueryGeneratedTest, DetailListsTheItemsOfOneNodeWithTheirTotals) {
  const int32_t id = Build(designer::TreeQueryGenerator::WithDetail, StockDesign());
  EXPECT_EQ(Detail(id, 9, 110),
            (Lines{"111|-1|1|橙汁|10.00|4.00|3.00|11.00|1.33", "112|-1|1|苹果汁||6.00||6.00|",
                   "0|0|1|合   计|10.00|10.00|3.00|17.00|1.33"}));
  EXPECT_EQ(Detail(id, 4, 200), (Lines{"201|-1|1|饼干", "0|0|1|合   计"}));
}

TEST_F(TreeQueryGeneratedTest, PlainGeneratorComputesEveryNodeFromItsSubtree) {
  const int32_t id = Build(designer::TreeQueryGenerator::WithDetailPlain, StockDesign());
  // The ratio is the node's own: 10 / 3; where a node sold nothing it keeps 0.
  EXPECT_EQ(Summary(id, 9),
            (Lines{"100|0|1|饮料|15.00|10.00|3.00|22.00|3.33",
                   "110|1|2|  果汁|10.00|10.00|3.00|17.00|3.33", "120|1|2|  茶|5.00|||5.00|",
                   "200|1|1|食品||3.00||3.00|", "0|0|1|合   计|15.00|13.00|3.00|25.00|3.33"}));
  EXPECT_EQ(Detail(id, 9, 110),
            (Lines{"111|1|1|橙汁|10.00|4.00|3.00|11.00|1.33", "112|1|1|苹果汁||6.00||6.00|",
                   "0|0|1|合   计|10.00|10.00|3.00|17.00|1.33"}));
}

// A node without a code, or an item without a number, comes first; the totals row stays last.
TEST_F(TreeQueryGeneratedTest, TheTotalsRowStaysLastWhenANodeHasNoCode) {
  accountSet_.Exec("update ta_8 set l_code = null where l_id = 200");
  accountSet_.Exec("update ta_9 set l_number = null where l_id = 112");
  for (auto build :
       {designer::TreeQueryGenerator::WithDetail, designer::TreeQueryGenerator::WithDetailPlain}) {
    const int32_t id = Build(build, StockDesign());
    const Lines summary = Summary(id, 4);
    ASSERT_EQ(summary.size(), 5u);
    EXPECT_EQ(summary.front(), "200|1|1|食品");
    EXPECT_EQ(summary.back(), "0|0|1|合   计");
    const Lines detail = Detail(id, 4, 110);
    ASSERT_EQ(detail.size(), 3u);
    EXPECT_EQ(detail.front().substr(0, 3), "112");
    EXPECT_EQ(detail.back(), "0|0|1|合   计");
  }
}

TEST_F(TreeQueryGeneratedTest, SecondConditionRestrictsTheItemsThatHaveOne) {
  // Purchases up to the period's end restricted by their supplier (a head field), sales of the
  // period by their product (a row field).
  ItemSpec bySupplier = Purchases(2, "√√");
  bySupplier.headCondition = kSupplierControl;
  ItemSpec byProduct = Sales(3, "", true);
  byProduct.rowCondition = kSalesProduct;
  const int32_t id = Build(
      designer::TreeQueryGenerator::WithDetail,
      Design({NameRow(1), NumberRow(2, "购入"), NumberRow(3, "售出")}, {bySupplier, byProduct}));
  EXPECT_EQ(Summary(id, 6),
            (Lines{"100|0|1|饮料|25.00|3.00", "110|1|2|  果汁|20.00|3.00", "120|1|2|  茶|5.00|",
                   "200|1|1|食品|3.00|", "0|0|1|合   计|28.00|3.00"}));
  EXPECT_EQ(Summary(id, 6, 8),
            (Lines{"100|0|1|饮料|10.00|", "110|1|2|  果汁|10.00|", "120|1|2|  茶||",
                   "200|1|1|食品|3.00|", "0|0|1|合   计|13.00|"}));
  EXPECT_EQ(Summary(id, 6, 111),
            (Lines{"100|0|1|饮料||3.00", "110|1|2|  果汁||3.00", "120|1|2|  茶||", "200|1|1|食品||",
                   "0|0|1|合   计||3.00"}));
  EXPECT_EQ(Detail(id, 6, 110, 7),
            (Lines{"111|-1|1|橙汁|10.00|", "112|-1|1|苹果汁||", "0|0|1|合   计|10.00|"}));
  // The supplier control became the query's own head field.
  EXPECT_EQ(Query("select l_Name, l_tableSouceID, L_FliedDataName from ta_billstruct"
                  " where L_tablenameID = $1",
                  {id}),
            Lines{Row("供应商", 70, "")});
}

TEST_F(TreeQueryGeneratedTest, ItemOnTheTreesOwnDetailTableSumsItsColumnForTheItem) {
  // The price of each item, and in the restricted run only items whose price field equals id1.
  const ItemSpec price{2, true, kItems, kPriceField, 0, ""};
  ItemSpec bySupplier = Purchases(3, "√√");
  bySupplier.headCondition = kSupplierControl;
  const int32_t id = Build(designer::TreeQueryGenerator::WithDetail,
                           Design({NameRow(1), NumberRow(2, "单价"), NumberRow(3, "购入")},
                                  {price, bySupplier}, kPriceField));
  EXPECT_EQ(Detail(id, 6, 110), (Lines{"111|-1|1|橙汁|2.50|14.00", "112|-1|1|苹果汁|4.00|6.00",
                                       "0|0|1|合   计|6.50|20.00"}));
  EXPECT_EQ(Detail(id, 6, 120, 10), (Lines{"121|-1|1|绿茶|10.00|", "0|0|1|合   计|10.00|"}));
}

TEST_F(TreeQueryGeneratedTest, FormulaThatIsNotArithmeticIsRefusedAndNothingIsMade) {
  const int32_t id = NextId("ta_tablename");
  for (const char* formula :
       {"[3]=[2];drop table ta_15", "[3]=[2] 如果 [4]", "[3]=[1]*2", "[3]=([2]", "[3]=[2]'"}) {
    messages_.Clear();
    EXPECT_EQ(designer::ConfirmTreeQuery(
                  Design({NameRow(1), NumberRow(2, "a"), NumberRow(3, "b", formula)}, {}), "x",
                  "查询报表", designer::TreeQueryGenerator::WithDetail),
              0)
        << formula;
    ASSERT_EQ(messages_.Count(), 1u) << formula;
    EXPECT_EQ(messages_.Messages()[0].caption, "提示");
    EXPECT_NE(messages_.Messages()[0].text.find("计算列公式不正确"), std::string::npos);
  }
  EXPECT_EQ(NextId("ta_tablename"), id);
  EXPECT_EQ(Query("select count(*) from ta_15"), Lines{"5"});
}

// Tradedesk's tree-query window loads its category tree from the tree the definition names.
TEST_F(TreeQueryGeneratedTest, TheDesignersLayoutAndTreeAreStoredWithTheDefinition) {
  const treequerysql::TreeQueryDesign design = StockDesign();
  const int32_t id = Build(designer::TreeQueryGenerator::WithDetail, design);
  const Lines layout = GridLines(Queries()->FillCreateGrid(id));
  ASSERT_EQ(layout.size(), 2u);
  EXPECT_EQ(layout[1],
            S(id) + "|库存查询|查询报表|产品资料|" + treequerysql::DesignerGridText(design.head) +
                "|" + treequerysql::DesignerGridText(design.items) + "||||0|0|" + S(kTree) + "|0");
}

// The simple tree of partners (70): the suppliers 7 (甲公司) and 8 (乙集团) with its branch 9.
class EasyTreeQueryTest : public TreeQueryGeneratedTest {
 protected:
  static constexpr int32_t kPartners = 70, kPartnerName = 3011, kWarehouseControl = 2;

  EasyTreeQueryTest() {
    Partner(7, 1, 0, "001", 1, 1, "甲公司");
    Partner(8, 2, 0, "002", 1, 0, "乙集团");
    Partner(9, 2, 1, "002001", 2, 1, "乙分公司");
    Purchase(3, "2024-02-10", 9, {{201, 2}});
    accountSet_.Exec("update ta_14 set ll_2 = case l_billid when 2 then 31 else 32 end");
  }
  void Partner(int32_t id, int first, int second, const std::string& code, int grade, int isDetail,
               const std::string& name) {
    accountSet_.Exec(
        "insert into ta_70 (l_id, l_First, l_Second, l_Third, l_Fourth, l_Fifth, l_Sixth,"
        " l_Code, l_Grade, l_IsDetail, l_3011) values ($1, $2, $3, 0, 0, 0, 0, $4, $5, $6, $7)",
        {id, first, second, code, grade, isDetail, name});
    accountSet_.Exec(
        "insert into ta_ID (l_id, l_tablenameid, l_type, l_code) values ($1, 70, 2, $2)",
        {id, code});
  }
  // 购入 in the period and 累计 up to its end, per supplier.
  treequerysql::TreeQueryDesign PartnerDesign(int32_t headCondition) {
    ItemSpec inPeriod{2, true, kPurchaseRows, kPurchaseQuantity, kSupplierControl, ""};
    ItemSpec upToEnd{3, true, kPurchaseRows, kPurchaseQuantity, kSupplierControl, "√√"};
    inPeriod.headCondition = upToEnd.headCondition = headCondition;
    treequerysql::TreeQueryDesign design =
        Design({NameRow(1, kPartners, kPartnerName), NumberRow(2, "购入"), NumberRow(3, "累计")},
               {inPeriod, upToEnd});
    design.treeTable = kPartners;
    design.treeName = "往来单位";
    return design;
  }
};

TEST_F(EasyTreeQueryTest, NodesSumTheBillsTheirHeadFieldNamesWithTheirSubtrees) {
  const int32_t id = Build(designer::TreeQueryGenerator::WithoutDetail, PartnerDesign(0));
  EXPECT_EQ(Query("select l_type || '|' || l_TreeID from ta_tablename where l_id = $1", {id}),
            Lines{"9|70"});
  EXPECT_EQ(Summary(id, 6), (Lines{"7|1|1|甲公司||15.00", "8|0|1|乙集团|15.00|15.00",
                                   "9|1|2|  乙分公司|2.00|2.00", "0|0|1|合   计|2.00|17.00"}));
  // Without a second condition field the restricted run shows the subtree of node id1.
  EXPECT_EQ(Summary(id, 6, 8), (Lines{"8|0|1|乙集团|15.00|15.00", "9|1|2|  乙分公司|2.00|2.00",
                                      "0|0|1|合   计|2.00|2.00"}));
}

TEST_F(EasyTreeQueryTest, ConditionFieldOfAnotherTableRestrictsTheBillsToItsValue) {
  auto bills = com::CreateInstance<IBillTable>("Billcore.BillTable");
  ASSERT_EQ(bills->SourceTableID(kWarehouseControl), Variant::Int(72));
  const int32_t id =
      Build(designer::TreeQueryGenerator::WithoutDetail, PartnerDesign(kWarehouseControl));
  // Warehouse 31 holds only bill 2 (supplier 8); id1 0 keeps every bill.
  EXPECT_EQ(Summary(id, 6, 31), (Lines{"7|1|1|甲公司||", "8|0|1|乙集团|13.00|13.00",
                                       "9|1|2|  乙分公司||", "0|0|1|合   计||"}));
  EXPECT_EQ(RowsOf(Queries()->FillData(id, 6, kBegin, kEnd, 0, "")),
            (Lines{"7|1|1|甲公司||15.00", "8||1|乙集团|15.00|15.00", "9|1|2|  乙分公司|2.00|2.00",
                   "||1|合   计|2.00|17.00"}));
}

TEST_F(EasyTreeQueryTest, ConditionFieldOfTheQueriedTreeShowsTheSubtreeOfItsValue) {
  const int32_t id =
      Build(designer::TreeQueryGenerator::WithoutDetail, PartnerDesign(kSupplierControl));
  EXPECT_EQ(Summary(id, 6, 8), (Lines{"8|0|1|乙集团|15.00|15.00", "9|1|2|  乙分公司|2.00|2.00",
                                      "0|0|1|合   计|2.00|2.00"}));
}

// Definition 82 of the template, the stock-cost report, over the fixture's tree and bills with a
// sales return of one 橙汁 on 2024-02-25, an arrival of 100 橙汁 and a sales issue of 50, which
// buy and sell the tree's products as the receipts and deliveries do. The receipts are valued at
// their amounts, the issues at the cost month-end costing wrote into each (成本), the return at
// the cost it wrote into its amount; the stock at cost is what those add up to.
class DeliveredCostQueryTest : public TreeQueryGeneratedTest {
 protected:
  static constexpr int32_t kCostQuery = 82;
  DeliveredCostQueryTest() {
    accountSet_.Exec("insert into ta_56 (l_billid, l_date) values (1, '2024-02-25')");
    accountSet_.Exec(
        "insert into ta_57 (l_billid, l_date, l_250, l_256, l_267)"
        " values (1, '2024-02-25', 111, 1, 2.14)");
    accountSet_.Exec("insert into ta_20 (l_billid, l_date) values (1, '2024-02-10')");
    accountSet_.Exec(
        "insert into ta_21 (l_billid, l_date, l_118, l_129, l_3022)"
        " values (1, '2024-02-10', 111, 100, 250)");
    accountSet_.Exec("insert into ta_26 (l_billid, l_date) values (1, '2024-02-12')");
    accountSet_.Exec(
        "insert into ta_27 (l_billid, l_date, l_163, l_174, l_9003)"
        " values (1, '2024-02-12', 111, 50, 120)");
    // The receipts' amounts, the deliveries' costs.
    accountSet_.Exec(
        "update ta_15 set l_2017 = l_72 * case l_88 when 111 then 2 when 121 then 8"
        " when 112 then 3 else 1 end");
    accountSet_.Exec("update ta_15 set l_2017 = 10 where l_88 = 111 and l_billid = 2");
    accountSet_.Exec("update ta_55 set l_9005 = case l_230 when 111 then 6.43 else 16 end");
  }
};

TEST_F(DeliveredCostQueryTest, TemplateCarriesTheQueryWithItsProceduresAndLayout) {
  EXPECT_EQ(Query("select l_name, l_type, l_extern, l_TreeID from ta_tablename where l_id = 82"),
            Lines{Row("库存成本表", 8, "查询报表", 8)});
  EXPECT_EQ(Query("select L_FliedName, L_FliedDataType, l_width from ta_tablestruct"
                  " where L_tablenameID = 82 order by l_number"),
            (Lines{"名称|varchar|160", "期初数量|float|90", "期初金额|float|90",
                   "采购入库数量|float|90", "采购入库金额|float|90", "生产入库数量|float|90",
                   "生产入库金额|float|90", "其他入库数量|float|90", "其他入库金额|float|90",
                   "期末数量|float|90", "期末金额|float|90", "销售数量|float|90",
                   "销售成本|float|90", "退货数量|float|90", "退货成本|float|90"}));
  EXPECT_EQ(Query("select proname from pg_proc where proname like 'p\\_82%' order by 1"),
            (Lines{"p_82", "p_82_detail", "p_82_tb"}));
  EXPECT_EQ(Query("select l_Name, l_treeName from ta_treequery where l_id = 82"),
            Lines{Row("库存成本表", "产品资料")});
}

TEST_F(DeliveredCostQueryTest, TotalsRowCarriesStockSalesAndReturnCosts) {
  const Lines rows = Summary(kCostQuery, 18);
  ASSERT_EQ(rows.size(), 5u);
  // Grid columns 12, 14 and 16 of the client are cells 13, 15 and 17 here. 橙汁: 10 bought for
  // 20 before the period; 4 for 10 and 100 for 250 bought in it; 3 and 50 sold at 6.43 and 120;
  // 1 returned at 2.14: 62 left at 20 + 260 - 126.43 + 2.14 = 155.71.
  EXPECT_EQ(rows.back(),
            "0|0|1|合   计|15.00|60.00|113.00|281.00|||||76.00|216.71|53.00|126.43|1.00|2.14");
  EXPECT_EQ(Detail(kCostQuery, 18, 110),
            (Lines{"111|-1|1|橙汁|10.00|20.00|104.00|260.00|||||62.00|155.71|53.00|126.43|1.00|"
                   "2.14",
                   "112|-1|1|苹果汁|||6.00|18.00|||||6.00|18.00||||",
                   "0|0|1|合   计|10.00|20.00|110.00|278.00|||||68.00|173.71|53.00|126.43|1.00|"
                   "2.14"}));
}

}  // namespace
}  // namespace koval::test
