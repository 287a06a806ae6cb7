// What month-end costing cannot cost, told to the operator: the product rows of a bill type
// designed after the delivered set (it has no costing role), or of one whose roles lack the
// product or the quantity, in the periods asked.
#include <gtest/gtest.h>

#include "tests/server/period/MonthSettleFixture.h"
#include "tests/support/DesignerChanges.h"

namespace koval::test {
namespace {

class MonthSettleUncostedTest : public MonthSettleFixture {
 protected:
  // A bill type designed in Formsmith: a product looked up in the products, and a quantity.
  int32_t DesignedBill(const std::string& name) {
    const int32_t id = NextId("ta_tablename");
    EXPECT_EQ(Creator()->CreateNewBill(
                  name, "1\t1\t单号\t编辑框\t\t\t允许为空\t\t;", 4, 2,
                  "产品\t整数型\t80\t居左\t0\t0\t9\t20\t\t0\t0\t允许为空\t跟着源改变\t否\t\t;"
                  "数量\t浮点型\t60\t居右\t1\t0\t0\t0\t\t0\t0\t允许为空\t跟着源改变\t否\t\t;",
                  "库存管理", "", ""),
              Variant());
    return id;
  }
  // A row of the detail table with the product (0: none) in its first field.
  void Row(int32_t bill, const std::string& date, int32_t product) {
    const std::string field =
        Query("select l_id from ta_tablestruct where L_tablenameID = $1 order by l_number",
              {bill + 1})
            .at(0);
    accountSet_.Exec("insert into ta_" + S(bill + 1) + " (l_id, l_billid, l_date, l_" + field +
                         ") values (1, 1, $1::timestamp, $2)",
                     {date, product});
  }
  Lines Uncosted(std::initializer_list<int32_t> months) {
    return GridLines(Settlement()->UncostedBills(2006, Months(months)));
  }
};

TEST_F(MonthSettleUncostedTest, TheProductRowsCostingCannotCostAreNamedWithTheirNumber) {
  const int32_t designed = DesignedBill("领料登记单");
  Row(designed, "2006-03-05", kProductA);
  Row(designed, "2006-03-20", kProductB);
  Row(designed, "2006-04-02", kProductA);
  Row(designed, "2006-03-21", 0);  // names no product
  // Bills of the delivered set with products: a receipt is costed, a contract moves no stock.
  SaveBill(bills::kPurchaseReceipt, "2006-03-06", {{2, S(kWarehouseA)}},
           {{{88, S(kProductA)}, {72, "5"}, {3017, "2"}, {2017, "10"}}});
  accountSet_.Exec(
      "insert into ta_19 (l_id, l_billid, l_date, l_103) values (1, 1, '2006-03-07', $1)",
      {kProductA});
  struct Case {
    const char* why;
    std::initializer_list<int32_t> months;
    Lines told;
  } cases[] = {
      {"March", {3}, {"columns 2", "领料登记单|2"}},
      {"March and April", {3, 4}, {"columns 2", "领料登记单|3"}},
      {"the opening period", {0}, {"columns 2"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Uncosted(c.months), c.told) << c.why;

  // A stock bill whose quantity lost its role is no longer costed either. No designer takes a
  // role away (the writer refuses): an older set's bill type may lack it.
  accountSet_.Exec("update ta_tablestruct set l_FliedProperty = null where l_id = 72");
  RecordUsesAsTheUpgradeDoes(accountSet_);
  EXPECT_EQ(Uncosted({3}), (Lines{"columns 2", "采购入库单|1", "领料登记单|2"}));
  EXPECT_EQ(messages_.Count(), 0u);
}

}  // namespace
}  // namespace koval::test
