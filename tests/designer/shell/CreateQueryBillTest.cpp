/*
 * Checks that the bill query designer stores a query as a definition of kind 6 which points at the
 * detail entry of a bill or an order and gets no data table. The fixture stores a bill first and
 * the tests use it as the source. They fill the form through Compose, confirm, and compare the
 * messages and the rows of ta_tablename. A modified query is stored again under another id.
 */
#include "designer/shell/CreateQueryBill.h"

#include <gtest/gtest.h>

#include "server/bills/ICreateDD.h"
#include "tests/designer/shell/DesignerFixture.h"

namespace koval::designer {
namespace {

class CreateQueryBillTest : public DesignerTest {
 protected:
  // The base fixture is constructed before bill_, so StoredBill can already run in the initializer
  // list.
  CreateQueryBillTest() : bill_(StoredBill("进货单")) {}

  // A source that is not in the list makes findText return -1, which leaves no bill selected.
  static void Compose(CreateQueryBill& d, const QString& name, const QString& source) {
    d.NewButton->click();
    d.NameEdit->setText(name);
    d.ModuleCombo->setCurrentText("查询报表");
    d.BillCombo->setCurrentIndex(d.BillCombo->findText(source));
  }
  // l_tablename comes last, so a test can cut it off at the last bar when it contains an id not
  // known beforehand.
  Lines QueryRows(const std::string& name) const {
    return Query(
        "select l_type || '|' || l_sourcetableid || '|' || l_extern || '|' || l_tablename "
        "from ta_tablename where l_name = $1 order by l_id",
        {name});
  }

  // Id of the bill's main entry; its detail entry has the next id, bill_ + 1, and that is the one
  // a query stores.
  int32_t bill_;
};

TEST_F(CreateQueryBillTest, AQueryNamesTheDetailEntryOfItsSourceBillOrOrder) {
  auto orders = com::CreateInstance<ICreateDD>("Billcore.CreateDD");
  const Lines fields = FieldIds(bill_ + 1);
  // The order is built on the bill and its first two detail fields; an empty return means success.
  ASSERT_TRUE(orders
                  ->CreateDD("进货订单", "采购管理", 11, bill_, std::stoi(fields[0]),
                             std::stoi(fields[1]), 0)
                  .isEmpty());
  const int32_t order = IdOf("进货订单", 11);

  auto d = Open<CreateQueryBill>();
  Compose(*d, "进货查询", "进货单");
  d->ConfirmButton->click();
  Compose(*d, "订单查询", "进货订单");
  d->ConfirmButton->click();
  EXPECT_EQ(TakeTexts(), (Lines{"创建单据查询成功!", "创建单据查询成功!"}));
  const int32_t query = IdOf("进货查询", 6);
  ASSERT_GT(query, 0);
  // With bill 30 and query 40 the row reads 6|31|查询报表|ta_40: the table name is filled in although
  // no such table exists.
  EXPECT_EQ(QueryRows("进货查询"),
            Lines{"6|" + std::to_string(bill_ + 1) + "|查询报表|ta_" + std::to_string(query)});
  EXPECT_EQ(QueryRows("订单查询"), Lines{"6|" + std::to_string(order + 1) + "|查询报表|ta_" +
                                         std::to_string(IdOf("订单查询", 6))});
  // No table of its own.
  EXPECT_TRUE(ColumnsOf("ta_" + std::to_string(query)).empty());
}

TEST_F(CreateQueryBillTest, RefusalsStoreNothing) {
  auto d = Open<CreateQueryBill>();
  struct Case {
    QString name, module;
    bool source;
    const char* told;
  } cases[] = {
      {"", "查询报表", true, "表名称不能为空!"},
      {"采购管理", "查询报表", true, "表名称已经存在,请重新输入!"},
      {"新查询", "", true, "必须选择所属模块!"},
      {"新查询", "查询报表", false, "必须选择单据!"},
  };
  for (const Case& c : cases) {
    d->NewButton->setEnabled(true);
    Compose(*d, c.name, "进货单");
    // Compose has already chosen a valid module and bill, so these two lines take away what the
    // case wants missing.
    d->ModuleCombo->setCurrentText(c.module);
    if (!c.source) d->BillCombo->setCurrentIndex(-1);
    d->ConfirmButton->click();
    EXPECT_EQ(TakeTexts(), Lines{c.told}) << c.told;
  }
  EXPECT_EQ(IdOf("新查询", 6), 0);
}

TEST_F(CreateQueryBillTest, AModifiedQueryIsStoredAnewUnderItsOwnName) {
  {
    // The block ends the scope of the creating designer before the modifying one opens.
    auto d = Open<CreateQueryBill>();
    Compose(*d, "进货查询", "进货单");
    d->ConfirmButton->click();
  }
  const int32_t query = IdOf("进货查询", 6);
  auto d = OpenForModify<CreateQueryBill>(query);
  EXPECT_EQ(d->NameEdit->text(), "进货查询");
  EXPECT_EQ(d->BillCombo->currentText(), "进货单");
  EXPECT_EQ(d->ModuleCombo->currentText(), "查询报表");
  d->NewButton->click();
  EXPECT_EQ(d->NewButton->text(), "修   改(&F)");
  d->ModuleCombo->setCurrentText("采购管理");
  d->ConfirmButton->click();
  EXPECT_EQ(TakeTexts(), (Lines{"创建单据查询成功!", "修改单据查询成功!"}));
  const Lines ids = IdsNamed("进货查询");
  ASSERT_EQ(ids.size(), 1u);
  // IdsNamed gives id:kind, so a different text with one entry left means the query was replaced.
  EXPECT_NE(ids[0], std::to_string(query) + ":6");
  EXPECT_EQ(QueryRows("进货查询")[0].substr(0, QueryRows("进货查询")[0].rfind('|')),
            "6|" + std::to_string(bill_ + 1) + "|采购管理");
}

}  // namespace
}  // namespace koval::designer
