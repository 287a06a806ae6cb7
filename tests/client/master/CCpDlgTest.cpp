// The product window offscreen against the delivered product tree (ta_8 with its products ta_9)
// and the partner tree (ta_70, a tree without detail items): opening, selection, the two modes,
// the category radios and the buttons of each state.
#include <QGroupBox>
#include <QRadioButton>
#include <QTreeWidget>

#include "client/master/CCpDlg.h"
#include "client/shell/CMyedit.h"
#include "client/shell/CTamselGrid.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/CXPButton.h"
#include "tests/client/master/ProductFixture.h"

namespace koval::client::master {
namespace {

class CCpDlgTest : public ProductTest {};

TEST_F(CCpDlgTest, OpensWithTheWholeTreeAndTheRootSelected) {
  LogInWithAllRights({kProducts});
  auto window = OpenProducts();
  EXPECT_EQ(window->m_strTitle, "产品资料");
  EXPECT_EQ(Labels(*window), (Lines{"产品资料", "-001 产成品", "-002 原材料", "--002001 钢材",
                                    "-003 辅助材料", "-004 其他", "-005 称重产品"}));
  EXPECT_EQ(window->m_grid->Rows(), 1);
  EXPECT_EQ(window->m_grid->TextMatrix(0, 1), "序号");
  EXPECT_EQ(window->m_grid->TextMatrix(0, 2), "类别名称");
  EXPECT_FALSE(window->m_btnAddSibling->isEnabled());
  EXPECT_FALSE(window->m_btnDelete->isEnabled());
  EXPECT_TRUE(window->m_btnAddChild->isEnabled());
  EXPECT_FALSE(window->m_btnDetail->isHidden());
  EXPECT_TRUE(window->m_btnAddDetail->isHidden());
  EXPECT_TRUE(window->m_btnLocate->isHidden());
  EXPECT_FALSE(window->m_groupCategory->isHidden());
  EXPECT_EQ(window->m_nRightRaw, FineRightId(kProducts, "原料权限"));
  EXPECT_NE(window->m_nRightRaw, 0);
}

TEST_F(CCpDlgTest, ANodeShowsItsSiblingsWithTheirNumbersAndCategory) {
  LogInWithAllRights({kProducts});
  auto window = OpenProducts();
  Select(*window, "002 原材料");
  EXPECT_EQ(GridRows(*window, 3), (Lines{"001|产成品", "002|原材料", "003|辅助材料", "004|其他",
                                         "005|称重产品"}));
  EXPECT_EQ(window->m_nRow, 2);
  EXPECT_EQ(window->m_grid->TextMatrix(2, 0), "★");
  EXPECT_TRUE(window->m_radioRaw->isChecked());
  EXPECT_TRUE(window->m_btnAddSibling->isEnabled());
  EXPECT_EQ(window->m_arrSiblingIds, (std::vector<int32_t>{10000, 20000, 30000, 40000, 50000}));
  // A click on another row selects that row's node.
  Click(*window->m_grid, 4, 2);
  EXPECT_EQ(window->m_tree->currentItem()->text(0), "004 其他");
  EXPECT_TRUE(window->m_radioOther->isChecked());
  Select(*window, "002001 钢材");
  EXPECT_EQ(GridRows(*window, 3), (Lines{"001|钢材"}));
  Select(*window, "产品资料");
  EXPECT_EQ(window->m_grid->Rows(), 1);
}

TEST_F(CCpDlgTest, DetailModeListsTheProductsOfALeafNode) {
  LogInWithAllRights({kProducts});
  auto window = OpenProducts();
  Select(*window, "005 称重产品");
  window->OnDetail();
  EXPECT_EQ(window->m_grid->TextMatrix(0, 2), "品名");
  EXPECT_EQ(GridRows(*window, 3), (Lines{"001|称重商品", "002|螺丝"}));
  EXPECT_EQ(window->m_grid->RowData(2), 50005);
  // Formatted amounts show their separators, a zero one nothing.
  EXPECT_EQ(Cell(*window, 2, "秤价格"), "1,234.50");
  EXPECT_EQ(Cell(*window, 1, "秤价格"), "");
  EXPECT_TRUE(window->m_btnAddSibling->isHidden());
  EXPECT_FALSE(window->m_btnAddDetail->isHidden());
  EXPECT_FALSE(window->m_btnLocate->isHidden());
  EXPECT_TRUE(window->m_groupCategory->isHidden());
  // A node with children (or the root) shows no products.
  Select(*window, "002 原材料");
  EXPECT_EQ(window->m_grid->Rows(), 1);
  window->OnExitDetail();
  EXPECT_EQ(window->m_grid->TextMatrix(0, 2), "类别名称");
  EXPECT_EQ(GridRows(*window, 3).size(), 5u);
  EXPECT_FALSE(window->m_btnAddSibling->isHidden());
}

TEST_F(CCpDlgTest, ATreeWithoutDetailsHasNoDetailModeNoCategoriesAndLocateAtOnce) {
  LogInWithAllRights({kPartners});
  Exec("insert into ta_70 (l_id, l_Grade, l_First, l_Second, l_Third, l_Fourth, l_Fifth, l_Sixth,"
       " l_Struct, l_IsDetail, l_code, l_3011, l_3012) values"
       " (10000, 1, 1, 0, 0, 0, 0, 0, '333333', 1, '001', '华东公司', 'HD'),"
       " (20000, 1, 2, 0, 0, 0, 0, 0, '333333', 1, '002', '华北公司', 'HB')");
  auto window = Open<CCpDlg>(7, kPartners);
  EXPECT_TRUE(window->m_btnDetail->isHidden());
  EXPECT_FALSE(window->m_btnLocate->isHidden());
  EXPECT_TRUE(window->m_groupCategory->isHidden());
  Select(*window, "002 华北公司");
  EXPECT_EQ(GridRows(*window, 4), (Lines{"001|华东公司|HD", "002|华北公司|HB"}));
  // Without categories, editing needs no category right.
  window->m_bEditArmed = 1;
  Click(*window->m_grid, 2, 3);
  EXPECT_FALSE(window->m_edit->isHidden());
}

TEST_F(CCpDlgTest, ACategoryWithoutItsRightCannotBeEditedNorShown) {
  LogIn({kProducts}, {{kProducts, "新增"}, {kProducts, "修改"}, {kProducts, "成品权限"}});
  auto window = OpenProducts();
  EXPECT_EQ(window->m_nRightRaw, 0);
  EXPECT_FALSE(window->m_radioRaw->isEnabled());
  EXPECT_TRUE(window->m_radioFinished->isEnabled());
  Select(*window, "002 原材料");
  window->m_bEditArmed = 1;
  Click(*window->m_grid, 2, 2);
  EXPECT_TRUE(window->m_edit->isHidden());
  window->OnAddSibling();
  EXPECT_EQ(Shown(), (Lines{"您没有设置该类别的权限!"}));
  // While the radios show a category the operator may not set, a click on another radio only
  // shows the node's category again.
  window->m_radioOther->setChecked(true);
  window->OnCategoryChange();
  EXPECT_TRUE(window->m_radioRaw->isChecked());
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(Query("select l_type from ta_8 where l_id = 20000"), (Lines{"1"}));
  Select(*window, "001 产成品");
  Click(*window->m_grid, 1, 2);
  EXPECT_FALSE(window->m_edit->isHidden());
}

TEST_F(CCpDlgTest, ChangingTheCategoryOfAFirstLevelNodeChangesItsSubtree) {
  LogInWithAllRights({kProducts});
  auto window = OpenProducts();
  Select(*window, "002 原材料");
  messages_.SetAnswer(ui::MessageResult::No);
  window->m_radioOther->setChecked(true);
  window->OnCategoryChange();
  EXPECT_TRUE(window->m_radioRaw->isChecked());
  EXPECT_EQ(Query("select l_type from ta_8 where l_id = 20000"), (Lines{"1"}));
  messages_.SetAnswer(ui::MessageResult::Yes);
  window->m_radioOther->setChecked(true);
  window->OnCategoryChange();
  EXPECT_EQ(Query("select l_id, l_type from ta_8 where l_First = 2 order by l_id"),
            (Lines{"20000|2", "60000|2"}));
  EXPECT_EQ(Shown(), (Lines{"您真的要改变类别吗!", "您真的要改变类别吗!", "修改类别成功!"}));
  EXPECT_EQ(window->RecordOf(Item(*window, "002001 钢材"))->category.value_or(-1), 2);
  EXPECT_EQ(Logged(), (Lines{"执行修改产品资料类别操作"}));
}

}  // namespace
}  // namespace koval::client::master
