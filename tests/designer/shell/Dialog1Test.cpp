/*
 * Drives the list of stored definitions: how kind numbers and names convert, which rows the grid
 * shows, and what deleting the current row does. The fixture stores one bill for each dialog test,
 * and the tests follow its id through the grid, the database and the definition tree. A click on a
 * cell makes a row current, so the deleting tests click first and press the button afterwards.
 */
#include "designer/shell/Dialog1.h"

#include "client/shell/CXPButton.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "designer/shell/ModifyTreeDlg.h"
#include "tests/designer/shell/DesignerFixture.h"
#include "tests/designer/shell/GridDriver.h"

namespace koval::designer {
namespace {

TEST(KindNames, EveryKindNameReadsBothWays) {
  const std::pair<int32_t, const char*> kinds[] = {{1, "基本表"},
                                                   {2, "树"},
                                                   {4, "单据"},
                                                   {6, "单据查询"},
                                                   {7, "简单树"},
                                                   {8, "树的查询"},
                                                   {9, "不带明细的树的查询"},
                                                   {10, "明细账"},
                                                   {11, "订单"}};
  for (const auto& [kind, name] : kinds) {
    EXPECT_EQ(KindName(kind), QString::fromUtf8(name));
    EXPECT_EQ(KindOfName(QString::fromUtf8(name)), kind);
  }
  // Kinds 3, 5 and 12 are the ones the list leaves out; 15 is listed without a name, so its row
  // shows the number itself.
  for (int32_t detail : {3, 5, 12, 15}) EXPECT_FALSE(KindName(detail)) << detail;
  EXPECT_FALSE(KindOfName("15"));
}

class Dialog1Test : public DesignerTest {
 protected:
  Dialog1Test() : bill_(StoredBill("进货单")) {}

  // The grid row listing the definition, 0 when none does.
  static int RowOf(const Dialog1& d, const QString& name) {
    // Row 0 is no definition row, so the search starts at 1 and 0 stays free to mean not found.
    for (int r = 1; r < d.Grid->Rows(); ++r)
      if (d.Grid->TextMatrix(r, 2) == name) return r;
    return 0;
  }
  static bool TreeLists(const DefinitionTreeDlg& tree, const std::string& name) {
    return std::any_of(tree.Items.begin(), tree.Items.end(),
                       [&](const TreeItemRecord& item) { return item.definitionName == name; });
  }

  // The bill's detail table has the next id, bill_ + 1, and shares the bill's name.
  int32_t bill_;
};

TEST_F(Dialog1Test, EveryDefinitionButDetailTablesIsListedWithItsKindAndModule) {
  auto d = Open<Dialog1>();
  const int row = RowOf(*d, "进货单");
  ASSERT_GT(row, 0);
  EXPECT_EQ(d->Grid->TextMatrix(row, 3), "单据");
  EXPECT_EQ(d->Grid->TextMatrix(row, 4), "采购管理");
  EXPECT_EQ(d->Grid->TextMatrix(row, 1), QString::number(row));
  // The row's data carries the definition's id, while column 1 is only a running number.
  EXPECT_EQ(d->Grid->RowData(row), bill_);
  // One row per definition; the bill's detail table is not among them.
  EXPECT_EQ(
      d->Grid->Rows() - 1,
      std::stoi(Query("select count(*) from ta_tablename where l_type not in (3, 5, 12)").at(0)));
  const int units = RowOf(*d, "计量单位");
  ASSERT_GT(units, 0);
  EXPECT_EQ(d->Grid->TextMatrix(units, 3), "基本表");
  // Basic tables come first.
  EXPECT_EQ(d->Grid->TextMatrix(1, 3), "基本表");
  // No row is current: deleting does nothing.
  EXPECT_EQ(d->Grid->Row(), -1);
  d->DeleteButton->click();
  EXPECT_TRUE(Texts().empty());
}

TEST_F(Dialog1Test, TheCurrentRowsDefinitionIsDeletedAfterTheQuestionAndTheTreesFollow) {
  // Built before the deletion and not reopened, so the last check shows that a deletion refreshes
  // a tree that already exists.
  ModifyTreeDlg modifyTree;
  ASSERT_TRUE(TreeLists(modifyTree, "进货单"));
  auto d = Open<Dialog1>();
  const int row = RowOf(*d, "进货单");
  test::ClickCell(d->Grid, row, 2);
  EXPECT_EQ(d->Grid->TextMatrix(row, 0), "★");

  messages_.SetAnswer(ui::MessageResult::Cancel);
  d->DeleteButton->click();
  EXPECT_EQ(TakeTexts(), Lines{"您确认要删除第" + std::to_string(row) + "行的表吗?"});
  // Two ids bear the name, the bill's and its detail table's, and cancelling keeps both.
  EXPECT_EQ(IdsNamed("进货单").size(), 2u);

  messages_.SetAnswer(ui::MessageResult::Ok);
  d->DeleteButton->click();
  EXPECT_TRUE(IdsNamed("进货单").empty());
  EXPECT_TRUE(ColumnsOf("ta_" + std::to_string(bill_)).empty());
  EXPECT_TRUE(ColumnsOf("ta_" + std::to_string(bill_ + 1)).empty());
  EXPECT_EQ(RowOf(*d, "进货单"), 0);
  EXPECT_FALSE(TreeLists(modifyTree, "进货单"));
}

TEST_F(Dialog1Test, AKindWithoutANameIsDeletedByItsNumber) {
  // The insert writes just the definition row and creates no ta_ table, so the deletion has to
  // work without one.
  client_.accountSet().Exec(
      "insert into ta_tablename (l_id, l_name, l_type, l_extern) "
      "select max(l_id) + 1, '单据模板', 15, '基础资料' from ta_tablename");
  auto d = Open<Dialog1>();
  const int row = RowOf(*d, "单据模板");
  ASSERT_GT(row, 0);
  EXPECT_EQ(d->Grid->TextMatrix(row, 3), "15");
  test::ClickCell(d->Grid, row, 2);
  d->DeleteButton->click();
  EXPECT_TRUE(IdsNamed("单据模板").empty());
}

}  // namespace
}  // namespace koval::designer
