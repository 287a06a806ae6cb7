// The RQ bill set's services on the delivered contract, order and settlement tables.
#include "tests/server/bills/BillSetsFixture.h"
#include "tests/support/Command.h"

namespace koval::test {
namespace {

constexpr int32_t kItem = 50000001;      // an item (ta_7)
constexpr int32_t kProductNode = 10000;  // a node of the product categories (ta_8)
constexpr int32_t kMaterial = 11;        // a row of the aid list (ta_5)

class BillTableRQ : public BillSetsFixture {
 protected:
  void SetUp() override {
    // The contracts' and orders' rows name a product (its 品名, 规格 and 型号) and a material of
    // the aid list.
    accountSet_.Exec(
        "update ta_9 set l_20 = '品名A', l_21 = '规格B', l_22 = '型号C' where l_id = 50004;"
        "insert into ta_5 (l_id, l_12) values (11, '材质D');"
        "insert into ta_7 (l_id, l_firstid, l_51) values (50000001, 50000000, '钢板');"
        "update ta_8 set l_59 = '产成品类' where l_id = 10000;"
        "update ta_9 set l_67 = '称重商品甲' where l_id = 50004;"
        "insert into ta_4 (l_id, l_19, l_33) values (7, '销售部', '使用部'), (8, '质检部', "
        "'验收部'),"
        " (9, '采购部', '申请部');");
  }
  // Contract `number` numbered `code`, in state l_DDTag1, with one row.
  void Contract(int32_t number, const std::string& code, const db::Param& state = nullptr) {
    PutHead(18, number, "2024-03-05", 1, "l_DDTag, ll_27, ll_29, ll_31, ll_32, l_DDTag1",
            {2, kProductNode, code, "北京", kItem, state});
    PutRow(19, number, 1,
           "l_103, l_104, l_105, l_106, l_107, l_108, l_109, al_109, l_110, l_111, l_112,"
           " al_112, l_113, l_114, l_117",
           {kProduct, kProduct, kProduct, kMaterial, 7, 12.5, 3, "电汇", 8, 25, 4, "现金", 9, 2,
            "备注"});
  }
  // Row `row` of order `number` with its quantity.
  void OrderRow(int32_t number, int32_t row, double quantity) {
    PutRow(23, number, row,
           "l_132, l_133, l_134, l_135, l_1586, l_141, l_145, l_1588, al_1588, l_1589, l_1590,"
           " l_1591, l_1592, al_1592, l_1593",
           {kProduct, kProduct, kProduct, kMaterial, 7, quantity, "加急", 3, "电汇", 8, 1.5, 9, 4,
            "现金", 15});
  }
  // A row of issue bill `bill` that takes `quantity` of row `row` of order `order`.
  void Issued(int32_t bill, int32_t order, int32_t row, double quantity) {
    PutRow(27, bill, 1, "l_DDbillid, l_DDNumberID, l_174", {order, row, quantity});
  }
  std::string LidOf(int32_t table, int32_t number) {
    return Query("select l_id from ta_" + S(table) + " where l_billid = $1", {number}).at(0);
  }
};

TEST_F(BillTableRQ, TheSourceHeadIsLaidOutAsTheHeadOfTheBillTakingItOver) {
  Contract(7, "HT-01");
  PutHead(22, 5, "2024-03-06", 0,
          "ll_41, ll_42, ll_44, ll_45, ll_46, ll_47, ll_48, l_DDbillid, l_VoucherID",
          {"DD-9", kProduct, "上海", kItem, kProductNode, "李四", "1380000", 3, 11});
  struct Case {
    const char* why;
    int32_t table;
    int32_t number;
    Lines grid;
  } cases[] = {
      {"a contract fills an arrival",
       20,
       7,
       {"columns 26",
        Row(LidOf(18, 7), 7, 19, "2024-03-05", "张三", 1, "", 0, 2, 0, "HT-01", "北京", 0, 0,
            "钢板", "产成品类", 0, 0, "HT-01", "北京", 0, 0, kItem, kProductNode, 0, 0)}},
      {"an order fills an issue",
       26,
       5,
       {"columns 26", Row(LidOf(22, 5), 5, 23, "2024-03-06", "张三", 0, "", 3, 0, 11, "钢板",
                          "DD-9", "上海", "李四", "称重商品甲", "1380000", "", "产成品类", kItem,
                          "DD-9", "上海", "李四", kProduct, "1380000", 0, kProductNode)}},
      {"no such contract", 20, 8, {"columns 26"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GridLines(Bills()->RQ_FillBill(c.table, c.number)), c.grid) << c.why;
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(BillTableRQ, ALookupWithoutItsRowShowsAnEmptyCell) {
  PutHead(18, 7, "2024-03-05", 0, "ll_27, ll_29, ll_32", {999, "HT-01", 998});
  EXPECT_EQ(Cells(Bills()->RQ_FillBill(20, 7), {14, 15, 22, 23}), Lines{Row("", "", 998, 999)});
}

TEST_F(BillTableRQ, OnlyTheTwoBillTypesAreFilledFromASource) {
  Contract(7, "HT-01");
  for (int32_t table : {18, 22, 36}) {
    EXPECT_EQ(Bills()->RQ_FillBill(table, 7), Variant()) << table;
    EXPECT_EQ(Bills()->RQ_FillBillGrid(table, "HT-01", 7, "", "", ""), Variant()) << table;
  }
  ASSERT_EQ(messages_.Count(), 6u);
  EXPECT_EQ(messages_.Messages()[0].caption, "提示");
}

TEST_F(BillTableRQ, TheRowsOfAnOpenContractComeLaidOutAsArrivalRows) {
  Contract(7, "HT-01");
  EXPECT_EQ(
      GridLines(Bills()->RQ_FillBillGrid(20, "HT-01", 0, "", "", "")),
      (Lines{"columns 25", Row(7, 18, "品名A", "规格B", "型号C", "材质D", "申请部", "2.00000000",
                               "现金", "使用部", "12.50000000", "验收部", "电汇", "25.00000000", "",
                               "备注", kProduct, kProduct, kProduct, kMaterial, 9, 4, 7, 8, 3)}));
}

TEST_F(BillTableRQ, TheContractIsFoundByItsNumberWhileItIsOpen) {
  Contract(7, "HT-01", 1);
  Contract(8, "HT-02", 2);
  Contract(9, "HT-03", 3);
  struct Case {
    const char* number;
    Lines rows;
  } cases[] = {
      {"HT-01", {"7"}}, {"ht-01  ", {"7"}},  // as the original collation compared codes
      {"HT-02", {}},                         // fully delivered
      {"HT-03", {}},                         // stopped
      {"HT-04", {}},    {"HT-01' or ''='", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Cells(Bills()->RQ_FillBillGrid(20, c.number, 0, "", "", ""), {0}), c.rows)
        << c.number;
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(BillTableRQ, OrderRowsLaidOutAsIssueRows) {
  OrderRow(5, 1, 10);
  EXPECT_EQ(GridLines(Bills()->RQ_FillBillGrid(26, "", 5, "", "", "")),
            (Lines{"columns 30",
                   Row(5, 22, "品名A", "规格B", "型号C", "材质D", "使用部", "10.00000000", 0, 0, 0,
                       0, 0, 0, "电汇", "验收部", "1.50000000", "申请部", "现金", "15.00000000",
                       "加急", kProduct, kProduct, kProduct, kMaterial, 7, 3, 8, 9, 4)}));
}

// Cells 0 (the order) and 7 (the quantity) of each row answered.
TEST_F(BillTableRQ, OrderRowsChosenByOrderByListOrByRow) {
  OrderRow(5, 1, 10);
  OrderRow(5, 2, 4);
  OrderRow(6, 1, 6);
  Issued(1, 5, 1, 3);
  Issued(2, 5, 2, 5);
  struct Case {
    const char* why;
    int32_t order;
    const char* orders;
    const char* rowOrders;
    const char* rows;
    Lines answer;
  } cases[] = {
      {"one order", 5, "", "", "", {Row(5, "10.00000000"), Row(5, "4.00000000")}},
      {"a list of orders",
       0,
       "6,5,",
       "",
       "",
       {Row(5, "10.00000000"), Row(5, "4.00000000"), Row(6, "6.00000000")}},
      {"rows by id, with what is still open, over-taken below 0",
       0,
       "5,",
       "5,6,",
       "2,1,",
       {Row(5, "-1.00000000"), Row(6, "6.00000000")}},
      {"a row id without its order matches nothing", 0, "5,", "5,", "1,2,", {Row(5, "7.00000000")}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(
        Cells(Bills()->RQ_FillBillGrid(26, "", c.order, c.orders, c.rowOrders, c.rows), {0, 7}),
        c.answer)
        << c.why;
  EXPECT_EQ(messages_.Count(), 0u);
}

// A list of orders goes into an IN list and fails the call as that statement would; the pairs of
// row ids and orders are walked, each entry read as atoi reads it.
TEST_F(BillTableRQ, AnOrderListFailsTheCallAndRowPairsAreWalked) {
  OrderRow(5, 1, 10);
  for (const char* orders : {"5,,6,", ",", "x5,", "5,6"})
    EXPECT_EQ(Bills()->RQ_FillBillGrid(26, "", 0, orders, "", ""), Variant()) << orders;
  EXPECT_EQ(messages_.Count(), 4u);
  // The closing character goes whatever it is.
  EXPECT_EQ(Cells(Bills()->RQ_FillBillGrid(26, "", 0, "5;", "", ""), {0, 7}),
            Lines{Row(5, "10.00000000")});
  messages_.Clear();
  struct Case {
    const char* rows;
    const char* rowOrders;
    Lines answer;
  } cases[] = {
      {"1,x,", "5,5,", {Row(5, "10.00000000")}},  // row 0 is none
      {"1,2", "5,", {Row(5, "10.00000000")}},     // "2" is not closed: no pair
      {" 1 ,", "5x,", {Row(5, "10.00000000")}},   // blanks lead, letters trail
      {"1,", "", {}},                             // no order: order 0
  };
  for (const Case& c : cases)
    EXPECT_EQ(Cells(Bills()->RQ_FillBillGrid(26, "", 0, "5,", c.rowOrders, c.rows), {0, 7}),
              c.answer)
        << c.rows << " " << c.rowOrders;
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(BillTableRQ, AContractNumberUsedByAnotherContract) {
  Contract(7, "HT-01");
  Contract(8, "HT-02");
  struct Case {
    const char* number;
    int32_t editing;
    int32_t used;
  } cases[] = {
      {"HT-01", 8, 1}, {"HT-01", 7, 0}, {"ht-01 ", 9, 1}, {"HT-09", 0, 0}, {"HT-01' --", 8, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Bills()->RQ_CheckHT(c.number, c.editing), Variant::Int(c.used))
        << c.number << " " << c.editing;
  EXPECT_EQ(messages_.Count(), 0u);
}

// l_2148 quantity, l_2158 agreed quantity, l_250 what the row settles.
TEST_F(BillTableRQ, SettledQuantitiesFollowTheBillsTotal) {
  const db::Param null = nullptr;
  struct Line {
    int32_t bill;
    db::Param quantity;
    db::Param agreed;
  } lines[] = {{3, 2, 5}, {3, -2, 6}, {4, 1, 9}, {4, null, 7}, {5, 1, 1}};
  int32_t row = 0;
  for (const Line& l : lines)
    PutRow(37, l.bill, ++row, "l_2148, l_2158, l_250", {l.quantity, l.agreed, 99});
  Bills()->RQ_DBD_AlterData(36, 3, 0);
  EXPECT_EQ(Bills()->RQ_DBD_AlterData(36, 4, 0), Variant::Int(0));
  EXPECT_EQ(Query("select l_billid, l_250 from ta_37 order by l_id"),
            (Lines{"3|5", "3|6", "4|1", "4|0", "5|99"}));
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(BillTableRQ, StaleSettlementsWithoutQuantitySettleNothing) {
  // bill: settlement kind; rows: days back and quantity.
  struct Bill {
    int32_t number;
    int32_t kind;
    std::vector<std::pair<int, double>> rows;
  } bills[] = {
      {1, 10000, {{10, 2}, {29, -2}, {3, 5}}},  // nothing in total: every row settles 0
      {2, 10000, {{15, 3}}},                    // a quantity left
      {3, 1, {{15, 0}}},                        // another kind
      {4, 10000, {{9, 0}, {30, 0}}},            // no row in the window
  };
  int32_t row = 0;
  for (const Bill& b : bills) {
    PutHead(36, b.number, "2024-01-01", 0, "ll_96", {b.kind});
    for (const auto& [days, quantity] : b.rows)
      accountSet_.Exec(
          "insert into ta_37 (l_billid, l_id, l_date, l_2148, l_250)"
          " values ($1, $2, current_date - $3::int, $4, 7)",
          {b.number, ++row, days, quantity});
  }
  EXPECT_EQ(Bills()->RQ_DBDZF(), Variant::Int(0));
  EXPECT_EQ(Query("select l_billid, l_250 from ta_37 order by l_id"),
            (Lines{"1|0", "1|0", "1|0", "2|7", "3|7", "4|7", "4|7"}));
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(BillTableRQ, CalledThroughMtcall) {
  Contract(7, "HT-01");
  int status = -1;
  const std::string output =
      RunCommand(std::string(KOVAL_MTCALL) + " Billcore.BillTable RQ_CheckHT HT-01 8", status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(output, "int\n1\n");
}

}  // namespace
}  // namespace koval::test
