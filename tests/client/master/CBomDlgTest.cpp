// The bill-of-materials editor's window in the client's main window, as an operator drives it
// there: products clicked in the tree, cells clicked and typed into, the cell's list opened and
// chosen from, the product picker run from the picker button, the save question answered;
// pictures in screens/.
#include <QAbstractItemView>
#include <QTest>
#include <QTreeWidget>
#include <regex>

#include "client/master/CBomDlg.h"
#include "client/master/CPmcTreeDlg.h"
#include "client/shell/CTradedeskApp.h"
#include "client/widgets/CFlatEdit.h"
#include "client/widgets/CMyListCtrl.h"
#include "client/widgets/CMytree.h"
#include "client/widgets/CTamselGrid.h"
#include "client/widgets/CXPButton.h"
#include "tests/client/master/ProductFixture.h"
#include "tests/support/Workstation.h"
#include "tests/support/client/EditorKeys.h"
#include "tests/support/client/Legibility.h"
#include "tests/support/client/ModalDriver.h"
#include "tests/support/client/TotalsInSight.h"
#include "tests/support/qt/MessageBoxes.h"

namespace koval::client::master {
namespace {

constexpr int32_t kComposition = 173;

class CBomDlgTest : public ProductTest {
 protected:
  void SetUp() override {
    ProductTest::SetUp();
    theApp.CurrentModuleKind = 13;
    Exec(
        "insert into ta_173 (l_number, l_TreeID, l_Fatherid, l_ID, l_chileid, l_690, l_694,"
        " l_695) values (1, 8, 50004, 50005, 50005, 50005, 2.5, 3)");
    Exec(
        "insert into ta_9 (l_id, l_firstid, l_fathertableid, l_number, l_20) values"
        " (50006, 50000, 8, 3, '螺母')");
    Exec("insert into ta_ID (l_id, l_tablenameid, l_type) values (50006, 9, 2)");
    // A product deep in the tree with a long name, in a category of finished products.
    Exec("update ta_8 set l_IsDetail = 0 where l_id = 10000");
    Exec(
        "insert into ta_8 (l_id, l_Grade, l_First, l_Second, l_Third, l_Fourth, l_Fifth, l_Sixth,"
        " l_Struct, l_IsDetail, l_type, l_code, l_3002) values"
        " (60001, 2, 1, 1, 0, 0, 0, 0, '333333', 1, 0, '001001', '冷轧板材')");
    Exec("insert into ta_ID (l_id, l_tablenameid, l_type, l_code) values (60001, 8, 2, '001001')");
    Exec(
        "insert into ta_9 (l_id, l_firstid, l_fathertableid, l_number, l_20) values"
        " (50007, 60001, 8, 1, '成品甲型冷轧不锈钢板材（一级品，宽幅）')");
    Exec("insert into ta_ID (l_id, l_tablenameid, l_type) values (50007, 9, 2)");
    LogInOperator();
    window_ = OpenFromMenu<CBomDlg>(QStringLiteral("物料组成"));
    ASSERT_TRUE(window_);
    // The test's install has no cell-report library: the main view says so once, as it starts.
    boxes_.Clear();
  }

  virtual void LogInOperator() { LogInWithAllRights({kComposition}); }

  QTreeWidgetItem* Item(const std::string& start) const {
    const QList<QTreeWidgetItem*> found = window_->m_tree->findItems(
        QString::fromStdString(start), Qt::MatchStartsWith | Qt::MatchRecursive);
    EXPECT_EQ(found.size(), 1) << start;
    return found.isEmpty() ? nullptr : found.front();
  }
  // A click on a product of the tree, its branch opened first.
  void ClickProduct(const std::string& start) {
    QTreeWidgetItem* item = Item(start);
    ASSERT_TRUE(item);
    test::OpenBranches(*window_->m_tree, window_->m_tree->indexFromItem(item));
    test::ClickItem(*window_->m_tree, window_->m_tree->indexFromItem(item));
  }
  // 称重商品's composition shown and its first line's 用量 typed over with 4, the cell left by a
  // click on the line's component: a change not yet saved.
  void ChangeTheFirstQuantity() {
    ClickProduct("005 称重商品");
    Click(*window_->m_grid, 1, 3);
    test::Type("4");
    Click(*window_->m_grid, 1, 2);
    ASSERT_EQ(theApp.EditState, 2);
  }
  std::string Shown(int row, int col) const {
    return window_->m_grid->TextMatrix(row, col).toStdString();
  }

  test::MessageBoxes boxes_;
  CBomDlg* window_ = nullptr;
};

TEST_F(CBomDlgTest, ChoosingAProductShowsItsCompositionAndTheCommandsOpen) {
  EXPECT_EQ(window_->m_tree->topLevelItem(0)->text(0), "产品及原材料");
  EXPECT_FALSE(window_->m_btnSave->isEnabled());
  ClickProduct("005 称重商品");
  EXPECT_TRUE(window_->m_btnSave->isEnabled());
  EXPECT_EQ(window_->m_grid->Rows(), 3);
  EXPECT_EQ(Shown(0, 2), "子件");
  EXPECT_EQ(Shown(1, 2), "螺丝");
  EXPECT_EQ(Shown(2, 2), "合    计");
  // A name stands left and a figure right, as in every grid, whatever the definition says.
  EXPECT_EQ(window_->m_grid->ColAlignment(2), ui::FlexGrid::Align::Left);
  EXPECT_EQ(window_->m_grid->ColAlignment(3), ui::FlexGrid::Align::Right);
  Click(*window_->m_grid, 1, 3);
  ASSERT_FALSE(window_->m_edit->isHidden());
  EXPECT_EQ(window_->m_edit->text(), "2.50");
  test::Type("4");
  Click(*window_->m_grid, 1, 2);
  EXPECT_EQ(Shown(1, 3), "4.00");
  // The totals stand under the rows, column under column.
  const test::TotalsRow totals = test::TotalsInSight(*window_);
  ASSERT_TRUE(totals.view) << "the totals are out of sight";
  test::ExpectUnderTheRows(*window_->m_grid, totals, *window_);
  EXPECT_TRUE(totals.view->accessibleName().endsWith(QStringLiteral(" 合计")));
  EXPECT_EQ(theApp.EditState, 2);
  ASSERT_FALSE(window_->m_combo->isHidden());
  EXPECT_TRUE(SaveScreen(*window_, "bill_of_materials_editing"));
  EXPECT_TRUE(SaveScreen(desk_->Frame(), "bill_of_materials_1024x768"));
  desk_->Resize({1600, 1000});
  EXPECT_TRUE(SaveScreen(desk_->Frame(), "bill_of_materials_1600x1000"));
  test::Click(test::Button(*window_, "保存"));
  EXPECT_EQ(boxes_.Texts(), (Lines{"保存成功!"}));
  EXPECT_EQ(Query("select l_694 from ta_173 where l_Fatherid = 50004"), (Lines{"4"}));
}

// A composition another workstation (a program of its own) changed since the window read it: 保存
// is refused naming who, and 删除组成 is refused before its question; what was typed stays in the
// grid and nothing is written over the other's change.
TEST_F(CBomDlgTest, ACompositionChangedElsewhereIsNotWrittenOverAndTheTypingStays) {
  ChangeTheFirstQuantity();
  const test::LoginElsewhere other(SameOperatorElsewhere());
  CallThere(other, "Billcore.CreateBOM Del 173 50004");
  const std::regex changed("此物料组成已被" + other.computerName() +
                           "/王五于.+修改,请重新打开后再改!");
  struct Act {
    const char* button;
    Lines after;  // what the window says after the refusal
  } acts[] = {{"保存", {"保存失败!"}}, {"删除组成", {}}};
  for (const Act& act : acts) {
    SCOPED_TRACE(act.button);
    boxes_.Clear();
    test::Click(test::Button(*window_, act.button));
    const Lines told = boxes_.Texts();
    ASSERT_EQ(told.size(), 1 + act.after.size()) << ::testing::PrintToString(told);
    EXPECT_TRUE(std::regex_match(told[0], changed)) << told[0];
    EXPECT_EQ(Lines(told.begin() + 1, told.end()), act.after);
    EXPECT_EQ(Shown(1, 2), "螺丝");
    EXPECT_EQ(Shown(1, 3), "4.00");
    EXPECT_EQ(theApp.EditState, 2);
    EXPECT_EQ(Query("select count(*) from ta_173 where l_Fatherid = 50004"), Lines{"0"});
  }
  EXPECT_TRUE(SaveScreen(*window_, "bill_of_materials_changed_elsewhere"));
}

// A large quantity shows whole in its cell and in the totals, and a product deep in the tree
// with a long name shows its whole label.
TEST_F(CBomDlgTest, LargeFiguresAndDeepLongNamesShowWhole) {
  ClickProduct("005 称重商品");
  for (int c = 3; c <= 5; ++c) {
    Click(*window_->m_grid, 1, c);
    ASSERT_FALSE(window_->m_edit->isHidden()) << c;
    test::Type("1234567.89");
  }
  Click(*window_->m_grid, 1, 2);
  EXPECT_EQ(Shown(1, 3), "1,234,567.89");
  EXPECT_EQ(test::CutCells(*window_->m_grid), Lines{});
  QTreeWidgetItem* deep = Item("001001 冷轧板材");
  ASSERT_TRUE(deep);
  test::OpenBranches(*window_->m_tree, window_->m_tree->indexFromItem(deep->child(0)));
  EXPECT_EQ(test::CutItems(*window_->m_tree), Lines{});
  EXPECT_TRUE(SaveScreen(desk_->Frame(), "bill_of_materials_large_figures_1024x768"));
}

// The cell's list opens on the first click and stays open until an entry is chosen; the choice
// is the cell's when the cell is left.
TEST_F(CBomDlgTest, TheCellsListOpensOnTheFirstClickAndItsChoiceIsStored) {
  ClickProduct("005 称重商品");
  Click(*window_->m_grid, 1, 2);
  ASSERT_FALSE(window_->m_combo->isHidden());
  QAbstractItemView* list = test::OpenList(*window_->m_combo);
  ASSERT_TRUE(list);
  EXPECT_TRUE(list->isVisible());
  EXPECT_FALSE(window_->m_combo->isHidden());
  test::Press(Qt::Key_Escape);
  test::ChooseInCombo(*window_->m_combo, "螺母");
  EXPECT_FALSE(window_->m_combo->isHidden());
  Click(*window_->m_grid, 1, 3);
  EXPECT_EQ(Shown(1, 2), "螺母");
  EXPECT_EQ(window_->Model().LookupId(1, 2), 50006);
}

// Cancel to the save question keeps the product whose changes are unsaved: the tree marks it,
// not the one clicked, so 删除组成 would act on what the grid shows.
TEST_F(CBomDlgTest, CancelToTheSaveQuestionKeepsTheTreeOnTheProductShown) {
  ChangeTheFirstQuantity();
  QTreeWidgetItem* shown = Item("005 称重商品");
  boxes_.Answer(QMessageBox::Cancel);
  ClickProduct("005 螺丝");
  EXPECT_EQ(boxes_.Texts(), (Lines{"您正在对物料组成进行改动,是否保存?"}));
  test::AwaitInputHandled();
  EXPECT_EQ(window_->m_tree->currentItem(), shown);
  EXPECT_EQ(window_->m_tree->selectedItems(), QList<QTreeWidgetItem*>{shown});
  EXPECT_EQ(Shown(1, 3), "4.00");
  EXPECT_TRUE(SaveScreen(*window_, "bill_of_materials_kept"));
}

// The picker button beside a tree column's cell: the first picked product into the cell, a row
// for each other one.
TEST_F(CBomDlgTest, ThePickerButtonOfATreeColumnPutsThePickedProductsIntoTheComposition) {
  ClickProduct("005 螺丝");
  test::Click(test::Button(*window_, "增加"));
  ASSERT_FALSE(window_->m_combo->isHidden());
  ASSERT_FALSE(window_->m_btnProduct->isHidden());
  test::WhenModal<CPmcTreeDlg>([](CPmcTreeDlg& picker) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&picker));
    test::Click(test::FieldBeside(picker, QStringLiteral("品名：")));
    test::Type(QStringLiteral("螺"));
    test::Click(test::Button(picker, QStringLiteral("全部选择")));
    test::Click(test::Button(picker, QStringLiteral("选择列表")));
  });
  test::Click(window_->m_btnProduct);
  EXPECT_EQ(window_->m_grid->Rows(), 4);
  EXPECT_EQ(Shown(1, 2), "螺丝");
  EXPECT_EQ(Shown(2, 2), "螺母");
  EXPECT_EQ(window_->Model().LookupId(2, 2), 50006);
}

// The grids' one rule for leaving a cell, in a composition: Shift+Tab from 用量 reaches the
// component's list; a quantity that is no number stays in the editor, a click on another cell
// told again and dropped.
TEST_F(CBomDlgTest, TheEditorsKeysCommitAndGoOnAsInEveryGrid) {
  ClickProduct("005 称重商品");
  ui::FlexGrid& grid = *window_->m_grid;
  test::RunEditorKeys(
      grid, window_->Editor(),
      {{"Enter", {1, 3}, "4", test::Key(Qt::Key_Return), "4.00", {1, 4}},
       {"Tab", {1, 3}, "6", test::Key(Qt::Key_Tab), "6.00", {1, 4}},
       {"Shift+Tab", {1, 3}, "7", test::Key(Qt::Key_Tab, Qt::ShiftModifier), "7.00", {1, 2}},
       {"Escape", {1, 3}, "9", test::Key(Qt::Key_Escape), "7.00", {1, 3}, "7.00"},
       {"a click on another cell", {1, 3}, "8", test::ClickOn(grid, 1, 2), "8.00", {1, 2}},
       {"a refused quantity", {1, 3}, "abc", test::Key(Qt::Key_Return), "8.00", {1, 3}, "abc"},
       {"a refused quantity, then a click before the keys",
        {1, 3},
        "",
        test::RefusedThenClickBeforeFocus(boxes_, grid, 1, 2),
        "8.00",
        {1, 3},
        "abc"}});
  EXPECT_EQ(boxes_.Texts(), Lines(3, "数据格式错误!"));
}

// A serial typed that is no number is refused with the reason, and what was typed stays in the
// open editor for the operator to mend.
TEST_F(CBomDlgTest, ASerialThatIsNoNumberIsRefusedAndTheTypingStays) {
  ClickProduct("005 称重商品");
  test::RunEditorKeys(
      *window_->m_grid, window_->Editor(),
      {{"a serial that is no number", {1, 1}, "x", test::Key(Qt::Key_Return), "1", {1, 1}, "x"}});
  EXPECT_EQ(boxes_.Texts(), (Lines{"数据格式错误!"}));
  EXPECT_EQ(theApp.EditState, 0);
  EXPECT_TRUE(SaveScreen(*window_, "bill_of_materials_serial_refused"));
}

// An operator who may add compositions but not change them.
class CBomDlgWithoutModifyTest : public CBomDlgTest {
 protected:
  void LogInOperator() override { LogIn({kComposition}, {{kComposition, "新增"}}); }
};

// A line he may not change opens no editor; what he types on it is told, not dropped without a
// word into the grid's search for a row, and the current cell and the line stay as they were.
TEST_F(CBomDlgWithoutModifyTest, TypingOnALineTheOperatorMayNotChangeIsToldWhy) {
  ClickProduct("005 称重商品");
  Click(*window_->m_grid, 1, 3);
  EXPECT_TRUE(window_->m_edit->isHidden());
  EXPECT_EQ(boxes_.Texts(), Lines{});
  EXPECT_EQ(window_->m_grid->Row(), 1);
  EXPECT_EQ(window_->m_grid->Col(), 3);
  ExpectTypingRefused(*window_->m_grid, *window_->m_edit, boxes_, {"个", "4", "合"},
                      "您没有操作此功能的权限!");
  EXPECT_TRUE(SaveScreen(*window_, "bill_of_materials_typing_refused"));
  EXPECT_EQ(Shown(1, 3), "2.50");
  EXPECT_NE(theApp.EditState, 2);
}

// 单价 derived from the component, 数量 computed by its formula (用量 × 单价).
class CBomDlgComputedTest : public CBomDlgTest {
 protected:
  void LogInOperator() override {
    // No designer changes the delivered 物料组成's fields: a bill of materials has no modifier.
    Exec("update ta_tablestruct set l_isDerive = 1 where l_id = 695");
    Exec("update ta_tablestruct set l_Formula = '[4]=[2]*[3]' where l_id = 801");
    CBomDlgTest::LogInOperator();
  }
};

// The cells the window fills itself open no editor, whatever the operator may change: what he
// types on them is told why, not dropped without a word into the grid's search for a row, and
// the current cell and the lines stay as they were.
TEST_F(CBomDlgComputedTest, TypingOnACellTheWindowFillsIsToldWhy) {
  ClickProduct("005 称重商品");
  ui::FlexGrid& grid = *window_->m_grid;
  const std::string price = Shown(1, 4), count = Shown(1, 5);
  const struct {
    const char* cell;
    int row, col;
    const char* told;
  } cells[] = {{"单价", 1, 4, "派生列随所选项目带出,不能输入!"},
               {"数量", 1, 5, "计算列由公式算出,不能输入!"},
               {"合计", 2, 3, "合计行由各行相加得出,不能输入!"}};
  for (const auto& cell : cells) {
    SCOPED_TRACE(cell.cell);
    boxes_.Clear();
    if (cell.row == window_->Model().TotalsRow())
      test::ClickTotals(grid, cell.col);
    else
      Click(grid, cell.row, cell.col);
    ASSERT_EQ(std::pair(grid.Row(), grid.Col()), std::pair(cell.row, cell.col));
    EXPECT_TRUE(window_->m_edit->isHidden());
    EXPECT_TRUE(window_->m_combo->isHidden());
    EXPECT_EQ(boxes_.Texts(), Lines{});
    ExpectTypingRefused(grid, *window_->m_edit, boxes_, {"5", "价"}, cell.told);
    if (cell.row == 1) EXPECT_TRUE(SaveScreen(*window_, "bill_of_materials_computed_refused"));
  }
  EXPECT_EQ(Shown(1, 4), price);
  EXPECT_EQ(Shown(1, 5), count);
  EXPECT_NE(theApp.EditState, 2);
}

}  // namespace
}  // namespace koval::client::master
