// Stock for picked rows through the account set's procedures, and the unit and price lookups,
// on the delivered bill set.
#include <gtest/gtest.h>

#include "tests/server/trees/TreeFixture.h"

namespace koval::test {
namespace {

class TreeStockTest : public TreeFixture {
 protected:
  // Product 10001 (category 0) and material 20001 (category 1): 5 and 7.25 received into
  // warehouse 1 on 2024-03-01, 2 of the product issued on 2024-03-05 and 3 received into
  // warehouse 2 on 2024-03-10; the second quantities 2.5, 1, 0.5 and 1 count for nothing.
  void AddStock() {
    accountSet_.Exec(
        "insert into ta_9 (l_id, l_firstid, l_number, l_20) values"
        " (10001, 10000, 1, '成品'), (20001, 20000, 1, '原料');"
        "insert into ta_40 (l_billid, l_date, ll_99) values (1, '2024-03-01', 1),"
        " (2, '2024-03-10', 2);"
        "insert into ta_41 (l_billid, l_date, l_153, l_159, l_162) values"
        " (1, '2024-03-01', 10001, 5, 2.5), (1, '2024-03-01', 20001, 7.25, 1),"
        " (2, '2024-03-10', 10001, 3, 1);"
        "insert into ta_42 (l_billid, l_date, ll_107) values (1, '2024-03-05', 1);"
        "insert into ta_43 (l_billid, l_date, l_166, l_172, l_175) values"
        " (1, '2024-03-05', 10001, 2, 0.5)");
  }
  Lines Chosen() { return Query("select l_id from ta_table_cpck order by l_id"); }
};

TEST_F(TreeStockTest, CPTreeDlgKCAnswersTheStockOfTheChosenRowsAtTheDate) {
  AddStock();
  struct Case {
    std::string date, ids;
    Lines rows;
  } cases[] = {
      {"2024-03-05", "10001", {"columns 2", "10001|3.00000000"}},
      // A product is counted as its bills moved it: the material's 7.25 stays 7.25.
      {"2024-03-31", "10001,20001,99999", {"columns 2", "10001|6.00000000", "20001|7.25000000"}},
      {"2024-03-31", "20001, 10001", {"columns 2", "10001|6.00000000", "20001|7.25000000"}},
      {"", "10001", {"columns 2", "10001|0.00000000"}},  // the empty date is 1900-01-01
      {"2024-03-31", "", {"columns 2"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GridLines(Trees()->CPTreeDlgKC(c.date, c.ids, 9)), c.rows) << c.ids;
  EXPECT_EQ(Chosen(), Lines{});
  EXPECT_EQ(messages_.Count(), 0u);
}

// A product's stock past 2^31, up to the figures' bound and past it as a sum, and with a fraction:
// answered as the bills moved it, for every workstation alike.
TEST_F(TreeStockTest, CPTreeDlgKCAnswersEveryStockWhole) {
  AddStock();
  accountSet_.Exec(
      "insert into ta_40 (l_billid, l_date, ll_99) values (3, '2024-04-01', 1),"
      " (4, '2024-04-02', 1);"
      "insert into ta_41 (l_billid, l_date, l_153, l_159, l_162) values"
      " (3, '2024-04-01', 10001, 3000000000, 0), (3, '2024-04-01', 20001, 0.5, 0),"
      " (4, '2024-04-02', 10001, 999999999999.75, 0);"
      "insert into ta_42 (l_billid, l_date, ll_107) values (2, '2024-03-20', 1);"
      "insert into ta_43 (l_billid, l_date, l_166, l_172, l_175) values"
      " (2, '2024-03-20', 10001, 3.25, 0)");
  struct Case {
    std::string date, ids;
    Lines rows;
  } cases[] = {
      {"2024-03-20", "10001", {"columns 2", "10001|2.75000000"}},
      {"2024-04-01", "10001,20001", {"columns 2", "10001|3000000002.75000000", "20001|7.75000000"}},
      {"2024-04-02", "10001", {"columns 2", "10001|1003000000002.50000000"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GridLines(Trees()->CPTreeDlgKC(c.date, c.ids, 9)), c.rows) << c.date;
  EXPECT_EQ(messages_.Count(), 0u);
}

// A receipt stored before such figures were refused holds quantities no stock sum can carry: the
// stock lookup names that bill, in place of a failure every workstation would meet alike.
TEST_F(TreeStockTest, AStoredFigureNoSumCanCarryIsNamedByItsBill) {
  AddStock();
  accountSet_.Exec(
      "insert into ta_40 (l_billid, l_date, ll_99) values (3, '2024-03-02', 1);"
      "insert into ta_41 (l_id, l_billid, l_date, l_153, l_159, l_162) values"
      " (1, 3, '2024-03-02', 10001, 1e308, 0), (2, 3, '2024-03-02', 10001, 1e308, 0)");
  const std::string bill = Query("select rtrim(l_name) from ta_tablename where l_id = 40")[0];
  const std::string field =
      Query("select rtrim(L_FliedName) from ta_tablestruct where l_id = 159")[0];
  auto trees = Trees();
  EXPECT_EQ(trees->CPTreeDlgKC("2024-03-31", "10001", 9), Variant());
  EXPECT_TRUE(trees.Failed());
  ASSERT_EQ(messages_.Count(), 1u);
  EXPECT_EQ(messages_.Messages()[0].text, "以下单据的数字超出范围,请更正后再试:\n" + bill +
                                              "第3号单据第1行的" + field + ": 1e+308\n" + bill +
                                              "第3号单据第2行的" + field + ": 1e+308\n");
}

TEST_F(TreeStockTest, TheChosenRowsStayInTheWorkTableUntilTheNextCall) {
  AddStock();
  std::string many = "20001";
  for (int32_t id = 30001; id < 31500; ++id) many += "," + std::to_string(id);
  many += ",10001";
  EXPECT_EQ(GridLines(Trees()->CPTreeDlgKC("2024-03-31", many, 9)),
            (Lines{"columns 2", "10001|6.00000000", "20001|7.25000000"}));
  EXPECT_EQ(Chosen(), (Lines{"10001", "20001"}));
  // A list that is no list of ids fails the call and leaves the table as it was.
  EXPECT_EQ(Trees()->CPTreeDlgKC("2024-03-31", "10001,1 or 1=1", 9), Variant());
  ASSERT_EQ(messages_.Count(), 1u);
  EXPECT_EQ(messages_.Messages()[0].text, "整数列表格式不正确: \"10001,1 or 1=1\"");
  EXPECT_EQ(Chosen(), (Lines{"10001", "20001"}));
}

TEST_F(TreeStockTest, RQ_CPTreeDlgKCAnswersWhatTheProjectReceivedAndIssued) {
  AddStock();
  accountSet_.Exec(
      "insert into ta_14 (l_billid, ll_13) values (1, 7), (2, 8);"
      "insert into ta_15 (l_billid, l_88, l_72) values (1, 10001, 10), (2, 10001, 50);"
      "insert into ta_12 (l_billid, ll_4) values (1, 7), (2, 8);"
      "insert into ta_13 (l_billid, l_80, l_3014) values (1, 10001, 4), (1, 10001, 0.5),"
      " (2, 20001, 100)");
  EXPECT_EQ(GridLines(Trees()->RQ_CPTreeDlgKC("", "10001,20001", 9, 7)),
            (Lines{"columns 3", "10001|10.00000000|4.50000000", "20001|0.00000000|0.00000000"}));
  EXPECT_EQ(GridLines(Trees()->RQ_CPTreeDlgKC("", "20001", 9, 8)),
            (Lines{"columns 3", "20001|0.00000000|100.00000000"}));
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(TreeStockTest, CPZSLConvertsALargerUnitIntoBaseUnits) {
  accountSet_.Exec(
      "insert into ta_9 (l_id, l_766, l_1228, l_1304, l_1229) values (10001, 2, 12, 3, 10),"
      " (10002, 3, 12, 3, 10)");
  struct Case {
    int32_t product;
    double quantity;
    int32_t unit;
    std::string base;
  } cases[] = {
      {10001, 2, 2, "240.000000"},  // the first unit
      {10001, 2, 3, "20.000000"},   // the second unit
      {10001, 2, 1, "0.000000"},    // the base unit itself
      {10002, 2, 3, "20.000000"},   // both units: the second wins
      {99999, 2, 0, "0.000000"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Trees()->CPZSL(c.product, c.quantity, c.unit), Variant::Text(c.base))
        << c.product << " " << c.unit;
}

TEST_F(TreeStockTest, PriceLevelsOfProductsAndCustomers) {
  accountSet_.Exec(
      "insert into ta_9 (l_id, l_1245, l_27, l_28, l_29) values (10001, 1.5, 2, 3.25, 4),"
      " (10002, 1, 1, null, 1);"
      "insert into ta_11 (l_id, l_2212) values (10000, 2), (20000, null)");
  EXPECT_EQ(GridLines(Trees()->DWCPDJ(10001)),
            (Lines{"columns 4", "1.50000000|2.00000000|3.25000000|4.00000000"}));
  EXPECT_EQ(GridLines(Trees()->DWCPDJ(99999)), Lines{"columns 4"});
  EXPECT_EQ(Trees()->DW_KHJB(10000), Variant::Int(2));
  EXPECT_EQ(Trees()->DW_KHJB(20000), Variant::Int(0));
  EXPECT_EQ(Trees()->DW_KHJB(99999), Variant::Int(0));
  struct Case {
    int32_t product, level;
    std::string list, prices;
  } cases[] = {
      {10001, 2, "", "3.250000"},
      {10001, 0, "", "1.500000"},
      {99999, 1, "", ""},
      {0, 2, "10001,99999,10002,", "3.250000,,0.000000,"},
      {0, 3, "10002,10001", "1.000000,"},  // text after the last comma is not read
  };
  for (const Case& c : cases)
    EXPECT_EQ(Trees()->DW_KHDJ(c.product, c.level, c.list), Variant::Text(c.prices)) << c.list;
  EXPECT_EQ(messages_.Count(), 0u);
  EXPECT_EQ(Trees()->DW_KHDJ(10001, 4, ""), Variant());
  ASSERT_EQ(messages_.Count(), 1u);
  EXPECT_EQ(messages_.Messages()[0].text, "价格级别不正确: 4");
}

TEST_F(TreeStockTest, VM_QGDAnswersTheLatestValueUpToTheDate) {
  accountSet_.Exec(
      "insert into ta_14 (l_billid, l_62, l_date, al_67) values"
      " (1, 10001, '2024-03-01', 'A'), (2, 10001, '2024-03-05', 'B  '),"
      " (3, 10001, '2024-03-05', 'C  '), (4, 10001, '2024-04-01', 'D'),"
      " (5, 10002, '2024-03-01', null)");
  struct Case {
    int32_t item;
    std::string date, value;
  } cases[] = {
      {10001, "2024-03-31", "C"},  // the latest date, then the highest bill number
      {10001, "2024-03-04", "A"}, {10001, "2024-02-01", ""}, {10001, "", ""},
      {10002, "2024-12-31", "0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Trees()->VM_QGD(c.item, c.date), Variant::Text(c.value)) << c.date;
  EXPECT_EQ(messages_.Count(), 0u);
  EXPECT_EQ(Trees()->VM_QGD(10001, "2024-13-45"), Variant());
  EXPECT_EQ(messages_.Count(), 1u);
}

}  // namespace
}  // namespace koval::test
