// The cost-component grid on the delivered bill and bill-of-material tables (184, 188, 190, 173)
// and the products (ta_9).
#include "tests/server/bills/BillSetsFixture.h"

namespace koval::test {
namespace {

const std::string kDay = "2024-03-05";

class BillTableCostGrid : public BillSetsFixture {
 protected:
  void SetUp() override {
    // Products: a parent, two components, one without divisor, a parent without components,
    // and a parent of a quantity too small to count.
    accountSet_.Exec(
        "insert into ta_9 (l_id, l_firstid, l_20, l_21, l_22, l_800) values"
        " (10001, 10000, '成品甲', null, null, 2), (10002, 10000, '原料乙', '规格', '型号', 1),"
        " (10003, 10000, '原料丙', null, null, 1), (10005, 10000, '杂项', null, null, 0),"
        " (10004, 10000, '成品丁', null, null, 1), (10006, 10000, '成品戊', null, null, 1)");
    Component(10001, 10002, 2, 3);
    Component(10001, 10003, 0.5, nullptr);
    Component(10006, 10002, 1, 1);
  }
  void Component(int32_t parent, int32_t part, double quantity, const db::Param& price) {
    Put(173, "l_id, l_Fatherid, l_690, l_694, l_695", {++bom_, parent, part, quantity, price});
  }
  void BillRow(int32_t bill, int32_t item, const char* colour, double quantity) {
    PutRow(184, bill, ++rows_, "l_809, l_810, l_811, l_813", {item, colour, "L", quantity});
  }
  void Used(int32_t item, double quantity, const std::string& day = kDay) {
    PutRow(190, 1, ++rows_, "l_date, l_823, l_827", {day, item, quantity});
  }
  void Added(int32_t item, double quantity, double price, double amount) {
    PutRow(188, 1, ++rows_, "l_date, l_816, l_819, l_820, l_821",
           {kDay, item, price, quantity, amount});
  }
  // The day's added rows every case has: a component, the price of the one without, an item
  // without divisor.
  void DayRows() {
    Added(10002, 2, 3, 6);
    Added(10003, 1, 5, 5);
    Added(10005, 7, 1, 7);
  }

  int32_t bom_ = 0;
  int32_t rows_ = 0;
};

TEST_F(BillTableCostGrid, TheBillIsBrokenDownIntoItsComponents) {
  BillRow(1, 10001, "红", 5);
  BillRow(1, 10001, "红", 1);
  BillRow(1, 10001, "蓝", 4);  // a group of its own
  BillRow(1, 10004, "红", 3);  // no components
  BillRow(1, 10006, "红", 0.000000005);
  BillRow(2, 10001, "红", 100);  // another bill
  Used(10001, 4);                // two in the parent's units, off each group
  Used(10001, 50, "2024-03-06");
  DayRows();
  // 10002: 2 × (6 − 2) + 2 × (4 − 2) − 2 at 3; 10003: 0.5 × 4 + 0.5 × 2 without price, − 1 at 5;
  // 10005: nothing in its units, so no price.
  EXPECT_EQ(GridLines(Bills()->FillCBBillGrid(183, 1, kDay)),
            (Lines{"columns 12",
                   Row(0, 0, "原料乙", "规格", "型号", "4.20000000", "10.00000000", "42.00000000",
                       "", 10002, 10002, 10002),
                   Row(0, 0, "原料丙", "", "", "2.50000000", "2.00000000", "5.00000000", "", 10003,
                       10003, 10003),
                   Row(0, 0, "杂项", "", "", "0.00000000", "0.00000000", "7.00000000", "", 10005,
                       10005, 10005)}));
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(BillTableCostGrid, ABillWithoutRowsAnswersTheDaysRows) {
  DayRows();
  EXPECT_EQ(Cells(Bills()->FillCBBillGrid(183, 9, kDay), {9, 5, 6, 7}),
            (Lines{Row(10002, "-3.00000000", "-2.00000000", "6.00000000"),
                   Row(10003, "-5.00000000", "-1.00000000", "5.00000000"),
                   Row(10005, "0.00000000", "0.00000000", "7.00000000")}));
  EXPECT_EQ(GridLines(Bills()->FillCBBillGrid(183, 9, "2024-03-07")), Lines{"columns 12"});
}

// The scratch table is the call's own: a table of that name in the account set (the stocktaking
// import's) stays as it is, and nothing of the call is left behind.
TEST_F(BillTableCostGrid, TheScratchTableIsTheCallsOwn) {
  accountSet_.Exec(
      "create table ta_a (l_codeid int, l_ZL double precision, l_count double precision);"
      "insert into ta_a values (1, 2, 3)");
  BillRow(1, 10001, "红", 2);
  EXPECT_EQ(Cells(Bills()->FillCBBillGrid(183, 1, kDay), {9, 6}),
            (Lines{Row(10002, "4.00000000"), Row(10003, "1.00000000")}));
  EXPECT_EQ(Query("select * from ta_a"), Lines{"1|2|3"});
  EXPECT_EQ(Query("select count(*) from pg_class where relname = 'ta_a'"), Lines{"1"});
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(BillTableCostGrid, ADayTheDatabaseCannotReadFailsTheCall) {
  BillRow(1, 10001, "红", 2);
  EXPECT_EQ(Bills()->FillCBBillGrid(183, 1, "2024-13-45"), Variant());
  ASSERT_EQ(messages_.Count(), 1u);
  EXPECT_EQ(messages_.Messages()[0].caption, "提示");
}

}  // namespace
}  // namespace koval::test
