#include "tests/server/bills/BillTableFixture.h"

namespace koval::test {
namespace {

const std::string kHead = "1,'急件',50004,7,";
const std::string kRow1 = "50004,'2.5','2024-03-01',3,'电汇',50004,'第一行',\t;";
const std::string kRow2 = "0,'4','',0,'',0,'',\t;";

class BillTableLoad : public BillTableFixture {
 protected:
  void SetUp() override { bill_ = DefineTestBill(); }
  // Bill `number` of the test bill, with the two rows.
  void SaveBill(int32_t number, const std::string& ddMoreBill = "") {
    BillSaveRecord record = Record(number, false);
    record.DDMoreBill = ddMoreBill;
    record.DDDate = "2024-02-20";
    ASSERT_EQ(Save(bill_.id, record, kRow1 + kRow2, kHead, "8,9,", "31,32,"), Variant::Int(number));
  }
  std::string HeadRow(int32_t lid, int32_t number, const std::string& orders) {
    return Row(lid, number, bill_.id + 1, "2024-03-05", LoggedInOperator(), 0, "", orders, 0, 0,
               // shown: the warehouse, the text, the product as the tree picker shows it, the
               // handler; four empty texts; then the stored values
               "成品库", "急件", "称重商品", "销售部", "", "", "", "", 1, "急件", kProduct, 7);
  }
  Lines BodyRows(int32_t number) {
    return {Row(number, bill_.id, "称重商品", "2.50000000", "2024-03-01", "电汇", "称重商品",
                "第一行", kProduct, 3, kProduct),
            Row(number, bill_.id, "", "4.00000000", "", "", "", "", 0, 0, 0)};
  }

  TestBill bill_;
};

TEST_F(BillTableLoad, TheHeadRowShowsItsLookupsAndKeepsTheStoredValues) {
  SaveBill(1);
  EXPECT_EQ(GridLines(Bills()->FillBill(bill_.id, 1)), (Lines{"columns 22", HeadRow(1, 1, "0")}));
  EXPECT_EQ(messages_.Count(), 0u);
}

// The several source bills taken over at once stand where the one source order stands.
TEST_F(BillTableLoad, TheSourceBillsOfTheHead) {
  SaveBill(1, "12,15,");
  SaveBill(2);
  EXPECT_EQ(GridLines(Bills()->FillBill(bill_.id, 1)),
            (Lines{"columns 22", HeadRow(1, 1, "12,15,")}));
  EXPECT_EQ(GridLines(Bills()->FillBill(bill_.id, 2)), (Lines{"columns 22", HeadRow(2, 2, "0")}));
}

TEST_F(BillTableLoad, TheColumnsFollowTheNumberOfHeadFields) {
  struct Case {
    const char* why;
    int32_t table;
    int columns;
  } cases[] = {
      // Texts filled up to eight, so that the stored values start at column 18.
      {"one head field", 28, 19},
      {"four head fields", bill_.id, 22},
      {"seven head fields", 22, 25},
      {"a bill type without head fields: nothing to move", 24, 10},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GridLines(Bills()->FillBill(c.table, 5)), Lines{"columns " + S(c.columns)}) << c.why;
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(BillTableLoad, TheRowsShowLookupsCompanionsAndOneStepFurther) {
  SaveBill(1);
  EXPECT_EQ(GridLines(Bills()->FillBillGrid(bill_.id, 1)),
            Joined(Lines{"columns 11"}, BodyRows(1)));
}

TEST_F(BillTableLoad, BillOneMeansTheLowestNumberStored) {
  auto bills = Bills();
  EXPECT_EQ(GridLines(bills->FillBill(bill_.id, 1)), Lines{"columns 22"});
  EXPECT_EQ(GridLines(bills->FillBillGrid(bill_.id, 1)), Lines{"columns 11"});
  for (int32_t number : {5, 3, 7}) SaveBill(number);
  EXPECT_EQ(GridLines(bills->FillBill(bill_.id, 1)), (Lines{"columns 22", HeadRow(2, 3, "0")}));
  EXPECT_EQ(GridLines(bills->FillBillGrid(bill_.id, 1)), Joined(Lines{"columns 11"}, BodyRows(3)));
  EXPECT_EQ(GridLines(bills->FillSelectNumber(bill_.id, 1)), Lines{"columns 3"});
}

TEST_F(BillTableLoad, TheRowsOfSeveralBills) {
  for (int32_t number : {1, 12, 15}) SaveBill(number);
  EXPECT_EQ(GridLines(Bills()->FillBillDDMore(bill_.id, "15,1,")),
            Joined(Joined(Lines{"columns 11"}, BodyRows(1)), BodyRows(15)));
  // The list's last character is its closing comma, and goes.
  EXPECT_EQ(GridLines(Bills()->FillBillDDMore(bill_.id, "12")),
            Joined(Lines{"columns 11"}, BodyRows(1)));
  EXPECT_EQ(messages_.Count(), 0u);
  for (const char* list : {"", "1;delete from ta_1,", "1,x,"}) {
    messages_.Clear();
    EXPECT_EQ(Bills()->FillBillDDMore(bill_.id, list), Variant()) << list;
    EXPECT_EQ(messages_.Count(), 1u) << list;
  }
}

TEST_F(BillTableLoad, TheOrderLinksOfTheRows) {
  SaveBill(4);
  EXPECT_EQ(GridLines(Bills()->FillSelectNumber(bill_.id, 4)),
            (Lines{"columns 3", Row(8, 31, "2024-02-20"), Row(9, 32, "2024-02-20")}));
}

TEST_F(BillTableLoad, AnOrderReadsWithTheDefinitionsOfItsBillType) {
  ASSERT_EQ(Save(52, Record(0, true), "50004,'3','0','10','30',1,0,\t;", "0,12,"), Variant::Int(1));
  EXPECT_EQ(GridLines(Bills()->FillBill(52, 1)),
            (Lines{"columns 20", Row(1, 1, 53, "2024-03-05", LoggedInOperator(), 0, "", "0", 0, 0,
                                     "", "12", "", "", "", "", "", "", 0, 12)}));
  EXPECT_EQ(GridLines(Bills()->FillBillGrid(52, 1)),
            (Lines{"columns 11", Row(1, 52, "称重商品", "3.00000000", "0.00000000", "10.00000000",
                                     "30.00000000", "成品库", "0.00000000", kProduct, 1)}));
}

// The product rows of the bill types laid out as the VM bill set lays them out: heads in ta_39,
// ta_41 and ta_43, rows in the next table, whose products (ta_8) hang under product-tree nodes
// (ta_7) of l_type 0. The delivered set carries those columns, whatever the tables are in it.
TEST_F(BillTableLoad, OnlyTheRowsOfFinishedProducts) {
  accountSet_.Exec(
      "insert into ta_7 (l_id, l_type) values (501, 0), (502, 1), (503, null);"
      "update ta_8 set l_firstid = 501 where l_id = 10000;"
      "update ta_8 set l_firstid = 502 where l_id = 20000;"
      "update ta_8 set l_firstid = 503 where l_id = 30000;");
  for (const auto& [bill, product] : {std::pair{39, 114}, {41, 122}, {43, 130}}) {
    accountSet_.Exec("insert into ta_" + S(bill) + " (l_id, l_billid) values (1, 1), (2, 2)");
    accountSet_.Exec("insert into ta_" + S(bill + 1) + " (l_billid, l_fathertableid, l_" +
                         S(product) +
                         ") values ($1, $2, 10000), ($1, $2, 20000), ($1, $2, 30000)," +
                         " ($1, $2, 40000), (2, $2, 10000)",
                     {1, bill});
    EXPECT_EQ(GridLines(Bills()->FillBillGridVM(bill, 1)),
              (Lines{"columns 2", Row(1, bill), Row(1, bill)}))
        << bill;
  }
  EXPECT_EQ(messages_.Count(), 0u);
  // Another bill type has no product column to filter on.
  EXPECT_EQ(Bills()->FillBillGridVM(28, 1), Variant());
  EXPECT_EQ(messages_.Count(), 1u);
}

}  // namespace
}  // namespace koval::test
