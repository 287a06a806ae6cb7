// Order fulfilment on the order chains of the delivered bill set: the DW, VM and RQ_ methods on
// the delivered tables they name.
#include <gtest/gtest.h>

#include "tests/server/bills/StorageFixture.h"

namespace koval::test {
namespace {

// Each pair holds the field ids of the item and the quantity in a table's rows, in that order,
// like {f, f + 1} for 产品 and 数量 in the VM test. The ids belong to one table, so a pair must go
// with its own table number.
constexpr RowFields kDwOrderRows{215, 221};
constexpr RowFields kPlanRows{3076, 3077};
constexpr RowFields kReceiptRows{153, 159};
constexpr RowFields kDeliveryRows{230, 236};
constexpr RowFields kReturnRows{250, 256};
constexpr RowFields kContractRows{103, 114};
constexpr RowFields kArrivalRows{118, 129};
constexpr RowFields kRqOrderRows{132, 141};
constexpr RowFields kIssueRows{163, 174};

// A head lies in the table with the given number and its rows in the table one higher. An order
// carries its state in both places, which is why the helpers write it twice and the tests compare
// the head's state with those of the rows.
class CreateDDBillSetsTest : public StorageFixture {
 protected:
  // An order of a bill set, its state in l_DDTag1.
  void Order(int32_t table, RowFields fields, int32_t number, const std::vector<Line>& lines,
             const db::Param& state = 0, const std::string& date = Today(), int32_t aid = 0) {
    Head(table, number, state, date, aid, "l_DDTag1");
    Rows(table + 1, number, fields, lines, state, "l_DDTag1");
  }
  // Rows of a bill made from orders.
  void Bill(int32_t table, RowFields fields, int32_t number, const std::vector<Line>& lines) {
    // No head is written and no state given: the counts tested here work from the rows alone. The
    // first number of a Line is the order the row was made from, so {1, 9001, 4} takes 4 of item
    // 9001 from order 1. Rows of orders have 0 there.
    Rows(table + 1, number, fields, lines);
  }
  std::vector<int32_t> Listed(const Variant& answer, int columns) {
    auto grid = PackedGrid::FromVariant(answer);
    // An answer that holds no grid gives {-1}, so it cannot be taken for a picker that lists no
    // orders. The column count is not checked then.
    if (!grid) return {-1};
    EXPECT_EQ(grid->Columns(), columns);
    std::vector<int32_t> orders;
    // Columns count from 0, and the order number is the fifth in the DW, VM and RQ pickers alike.
    for (int r = 0; r < grid->Rows(); ++r) orders.push_back(std::stoi(grid->CellString(r, 4)));
    return orders;
  }
};

TEST_F(CreateDDBillSetsTest, RemaindersOfTheOrderChains) {
  // Deliveries 1 and 2 take 4 + 1 of the 10 of item 9001 and leave 5. Item 9002 has 3 ordered and
  // 5 delivered, which leaves -2. With delivery 2 as the edited bill its 1 is not counted, and 6
  // are left.
  Order(52, kDwOrderRows, 1, {{0, 9001, 10}, {0, 9002, 3}});
  Bill(54, kDeliveryRows, 1, {{1, 9001, 4}, {1, 9002, 5}});
  Bill(54, kDeliveryRows, 2, {{1, 9001, 1}});
  Order(50, kPlanRows, 1, {{0, 9001, 8}});
  Bill(40, kReceiptRows, 1, {{1, 9001, 3}});
  Order(18, kContractRows, 1, {{0, 501, 6}});
  Bill(20, kArrivalRows, 1, {{1, 501, 2}});
  // Here 6 are ordered and 7 issued, so the remainder is -1: shown when the last argument is 1,
  // left out when it is 0.
  Order(22, kRqOrderRows, 1, {{0, 601, 6}});
  Bill(26, kIssueRows, 1, {{1, 601, 7}});
  // The expected rows begin with the field ids of the bill to be filled, not those of the order:
  // 230 and 236 for a delivery made from a sales order.
  struct Case {
    const char* why;
    std::function<Variant(ICreateDD&)> call;
    Lines grid;
  } cases[] = {
      {"sales orders into deliveries",
       [](ICreateDD& o) { return o.DDCountDW(52, 1, 0, 1); },
       {"columns 4", Row(230, 236, 9001, "5.00000000"), Row(230, 236, 9002, "-2.00000000")}},
      {"over-delivered left out, the edited bill not counted",
       [](ICreateDD& o) { return o.DDCountDW(52, 1, 2, 0); },
       {"columns 4", Row(230, 236, 9001, "6.00000000")}},
      {"plan orders into receipts",
       [](ICreateDD& o) { return o.DDCountDW(50, 1, 0, 0); },
       {"columns 4", Row(153, 159, 9001, "5.00000000")}},
      {"contracts into arrivals",
       [](ICreateDD& o) { return o.RQ_DDCount(18, 1, 0, 0); },
       {"columns 4", Row(118, 129, 501, "4.00000000")}},
      {"orders into issues",
       [](ICreateDD& o) { return o.RQ_DDCount(22, 1, 0, 1); },
       {"columns 4", Row(163, 174, 601, "-1.00000000")}},
      {"orders into issues, over-delivered left out",
       [](ICreateDD& o) { return o.RQ_DDCount(22, 1, 0, 0); },
       {"columns 4"}},
  };
  for (const Case& c : cases) EXPECT_EQ(GridLines(c.call(*Orders())), c.grid) << c.why;
  EXPECT_EQ(messages_.Count(), 0u);
  // The RQ bill set has no other chain.
  EXPECT_EQ(Orders()->RQ_DDCount(20, 1, 0, 0), Variant());
  // The count was 0 just before, so this one message comes from the refused table 20.
  EXPECT_EQ(messages_.Count(), 1u);
}

TEST_F(CreateDDBillSetsTest, SavingRecountsTheSalesAndPlanOrders) {
  Order(52, kDwOrderRows, 1, {{0, 9001, 10}});
  Order(52, kDwOrderRows, 2, {{0, 9001, 10}});
  Order(52, kDwOrderRows, 3, {{0, 9001, 10}});
  // Gives the three sales orders different outcomes: order 1 has 10 of 10 delivered and counts as
  // 2, order 2 has 4 of 10 and counts as 1, order 3 has none and counts as 0.
  Bill(54, kDeliveryRows, 1, {{1, 9001, 10}, {2, 9001, 4}});
  Order(50, kPlanRows, 1, {{0, 9001, 8}});
  Bill(40, kReceiptRows, 1, {{1, 9001, 8}});
  // With a billid that order is counted. With a list, the listed orders are counted if rows are
  // named and set to 2 without counting if not, which is how order 3 reaches 2 with no delivery.
  // The repeated 1 in "1,3,1," changes nothing.
  struct Case {
    const char* why;
    int32_t table, billid;
    const char* orders;
    const char* rows;
    Lines sales, plans;  // every order starts stopped
  } cases[] = {
      {"one sales order",
       52,
       2,
       "",
       "",
       {Row(1, 3, "3"), Row(2, 1, "1"), Row(3, 3, "3")},
       {Row(1, 3, "3")}},
      {"sales orders recounted",
       52,
       0,
       "1,3,1,",
       "1,",
       {Row(1, 2, "2"), Row(2, 3, "3"), Row(3, 0, "0")},
       {Row(1, 3, "3")}},
      {"sales orders carried in full",
       52,
       0,
       "2,3,",
       "",
       {Row(1, 3, "3"), Row(2, 2, "2"), Row(3, 2, "2")},
       {Row(1, 3, "3")}},
      {"one plan order",
       50,
       1,
       "",
       "",
       {Row(1, 3, "3"), Row(2, 3, "3"), Row(3, 3, "3")},
       {Row(1, 2, "2")}},
      {"another table is not recounted",
       14,
       1,
       "",
       "",
       {Row(1, 3, "3"), Row(2, 3, "3"), Row(3, 3, "3")},
       {Row(1, 3, "3")}},
  };
  for (const Case& c : cases) {
    // Stopped is a state no recount gives here, so an order still at 3 was not touched. It also
    // shows that a recount replaces the stopped state.
    for (int32_t order : {1, 2, 3}) SetState(52, order, 3, "l_DDTag1");
    SetState(50, 1, 3, "l_DDTag1");
    EXPECT_EQ(Orders()->AlterDDTagDW(c.table, c.billid, c.orders, "", c.rows), Variant()) << c.why;
    EXPECT_EQ(States(52, "l_DDTag1"), c.sales) << c.why;
    // Sales order 1 and plan order 1 share a number, so both tables are compared in every case to
    // catch a recount that reaches the wrong one.
    EXPECT_EQ(States(50, "l_DDTag1"), c.plans) << c.why;
  }
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(CreateDDBillSetsTest, DeliveriesAreTheOrdersOfReturns) {
  // Deliveries acting as orders keep their state in the default column of Head and States, not in
  // l_DDTag1.
  Head(54, 1, 3);
  Rows(55, 1, kDeliveryRows, {{0, 9001, 10}}, 3);
  Head(54, 2, 0);
  Rows(55, 2, kDeliveryRows, {{0, 9001, 10}}, 0);
  Head(56, 1, db::Param::Null());
  // The one return names delivery 2, yet the first call below marks delivery 1, stopped and with
  // nothing returned.
  Bill(56, kReturnRows, 1, {{2, 9001, 1}});
  // A saved return marks its delivery partly carried whatever the quantities. A list without
  // rows marks the listed numbers fully carried in l_DDTag1 of the returns' own tables (the list
  // form of every other table), the deliveries staying as they were; with rows named nothing is
  // counted.
  EXPECT_EQ(Orders()->AlterDDTagDW(54, 1, "", "", ""), Variant());
  EXPECT_EQ(States(54), (Lines{Row(1, 1, "1"), Row(2, 0, "0")}));
  EXPECT_EQ(Orders()->AlterDDTagDW(54, 0, "1,2,", "", ""), Variant());
  EXPECT_EQ(States(54), (Lines{Row(1, 1, "1"), Row(2, 0, "0")}));
  // The list "1,2," is read here as numbers of returns: return 1 gets 2 in its head and its row,
  // and number 2 has no return.
  EXPECT_EQ(States(56, "l_DDTag1"), Lines{Row(1, 2, "2")});
  // Clears what the list call wrote, so that the next call can be seen to write nothing.
  accountSet_.Exec("update ta_56 set l_DDTag1 = null; update ta_57 set l_DDTag1 = null");
  EXPECT_EQ(Orders()->AlterDDTagDW(54, 0, "1,", "", "1,"), Variant());
  EXPECT_EQ(States(54), (Lines{Row(1, 1, "1"), Row(2, 0, "0")}));
  EXPECT_EQ(States(56, "l_DDTag1"), Lines{Row(1, "null", "null")});
  // A deleted return puts them back by the returns that still name them, stopped or not.
  SetState(54, 1, 3);
  EXPECT_EQ(Orders()->DeleteBillAlterDDDW(54, 1, 0, "", "", ""), Variant());
  EXPECT_EQ(Orders()->DeleteBillAlterDDDW(54, 2, 0, "", "", ""), Variant());
  // No return names delivery 1, so it falls back from 3 to 0. Return 1 names delivery 2, which
  // becomes 1.
  EXPECT_EQ(States(54), (Lines{Row(1, 0, "0"), Row(2, 1, "1")}));
}

TEST_F(CreateDDBillSetsTest, DeletingABillPutsTheBillSetOrdersBack) {
  Order(52, kDwOrderRows, 1, {{0, 9001, 10}}, 2);
  Order(52, kDwOrderRows, 2, {{0, 9001, 10}}, 3);
  Bill(54, kDeliveryRows, 1, {{1, 9001, 4}});
  Order(22, kRqOrderRows, 1, {{0, 601, 10}}, 2);
  Order(22, kRqOrderRows, 2, {{0, 601, 10}}, 3);
  Bill(26, kIssueRows, 1, {{2, 601, 4}});
  EXPECT_EQ(Orders()->DeleteBillAlterDDDW(52, 1, 0, "", "", ""), Variant());
  // Order 1 comes down from 2 to 1 and not to 0, because delivery 1 still names it.
  EXPECT_EQ(States(52, "l_DDTag1"), (Lines{Row(1, 1, "1"), Row(2, 3, "3")}));
  // A stopped billid is spared, but the listed orders are set not started all the same.
  EXPECT_EQ(Orders()->DeleteBillAlterDDDW(52, 2, 0, "1,2,", "", ""), Variant());
  // Order 1 goes to 0 although a delivery names it: with the last arguments empty, the listed
  // orders are not counted.
  EXPECT_EQ(States(52, "l_DDTag1"), (Lines{Row(1, 0, "0"), Row(2, 0, "0")}));
  EXPECT_EQ(Orders()->RQ_DeleteBillAlterDD(22, 1, 0, "", "", ""), Variant());
  // Here the last argument is filled, so the list is counted: no issue names order 1, which stays
  // 0, and issue 1 names order 2, which leaves the stopped state for 1.
  EXPECT_EQ(Orders()->RQ_DeleteBillAlterDD(22, 0, 0, "1,2,", "", "7,"), Variant());
  EXPECT_EQ(States(22, "l_DDTag1"), (Lines{Row(1, 0, "0"), Row(2, 1, "1")}));
  // Table 24 holds no orders of this bill set, so the call answers 1 and gives one message instead
  // of the empty Variant of success.
  EXPECT_EQ(Orders()->RQ_DeleteBillAlterDD(24, 1, 0, "", "", ""), Variant::Int(1));
  EXPECT_EQ(messages_.Count(), 1u);
}

TEST_F(CreateDDBillSetsTest, RqSavingRecountsContracts) {
  Order(18, kContractRows, 1, {{0, 501, 6}});
  Order(18, kContractRows, 2, {{0, 501, 6}});
  // Contract 1 is met in full, 6 of 6, and contract 2 in part, 1 of 6. The calls below start from
  // state 0 for both.
  Bill(20, kArrivalRows, 1, {{1, 501, 6}, {2, 501, 1}});
  EXPECT_EQ(Orders()->RQ_AlterDDTag(18, 1, "", "", ""), Variant());
  EXPECT_EQ(States(18, "l_DDTag1"), (Lines{Row(1, 2, "2"), Row(2, 0, "0")}));
  EXPECT_EQ(Orders()->RQ_AlterDDTag(18, 0, "2,2,", "", "1,"), Variant());
  EXPECT_EQ(States(18, "l_DDTag1"), (Lines{Row(1, 2, "2"), Row(2, 1, "1")}));
  // Without the last argument the list is taken as carried in full: contract 2 becomes 2 with 1 of
  // 6 arrived.
  EXPECT_EQ(Orders()->RQ_AlterDDTag(18, 0, "1,2,", "", ""), Variant());
  EXPECT_EQ(States(18, "l_DDTag1"), (Lines{Row(1, 2, "2"), Row(2, 2, "2")}));
}

TEST_F(CreateDDBillSetsTest, StatesSetAndReadDirectly) {
  Order(52, kDwOrderRows, 1, {{0, 9001, 10}}, db::Param::Null());
  Order(52, kDwOrderRows, 2, {{0, 9001, 10}}, 1);
  // The order was written with a null state, which reads as 0.
  EXPECT_EQ(Orders()->CheckDDDeleteDW(52, 1), Variant::Int(0));
  EXPECT_EQ(Orders()->AlterDDDW(52, 1, 3, ""), Variant());
  EXPECT_EQ(Orders()->CheckDDDeleteDW(52, 1), Variant::Int(3));
  // With billid 0 the list names the orders. The state is written as given, so order 1 leaves the
  // stopped state set just above.
  EXPECT_EQ(Orders()->AlterDDDW(52, 0, 1, "1,2,"), Variant());
  EXPECT_EQ(States(52, "l_DDTag1"), (Lines{Row(1, 1, "1"), Row(2, 1, "1")}));
  // There is no order 9, and the answer is the same 0 as for an order not started, so 0 does not
  // prove that the order exists.
  EXPECT_EQ(Orders()->CheckDDDeleteDW(52, 9), Variant::Int(0));
}

TEST_F(CreateDDBillSetsTest, ThePickersOfTheBillSets) {
  accountSet_.Exec("insert into ta_70 (l_id, l_3011) values (10001, '客户甲')");
  // Sales orders show the head fields of the deliveries they are defined on.
  Order(52, kDwOrderRows, 1, {}, db::Param::Null());
  Order(52, kDwOrderRows, 2, {}, 2);
  Order(52, kDwOrderRows, 3, {}, 1, Today(), 1);
  accountSet_.Exec("update ta_52 set ll_145 = 10001, ll_151 = 7");
  // Tag 1 lists orders 1 and 3, whose states are null and 1, and leaves out order 2 with state 2.
  // A null state is shown as 0. The row ids are queried because the test does not choose them. The
  // customer appears by name and, in the last column, by id.
  EXPECT_EQ(GridLines(Orders()->DDRecordDW(52, 1, 0, 0, "")),
            (Lines{"columns 10",
                   Row(Query("select l_id from ta_52 where l_billid = 1")[0], 0, 0, Today(), 1,
                       "制单人", "", "客户甲", 7, 10001),
                   Row(Query("select l_id from ta_52 where l_billid = 3")[0], 1, 1, Today(), 3,
                       "制单人", "", "客户甲", 7, 10001)}));
  // Plan orders are read with the sales orders' definition: the deliveries' head columns.
  Order(50, kPlanRows, 1, {}, 0);
  Order(22, kRqOrderRows, 1, {}, 0, Today(), 1);
  Order(22, kRqOrderRows, 2, {}, 3);
  Head(54, 1, db::Param::Null(), Today(), 0, "l_DDTag1");
  Head(54, 2, db::Param::Null(), Today(), 0, "l_DDTag1");
  Head(54, 3, 3, Today(), 0, "l_DDTag1");
  // Order 2 is stopped by l_stopDD alone, with its state still null, and order 3 by both. The VM
  // picker leaves out 2 even when named, but lists 3 when asked for state 3.
  accountSet_.Exec("update ta_54 set l_stopDD = 1 where l_billid in (2, 3)");
  struct Case {
    const char* why;
    std::function<Variant(ICreateDD&)> call;
    int columns;
    std::vector<int32_t> orders;
  } cases[] = {
      {"DW: tag 0 as tag 1, named orders kept",
       [](ICreateDD& o) { return o.DDRecordDW(52, 0, 2, 0, ""); },
       10,
       {1, 2, 3}},
      {"DW: a state", [](ICreateDD& o) { return o.DDRecordDW(52, 2, 0, 0, ""); }, 10, {2}},
      {"DW: the auditor", [](ICreateDD& o) { return o.DDRecordDW(52, 1, 0, 1, ""); }, 10, {3}},
      {"DW: no listing of the login date",
       [](ICreateDD& o) { return o.DDRecordDW(52, 4, 0, 0, ""); },
       10,
       {}},
      {"DW: plan orders", [](ICreateDD& o) { return o.DDRecordDW(50, 1, 0, 0, ""); }, 10, {1}},
      {"DW: not an order table",
       [](ICreateDD& o) { return o.DDRecordDW(54, 1, 0, 0, ""); },
       0,
       {-1}},
      {"VM: stopped orders left out even when named",
       [](ICreateDD& o) { return o.DDRecordVM(54, 1, 2, 0, "2,"); },
       10,
       {1}},
      {"VM: stopped orders listed by state",
       [](ICreateDD& o) { return o.DDRecordVM(54, 3, 0, 0, ""); },
       10,
       {3}},
      {"RQ: its own head fields, no auditor filter",
       [](ICreateDD& o) { return o.RQ_DDRecord(22, 1, 0, 1, ""); },
       17,
       {1}},
      {"RQ: named orders",
       [](ICreateDD& o) { return o.RQ_DDRecord(22, 1, 0, 0, "2,"); },
       17,
       {1, 2}},
  };
  for (const Case& c : cases) EXPECT_EQ(Listed(c.call(*Orders()), c.columns), c.orders) << c.why;
  EXPECT_EQ(messages_.Count(), 0u);
}

// VM orders are orders defined on a bill type, counted by their definition's item and quantity.
TEST_F(CreateDDBillSetsTest, VmCountsOnlyItsCountedProducts) {
  // Read before the bill is created, since the table numbers and field ids below are worked out
  // from them.
  const int32_t bill = NextId("ta_tablename"), f = NextId("ta_tablestruct");
  // ASSERT and not EXPECT, because the rows written later need the tables this call makes.
  ASSERT_EQ(
      Creator()->CreateNewBill("领料单", "", 4, 2,
                               "产品\t整数型\t80\t居右\t0\t0\t9\t20\t\t0\t0\t允许\t改变\t否\t\t\t;"
                               "数量\t浮点型\t60\t居右\t0\t0\t0\t0\t\t0\t0\t允许\t改变\t否\t\t\t;",
                               "生产管理", "", ""),
      Variant());
  // The bill takes two table numbers, bill for its head and bill + 1 for its rows, so the order
  // defined next gets bill + 2.
  const int32_t order = bill + 2;
  ASSERT_EQ(Orders()->CreateDD("领料计划", "生产管理", 11, bill, f, f + 1, 0), Variant());
  // One pair serves both tables, because the order is defined on the bill's own fields f and f +
  // 1.
  const RowFields fields{f, f + 1};
  // Products 9001 and 9003 lie under a category of l_type 0 (or none), 9002 under one of 1.
  accountSet_.Exec("insert into ta_7 (l_id, l_type) values (70001, 0), (70002, 1), (70003, null)");
  accountSet_.Exec(
      "insert into ta_8 (l_id, l_firstid) values (9001, 70001), (9002, 70002), (9003, 70003)");
  // Order 1 mixes a counted product with one that is not, order 2 has just a counted one, and
  // order 3 is stopped and has none that counts. The one bill row covers the 5 of item 9001 in
  // order 1.
  Head(order, 1, 0);
  Rows(order + 1, 1, fields, {{0, 9001, 5}, {0, 9002, 5}}, 0);
  Head(order, 2, 0);
  Rows(order + 1, 2, fields, {{0, 9003, 5}}, 0);
  Head(order, 3, 3);
  Rows(order + 1, 3, fields, {{0, 9002, 5}}, 3);
  Rows(bill + 1, 1, fields, {{1, 9001, 5}});
  // Open counted products give partly carried at once, bill rows or not.
  for (int32_t number : {1, 2, 3}) EXPECT_EQ(Orders()->AlterDDTagVM(order, number, ""), Variant());
  // Order 1 has no counted product open and gets 2 on both rows, though none of item 9002 was
  // delivered. Order 2 still has 5 of item 9003 open and gets 1. Order 3 has nothing that counts,
  // so it goes from stopped to 2.
  EXPECT_EQ(States(order), (Lines{Row(1, 2, "2,2"), Row(2, 1, "1"), Row(3, 2, "2")}));
  EXPECT_EQ(Orders()->AlterDDTagVM(order, 0, "2,"), Variant());
  // The list form sets order 2 to 2 without counting, with its 5 still open.
  EXPECT_EQ(States(order), (Lines{Row(1, 2, "2,2"), Row(2, 2, "2"), Row(3, 2, "2")}));
  // A table with no complete order definition changes nothing.
  EXPECT_EQ(Orders()->AlterDDTagVM(54, 1, ""), Variant());
  EXPECT_EQ(messages_.Count(), 0u);
}

}  // namespace
}  // namespace koval::test
