// The product window's changes offscreen against the delivered product tree: nodes added,
// renamed, renumbered and deleted, products added, edited, numbered and deleted, and the locate
// filter; every value checked in the account set.
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

#include "client/master/CCpDlg.h"
#include "client/master/CCpOptionDlg.h"
#include "client/shell/CMycombobox.h"
#include "client/shell/CMyedit.h"
#include "client/shell/CTamselGrid.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/CXPButton.h"
#include "tests/client/master/ProductFixture.h"
#include "tests/support/client/ModalDriver.h"

namespace koval::client::master {
namespace {

// Calls the product window's command handlers directly and compares the grid, the tree labels and
// the stored rows of ta_8 (nodes) and ta_9 (products) after each step. A window test logs in,
// opens the window and selects a node by its label, since the commands work on the current node or
// row. An answer given to messages_ stands for later questions until it is replaced, so it is set
// before the command that asks. Shown hands over the messages since its last call, so each check
// covers only the steps after the previous one.
class CCpDlgEditTest : public ProductTest {
 protected:
  // The operator clicks the cell, types and leaves the editor.
  static void Type(CCpDlg& window, int row, int col, const std::string& text) {
    window.m_bEditArmed = 1;
    Click(*window.m_grid, row, col);
    // A fatal assertion leaves only this helper; the calling test goes on without the text having
    // been typed.
    ASSERT_FALSE(window.m_edit->isHidden()) << "no editor at " << row << "," << col;
    window.m_edit->setText(QString::fromStdString(text));
    // The commit is made by the focus handler, called by hand because setText moves no focus.
    window.OnEditKillFocus();
  }
  // Gives one line joined by bars, or nothing when the id is gone: "2|7|1|007001|钢材|1" is grade 2,
  // numbers 7 and 1, the code, the name and the leaf flag. A null name reads as empty.
  Lines Node(int32_t id) {
    return Query(
        "select l_Grade, l_First, l_Second, l_code, coalesce(l_3002, ''), l_IsDetail from ta_8 "
        "where l_id = $1",
        {id});
  }
};

TEST_F(CCpDlgEditTest, SiblingsAndChildrenAreAddedNamedAndLogged) {
  LogInWithAllRights({kProducts});
  auto window = OpenProducts();
  Select(*window, "005 称重产品");
  window->OnAddSibling();
  // The heading row, the five existing siblings and the new one.
  ASSERT_EQ(window->m_grid->Rows(), 7);
  EXPECT_EQ(window->m_grid->TextMatrix(6, 1), "006");
  // The six delivered nodes hold the ids 10000 to 60000, so the next is 70000, and the child added
  // further down gets 80000.
  EXPECT_EQ(window->m_arrSiblingIds.back(), 70000);
  EXPECT_EQ(Node(70000), (Lines{"1|6|0|006||1"}));
  // The dash marks the depth below the root; the label is code, space, name, so an unnamed node
  // ends in a space.
  EXPECT_EQ(Labels(*window).back(), "-006 ");
  // The new node's name is saved without a question and names its tree item.
  Type(*window, 6, 2, "半成品");
  EXPECT_EQ(Node(70000), (Lines{"1|6|0|006|半成品|1"}));
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(Labels(*window).back(), "-006 半成品");

  Select(*window, "001 产成品");
  window->OnAddChild();
  // The child keeps its parent's first number and appends its own three digits to the parent's
  // code: 001 becomes 001001.
  EXPECT_EQ(Node(80000), (Lines{"2|1|1|001001||1"}));
  // The last character is l_IsDetail: the parent stops being a leaf once it has a child.
  EXPECT_EQ(Node(10000).front().back(), '0');
  EXPECT_EQ(window->m_tree->currentItem()->text(0), "001001 ");
  EXPECT_EQ(GridRows(*window, 2), (Lines{"001"}));
  EXPECT_EQ(Logged(), (Lines{"执行增加产品资料同级操作", "执行增加产品资料下级操作"}));
}

TEST_F(CCpDlgEditTest, AChildUnderANodeWithProductsTakesThemOverAfterAQuestion) {
  LogInWithAllRights({kProducts});
  auto window = OpenProducts();
  Select(*window, "005 称重产品");
  messages_.SetAnswer(ui::MessageResult::No);
  window->OnAddChild();
  EXPECT_EQ(Shown(), (Lines{"已经有明细了，如果要增加下级明细将会转到下级,\n确定要增加下级吗？"}));
  // After No the six nodes are as before, and the same command can be given again.
  EXPECT_EQ(Query("select count(*) from ta_8"), (Lines{"6"}));
  messages_.SetAnswer(ui::MessageResult::Yes);
  window->OnAddChild();
  // The child owns the node's old id and its products; the node took the new id.
  EXPECT_EQ(Node(50000), (Lines{"2|5|1|005001||1"}));
  EXPECT_EQ(Node(70000), (Lines{"1|5|0|005|称重产品|0"}));
  EXPECT_EQ(Query("select l_firstid from ta_9 where l_id = 50005"), (Lines{"50000"}));
  // The tree item has to follow the exchange of ids, or later commands on the parent would reach
  // the child's row.
  EXPECT_EQ(window->RecordOf(Item(*window, "005 称重产品"))->id, 70000);
}

TEST_F(CCpDlgEditTest, RenumberingANodeRecodesItsSubtreeAndResortsIt) {
  LogInWithAllRights({kProducts});
  auto window = OpenProducts();
  Select(*window, "002 原材料");
  // Three entries, two messages: 12a is no integer, 3 belongs to another sibling, and 2 is the
  // node's own number, which passes silently.
  Type(*window, 2, 1, "12a");
  Type(*window, 2, 1, "3");
  Type(*window, 2, 1, "2");
  EXPECT_EQ(Shown(), (Lines{"请输入整数!", "编号重复!"}));
  EXPECT_EQ(Node(20000), (Lines{"1|2|0|002|原材料|0"}));
  Type(*window, 2, 1, "7");
  EXPECT_EQ(Node(20000), (Lines{"1|7|0|007|原材料|0"}));
  // The child's first number and the front of its code follow the parent, 002001 to 007001, while
  // its own second number stays 1. The code kept in ta_ID must change with it.
  EXPECT_EQ(Node(60000), (Lines{"2|7|1|007001|钢材|1"}));
  EXPECT_EQ(Query("select l_code from ta_ID where l_id = 60000 and l_tablenameid = 8"),
            (Lines{"007001"}));
  EXPECT_EQ(Labels(*window), (Lines{"产品资料", "-001 产成品", "-003 辅助材料", "-004 其他",
                                    "-005 称重产品", "-007 原材料", "--007001 钢材"}));
  // The tree moves the node behind 005, but the grid keeps it in row 2.
  EXPECT_EQ(window->m_grid->TextMatrix(2, 1), "007");
  EXPECT_TRUE(Shown().empty());
}

TEST_F(CCpDlgEditTest, AnOlderNodesFieldAsksAndASecondEqualNameIsRefused) {
  LogInWithAllRights({kProducts});
  auto window = OpenProducts();
  Select(*window, "003 辅助材料");
  messages_.SetAnswer(ui::MessageResult::Yes);
  Type(*window, 3, 2, "其他");
  // The question comes before the check for equal names, so even a confirmed change can be
  // refused; 004 already bears this name.
  EXPECT_EQ(Shown(), (Lines{"[003/辅助材料]的[类别名称]列已经由[辅助材料]改为[其他] 您真的确认修改吗?",
                            "重复,请重新输入!"}));
  Type(*window, 3, 2, "辅料");
  EXPECT_EQ(Node(30000), (Lines{"1|3|0|003|辅料|1"}));
  EXPECT_EQ(Item(*window, "003 辅料")->text(0), "003 辅料");
  EXPECT_EQ(window->RecordOf(Item(*window, "003 辅料"))->name, "辅料");
  // The record's columns are separated by tabs with the name first: two characters of three UTF-8
  // bytes each and the tab make 7.
  EXPECT_EQ(window->RecordOf(Item(*window, "003 辅料"))->columns.substr(0, 7), "辅料\t");
}

TEST_F(CCpDlgEditTest, DeletingANodeDeletesItsSubtreeUnlessAProductOfItIsUsed) {
  LogInWithAllRights({kProducts});
  auto window = OpenProducts();
  messages_.SetAnswer(ui::MessageResult::Ok);
  Select(*window, "002 原材料");
  window->OnDelete();
  EXPECT_TRUE(Node(20000).empty());
  EXPECT_TRUE(Node(60000).empty());
  // Seven labels, the root included, less the node and its child.
  EXPECT_EQ(Labels(*window).size(), 5u);
  EXPECT_EQ(Shown(), (Lines{"您确定要删除吗?"}));
  // A composition that holds 螺丝 keeps its category.
  // A purchase bill that holds 螺丝 keeps its category.
  Exec("insert into ta_15 (l_id, l_billid, l_88) values (1, 1, 50005)");
  Select(*window, "005 称重产品");
  window->OnDelete();
  // Use is checked only after the operator has confirmed, so both messages appear.
  EXPECT_EQ(Shown(), (Lines{"您确定要删除吗?", "已经使用不能删除!"}));
  EXPECT_EQ(Node(50000).size(), 1u);
  messages_.SetAnswer(ui::MessageResult::Cancel);
  Select(*window, "004 其他");
  window->OnDelete();
  EXPECT_EQ(Node(40000).size(), 1u);
  // Only the deletion carried out is logged, neither the refused nor the cancelled one.
  EXPECT_EQ(Logged(), (Lines{"执行删除产品资料操作"}));
}

TEST_F(CCpDlgEditTest, ProductsAreAddedEditedLookedUpNumberedAndDeleted) {
  LogInWithAllRights({kProducts});
  auto window = OpenProducts();
  Select(*window, "005 称重产品");
  window->OnDetail();
  window->OnAddDetail();
  ASSERT_EQ(window->m_grid->Rows(), 4);
  // The row's data holds the product's id, which the queries below need.
  const int32_t added = static_cast<int32_t>(window->m_grid->RowData(3));
  EXPECT_EQ(window->m_grid->TextMatrix(3, 1), "003");
  EXPECT_EQ(Query("select l_firstid, l_number from ta_9 where l_id = $1", {added}),
            (Lines{"50000|3"}));
  Type(*window, 3, Column(*window, "品名"), "螺母");
  Type(*window, 3, Column(*window, "秤价格"), "abc");
  Type(*window, 3, Column(*window, "秤价格"), "8.5");
  // A product just added is changed without a question; only the text that is no number is told.
  EXPECT_EQ(Shown(), (Lines{"数据格式错误!"}));
  EXPECT_EQ(Query("select l_20, l_591 from ta_9 where l_id = $1", {added}), (Lines{"螺母|8.5"}));

  // A lookup column: an entry chosen in the combo, then a help code typed into it.
  window->m_bEditArmed = 1;
  Click(*window->m_grid, 3, Column(*window, "主单位"));
  ASSERT_FALSE(window->m_combo->isHidden());
  EXPECT_EQ(window->m_combo->count(), 2);
  window->m_combo->setCurrentIndex(window->m_combo->findText("米"));
  window->OnComboKillFocus();
  // The cell shows the unit's name while the product stores the unit's id.
  EXPECT_EQ(Query("select l_766 from ta_9 where l_id = $1", {added}), (Lines{"20000"}));
  EXPECT_EQ(Cell(*window, 3, "主单位"), "米");
  Exec("update ta_ID set l_name = 'GE' where l_id = 10000 and l_tablenameid = 1");
  Click(*window->m_grid, 3, Column(*window, "主单位"));
  window->m_combo->setEditText("GE");
  window->OnComboKillFocus();
  EXPECT_EQ(Query("select l_766 from ta_9 where l_id = $1", {added}), (Lines{"10000"}));
  EXPECT_EQ(Cell(*window, 3, "主单位"), "个");
  Click(*window->m_grid, 3, Column(*window, "主单位"));
  // Text that matches no entry is dropped without a message and the former unit stays.
  window->m_combo->setEditText("nothing");
  window->OnComboKillFocus();
  EXPECT_EQ(Cell(*window, 3, "主单位"), "个");
  EXPECT_TRUE(Shown().empty());

  // Numbers: one taken by another product is refused; up and down move the rest.
  messages_.SetAnswer(ui::MessageResult::Yes);
  Type(*window, 1, 1, "2");
  EXPECT_EQ(Shown(), (Lines{"[001/称重商品]的[序号]列已经由[001]改为[2] 您真的确认修改吗?",
                            "编号重复 !"}));
  Click(*window->m_grid, 2, 2);
  // Up raises the current row and those after it by one: 002 and 003 become 003 and 004, and row 1
  // keeps 001.
  window->OnNumberUp();
  EXPECT_EQ(GridRows(*window, 2), (Lines{"001", "003", "004"}));
  window->OnNumberDown();
  // The second step down would give row 2 the number 001 held by the row above, so nothing moves
  // and no log entry is made.
  window->OnNumberDown();
  EXPECT_EQ(GridRows(*window, 2), (Lines{"001", "002", "003"}));
  messages_.SetAnswer(ui::MessageResult::Ok);
  Click(*window->m_grid, 3, 2);
  window->OnDeleteDetail();
  EXPECT_TRUE(Query("select l_id from ta_9 where l_id = $1", {added}).empty());
  Click(*window->m_grid, 1, 2);
  window->OnDeleteDetail();
  // Deleting leaves the gap in the numbers; the remaining product stays 002 until the renumbering
  // below.
  EXPECT_EQ(GridRows(*window, 2), (Lines{"002"}));
  window->OnRenumberDetails();
  EXPECT_EQ(GridRows(*window, 2), (Lines{"001"}));
  EXPECT_EQ(Query("select l_number from ta_9 where l_id = 50005"), (Lines{"1"}));
  EXPECT_EQ(Logged(), (Lines{"执行增加产品资料明细操作", "执行产品资料明细编号递增操作",
                             "执行产品资料明细编号递减操作", "执行删除产品资料明细操作",
                             "执行删除产品资料明细操作", "执行产品资料明细编号连续操作"}));
}

TEST_F(CCpDlgEditTest, LocateKeepsTheMatchingProductsUntilARefresh) {
  LogInWithAllRights({kProducts});
  auto window = OpenProducts();
  Select(*window, "005 称重产品");
  window->OnDetail();
  // Set up before OnLocate, which does not return until the dialog is closed.
  test::WhenModal<CCpOptionDlg>([](CCpOptionDlg& filter) {
    EXPECT_EQ(filter.m_arrNames, (Lines{"品名", "助记符"}));
    // The second name, 助记符, has a field of its own, so only one general condition is shown.
    EXPECT_TRUE(filter.ConditionEdits[1]->isHidden());
    filter.ConditionEdits[0]->setText("螺");
    filter.OnOK();
  });
  window->OnLocate();
  EXPECT_EQ(GridRows(*window, 3), (Lines{"002|螺丝"}));
  EXPECT_EQ(window->m_grid->RowData(1), 50005);
  EXPECT_EQ(window->m_bLocated, 1);
  EXPECT_TRUE(window->m_btnAddDetail->isHidden());
  // The command itself does nothing while the list is filtered, beyond its button being hidden:
  // the heading and the one match remain.
  window->OnAddDetail();
  EXPECT_EQ(window->m_grid->Rows(), 2);
  window->OnRefresh();
  EXPECT_EQ(GridRows(*window, 3), (Lines{"001|称重商品", "002|螺丝"}));
  EXPECT_FALSE(window->m_btnAddDetail->isHidden());
  EXPECT_EQ(window->m_bLocated, 0);
}

TEST_F(CCpDlgEditTest, TheFilterDialogWantsOneConditionAtLeast) {
  LogInWithAllRights({kProducts});
  CCpOptionDlg filter;
  filter.m_nTableID = kProducts + 1;
  // Called by hand because the dialog is never executed here; the table is set first.
  filter.OnInitDialog();
  filter.OnOK();
  EXPECT_EQ(Shown(), (Lines{"请输入至少一个过滤条件!"}));
  filter.MnemonicEdit->setText("  ");
  filter.OnOK();
  // The values stand in the order of the names, and two spaces count as a condition and are kept
  // untrimmed.
  EXPECT_EQ(filter.m_arrValues, (Lines{"", "  "}));
  EXPECT_EQ(filter.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace koval::client::master
