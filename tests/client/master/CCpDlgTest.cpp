// The product window as the operator drives it: its tree and grid clicked, cells typed into and
// chosen from, its buttons and radios clicked, the filter dialog of the locate command filled in,
// the questions answered; pictures of it in screens/.
#include <QAccessible>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <regex>

#include "client/master/CCpDlg.h"
#include "client/master/CCpOptionDlg.h"
#include "client/master/MasterCommandIds.h"
#include "client/shell/CEnterDlg.h"
#include "client/widgets/CTamselGrid.h"
#include "client/widgets/CXPButton.h"
#include "tests/client/master/ProductFixture.h"
#include "tests/support/Workstation.h"
#include "tests/support/client/EditorKeys.h"
#include "tests/support/client/Legibility.h"
#include "tests/support/client/ModalDriver.h"
#include "tests/support/qt/Accessibility.h"
#include "tests/support/qt/ControlNames.h"
#include "tests/support/qt/MessageBoxes.h"
#include "tests/support/qt/SmallScreen.h"

namespace koval::client::master {
namespace {

constexpr int32_t kUnitTable = 1;  // 计量单位

// Asked when a new row holding typed cells but no name is left.
std::string UnnamedQuestion(const std::string& heading) {
  return "新增的一行还没有输入[" + heading +
         "],不能保存。要放弃这一行已录入的内容吗?\n"
         "选\"否\"回到这一行输入[" +
         heading + "]。";
}

class CCpDlgTest : public ProductTest {
 protected:
  void SetUp() override {
    ProductTest::SetUp();
    LogInOperator();
  }
  virtual void LogInOperator() { LogInWithAllRights({kProducts, kPartners, kUnitTable}); }

  // The product priced 8.5 and not named, offered in 称重产品's list of the window.
  void OfferAPricedProduct(CCpDlg& window) {
    ClickNode(window, "005 称重产品");
    if (window.m_btnDetail->isVisible()) test::Click(window.m_btnDetail);
    test::Click(window.m_btnAddDetail);
    ASSERT_EQ(window.m_grid->Rows(), 4);
    Click(*window.m_grid, 3, PriceColumn(window));
    test::Type(QStringLiteral("8.5"));
  }
  static int PriceColumn(const CCpDlg& window) {
    for (int c = 0; c < window.m_grid->Cols(); ++c)
      if (window.m_grid->TextMatrix(0, c) == "秤价格") return c;
    return 0;
  }

  static QTreeWidgetItem* Item(const CCpDlg& window, const std::string& label) {
    const QList<QTreeWidgetItem*> found = window.m_tree->findItems(
        QString::fromStdString(label), Qt::MatchExactly | Qt::MatchRecursive);
    EXPECT_EQ(found.size(), 1) << label;
    return found.isEmpty() ? nullptr : found.front();
  }
  // A click on the tree's node, its branch opened first.
  static void ClickNode(CCpDlg& window, const std::string& label) {
    QTreeWidgetItem* item = Item(window, label);
    ASSERT_TRUE(item);
    const QModelIndex index = window.m_tree->indexFromItem(item);
    test::OpenBranches(*window.m_tree, index);
    test::ClickItem(*window.m_tree, index);
  }

  test::MessageBoxes boxes_;
};

// Every button a reader can land on, the ones a mode hides included, is heard by a name.
TEST_F(CCpDlgTest, EveryButtonIsHeardByAName) {
  auto window = Open<CCpDlg>(2, kProducts);
  std::vector<std::string> unnamed;
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
    if (!(button->focusPolicy() & Qt::TabFocus)) continue;
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(button);
    if (reader && reader->text(QAccessible::Name).trimmed().isEmpty())
      unnamed.push_back(button->accessibleDescription().toStdString() + "|" +
                        button->toolTip().toStdString());
  }
  EXPECT_EQ(unnamed, std::vector<std::string>{});
}

TEST_F(CCpDlgTest, TheTreeAndTheGridFollowTheOperatorsClicks) {
  auto window = Open<CCpDlg>(2, kProducts);
  ASSERT_EQ(window->m_tree->topLevelItemCount(), 1);
  EXPECT_EQ(window->m_tree->topLevelItem(0)->text(0), "产品资料");
  EXPECT_EQ(window->m_tree->topLevelItem(0)->childCount(), 5);
  EXPECT_EQ(window->m_grid->Rows(), 1);
  EXPECT_EQ(window->m_grid->TextMatrix(0, 2), "类别名称");
  EXPECT_FALSE(window->m_btnAddSibling->isEnabled());
  EXPECT_TRUE(window->m_btnAddDetail->isHidden());
  ClickNode(*window, "002 原材料");
  EXPECT_EQ(window->m_grid->Rows(), 6);
  EXPECT_EQ(window->m_grid->TextMatrix(2, 2), "原材料");
  EXPECT_EQ(window->m_grid->TextMatrix(2, 0), "★");
  EXPECT_TRUE(window->m_radioRaw->isChecked());
  EXPECT_TRUE(window->m_btnAddSibling->isEnabled());
  // A click on another row selects its node in the tree, and opens the editor over the cell.
  Click(*window->m_grid, 4, 2);
  EXPECT_EQ(window->m_tree->currentItem()->text(0), "004 其他");
  EXPECT_TRUE(window->m_radioOther->isChecked());
  ASSERT_FALSE(window->m_edit->isHidden());
  EXPECT_EQ(window->m_edit->text(), "其他");
  EXPECT_TRUE(SaveScreen(*window, "product_window_tree_mode"));
  // A reader hears the tree and the grid by the window's title and the frame each stands in, the
  // keyboard in the editor alone (not on the tree's node left for the grid), and the rows'
  // headings by their rows.
  EXPECT_EQ(test::AccessibleName(window->m_tree), "产品资料 全部");
  EXPECT_EQ(test::AccessibleName(window->m_grid), "产品资料 本级列表");
  EXPECT_EQ(test::FocusAstray(*window), std::vector<std::string>{});
  EXPECT_EQ(test::RowHeadings(*window->m_grid),
            (std::vector<std::string>{"第1行", "第2行", "第3行", "第4行，当前行", "第5行"}));
  // The frames' titles stand whole above the panes they frame.
  for (auto [frame, pane] : {std::pair<QWidget*, QWidget*>{window->m_frameTree, window->m_tree},
                             {window->m_frameGrid, window->m_grid}})
    EXPECT_GE(pane->geometry().top(), frame->geometry().top() + frame->contentsRect().top());
  boxes_.Answer(QMessageBox::Yes);
  test::Type("杂项");
  // A click into the tree below its items takes the focus from the edit.
  QWidget* below = window->m_tree->viewport();
  test::Click(below, QPoint(below->width() / 2, below->height() - 4));
  EXPECT_TRUE(window->m_edit->isHidden());
  EXPECT_EQ(Query("select l_3002 from ta_8 where l_id = 40000"), (Lines{"杂项"}));
  EXPECT_NE(Item(*window, "004 杂项"), nullptr);
}

TEST_F(CCpDlgTest, DetailModeWithItsLookupComboAndTheLocateDialog) {
  auto window = Open<CCpDlg>(2, kProducts);
  ClickNode(*window, "005 称重产品");
  test::Click(window->m_btnDetail);
  EXPECT_EQ(window->m_grid->TextMatrix(0, 2), "品名");
  EXPECT_EQ(window->m_grid->TextMatrix(2, 2), "螺丝");
  EXPECT_FALSE(window->m_btnAddDetail->isHidden());
  EXPECT_TRUE(window->m_groupCategory->isHidden());
  int unit = 0;
  for (int c = 0; c < window->m_grid->Cols(); ++c)
    if (window->m_grid->TextMatrix(0, c) == "主单位") unit = c;
  Click(*window->m_grid, 2, unit);
  ASSERT_FALSE(window->m_combo->isHidden());
  EXPECT_EQ(window->m_combo->count(), 2);
  EXPECT_TRUE(SaveScreen(*window, "product_window_detail_mode"));
  boxes_.Answer(QMessageBox::Yes);
  test::ChooseInCombo(*window->m_combo, "米");
  Click(*window->m_grid, 1, 1);
  EXPECT_TRUE(window->m_combo->isHidden());
  EXPECT_EQ(Query("select l_766 from ta_9 where l_id = 50005"), (Lines{"20000"}));
  EXPECT_EQ(window->m_grid->TextMatrix(2, unit), "米");

  test::WhenModal<CCpOptionDlg>([](CCpOptionDlg& filter) {
    EXPECT_EQ(filter.m_arrNames, (Lines{"品名", "助记符"}));
    EXPECT_TRUE(filter.ConditionEdits[1]->isHidden());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&filter));
    test::GrabFitting(filter, "CCpOptionDlg");
    EXPECT_EQ(test::UnnamedControls(filter), Lines{});
    // The mnemonic field follows the one condition shown, on its line.
    EXPECT_EQ(test::FieldBeside(filter, "助记符："), filter.MnemonicEdit);
    EXPECT_EQ(filter.MnemonicLabel->geometry().center().y(),
              filter.ConditionLabels[0]->geometry().center().y());
    EXPECT_GT(filter.MnemonicLabel->x(), filter.ConditionEdits[0]->geometry().right());
    test::Click(filter.ConditionEdits[0]);
    test::Type("螺");
    test::Click(filter.OkButton);
  });
  test::Click(window->m_btnLocate);
  EXPECT_EQ(window->m_grid->Rows(), 2);
  EXPECT_EQ(window->m_grid->RowData(1), 50005);
  EXPECT_TRUE(window->m_btnAddDetail->isHidden());
  test::Click(window->m_btnRefresh);
  EXPECT_EQ(window->m_grid->Rows(), 3);
  EXPECT_FALSE(window->m_btnAddDetail->isHidden());
}

// 增加明细 offers a product with the editor on its name and stores it once named: a name typed
// straight away is the product's, and a row left unnamed leaves nothing behind.
TEST_F(CCpDlgTest, AnAddedProductIsStoredOnceNamed) {
  auto window = Open<CCpDlg>(2, kProducts);
  ClickNode(*window, "005 称重产品");
  test::Click(window->m_btnDetail);
  const std::string products =
      "select l_number, l_20 from ta_9 where l_firstid = 50000"
      " order by l_number";
  test::Click(window->m_btnAddDetail);
  ASSERT_EQ(window->m_grid->Rows(), 4);
  EXPECT_EQ(window->m_grid->TextMatrix(3, 1), "003");
  EXPECT_EQ(Query(products), (Lines{"1|称重商品", "2|螺丝"}));
  ASSERT_FALSE(window->m_edit->isHidden());
  EXPECT_EQ(window->m_edit->text(), "");
  test::Type("螺母");
  test::Press(Qt::Key_Tab);
  EXPECT_EQ(boxes_.Texts(), Lines{});
  EXPECT_EQ(Query(products), (Lines{"1|称重商品", "2|螺丝", "3|螺母"}));
  EXPECT_EQ(window->m_grid->TextMatrix(3, 2), "螺母");

  // A second one, left unnamed: a further 增加明细 offers the same row, 刷新 takes it back.
  test::Click(window->m_btnAddDetail);
  test::Click(window->m_btnAddDetail);
  EXPECT_EQ(window->m_grid->Rows(), 5);
  test::Click(window->m_btnRefresh);
  EXPECT_EQ(window->m_grid->Rows(), 4);
  EXPECT_EQ(Query(products), (Lines{"1|称重商品", "2|螺丝", "3|螺母"}));
  EXPECT_EQ(Query("select count(*) from ta_ID where l_tablenameid = 9"), (Lines{"3"}));
}

// A row added by its button's key while the tree has the keyboard: the new row's name editor
// takes the keyboard, and what is typed there names the row.
TEST_F(CCpDlgTest, ARowAddedByItsKeyFromTheTreeTakesTheTypingIntoItsName) {
  Exec(
      "insert into ta_70 (l_id, l_Grade, l_First, l_Second, l_Third, l_Fourth, l_Fifth, l_Sixth,"
      " l_Struct, l_IsDetail, l_code, l_3011, l_3012) values"
      " (10000, 1, 1, 0, 0, 0, 0, 0, '333333', 1, '001', '华东公司', 'HD')");
  const struct Case {
    int kind;
    int32_t table;
    const char* node;
    std::vector<Qt::Key> keys;
    const char* name;
    const char* stored;
  } cases[] = {
      {2,
       kProducts,
       "005 称重产品",
       {Qt::Key_M, Qt::Key_B},
       "螺丝刀",
       "select l_20 from ta_9 where l_firstid = 50000 order by l_number"},
      {7,
       kPartners,
       "001 华东公司",
       {Qt::Key_Y},
       "华东一部",
       "select l_3011 from ta_70 where l_id <> 10000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.node);
    auto window = Open<CCpDlg>(c.kind, c.table);
    ClickNode(*window, c.node);
    ASSERT_EQ(test::FocusWidget(), window->m_tree);
    for (Qt::Key key : c.keys) test::PressButtonKey(key, Qt::AltModifier);
    ASSERT_FALSE(window->m_edit->isHidden());
    EXPECT_EQ(test::FocusWidget(), window->m_edit);
    test::Type(QString::fromUtf8(c.name));
    test::Press(Qt::Key_Tab);
    EXPECT_EQ(boxes_.Texts(), Lines{});
    const Lines names = Query(c.stored);
    EXPECT_NE(std::find(names.begin(), names.end(), c.name), names.end())
        << ::testing::PrintToString(names);
    EXPECT_TRUE(SaveScreen(*window, std::string("row_added_by_key_") + std::to_string(c.kind)));
  }
}

// 编号递增 over products another workstation (a program of its own) renumbered since the list was
// read: the window tells who, renumbers nothing and lists the products as stored, the same row
// current; clicked again, the command is made on the numbers stored.
TEST_F(CCpDlgTest, ARenumberingOverAnotherWorkstationsIsToldAndMadeOnTheStoredNumbers) {
  auto window = Open<CCpDlg>(2, kProducts);
  ClickNode(*window, "005 称重产品");
  test::Click(window->m_btnDetail);
  const test::LoginElsewhere other(SameOperatorElsewhere());
  CallThere(other, "Billcore.Tree AlterTreeNumberStamped 9 50005 7 50000 0");
  const std::string products =
      "select l_id, l_number from ta_9 where l_firstid = 50000 order by l_id";
  Click(*window->m_grid, 1, 2);
  test::Click(window->m_btnNumberUp);
  const Lines told = boxes_.Texts();
  ASSERT_EQ(told.size(), 1u) << ::testing::PrintToString(told);
  EXPECT_TRUE(std::regex_match(told[0], std::regex("此行数据已被" + other.computerName() +
                                                   "/王五于.+修改,请重新打开后再改!")))
      << told[0];
  EXPECT_EQ(Query(products), (Lines{"50004|1", "50005|7"}));
  EXPECT_EQ(window->m_grid->TextMatrix(2, 1), "007");
  EXPECT_EQ(window->m_grid->Row(), 1);
  EXPECT_TRUE(SaveScreen(*window, "product_window_renumbering_told"));
  test::Click(window->m_btnNumberUp);
  EXPECT_EQ(boxes_.Texts().size(), 1u);
  EXPECT_EQ(Query(products), (Lines{"50004|2", "50005|8"}));
  EXPECT_EQ(window->m_grid->TextMatrix(1, 1), "002");
}

// Large figures and long names show whole in the detail list, as it first shows and after 刷新,
// which lays the list out afresh.
TEST_F(CCpDlgTest, FiguresAndNamesShowWholeInTheDetailListAndAfterRefresh) {
  // Every figure field of the products, shown with thousands separators (a flag the tree designer
  // does not send for the fields of a tree's detail).
  for (const std::string& column :
       Query("select L_FliedDataName from ta_tablestruct where l_tablenameid = 9 and"
             " L_FliedDataType = 'float'")) {
    Exec(
        "update ta_tablestruct set l_isbit = 1, l_bit = 2 where l_tablenameid = 9 and"
        " L_FliedDataName = $1",
        {column});
    Exec("update ta_9 set " + column + " = 1234567.5 where l_id = 50005");
    Exec("update ta_9 set " + column + " = 12345678.9 where l_id = 50004");
  }
  Exec("update ta_9 set l_20 = '称重商品（精密电子计价秤用不锈钢托盘）' where l_id = 50004");
  auto window = Open<CCpDlg>(2, kProducts);
  ClickNode(*window, "005 称重产品");
  test::Click(window->m_btnDetail);
  ASSERT_EQ(window->m_grid->Rows(), 3);
  EXPECT_EQ(test::CutCells(*window->m_grid), Lines{});
  test::Click(window->m_btnRefresh);
  ASSERT_EQ(window->m_grid->Rows(), 3);
  EXPECT_EQ(test::CutCells(*window->m_grid), Lines{});
  EXPECT_TRUE(SaveScreen(*window, "product_window_large_figures"));
}

TEST_F(CCpDlgTest, TheCategoryRadiosAndTheRoutedScaleCommandsReachTheModel) {
  auto window = Open<CCpDlg>(2, kProducts);
  ClickNode(*window, "002 原材料");
  boxes_.Answer(QMessageBox::No);
  test::Click(window->m_radioOther);
  EXPECT_TRUE(window->m_radioRaw->isChecked());
  EXPECT_EQ(boxes_.Texts(), (Lines{"您真的要改变类别吗!"}));
  ClickNode(*window, "002001 钢材");
  // The scale exports have no control in the client (the context menu that holds them is never
  // shown): the command is given as the main view routes it.
  boxes_.Clear();
  ASSERT_TRUE(window->HandleCommand(command::kScaleExport));
  EXPECT_EQ(boxes_.Texts(), (Lines{"选择类别不正确!"}));
  EXPECT_EQ(window->ContextPopup(), command::kPopupPrintOnly);
}

// The grids' one rule for leaving a cell, in a node's products: each change of a stored product is
// asked about first; a price that is no number stays in the editor, a click on another cell told
// again and dropped.
TEST_F(CCpDlgTest, TheEditorsKeysCommitAndGoOnAsInEveryGrid) {
  auto window = Open<CCpDlg>(2, kProducts);
  ClickNode(*window, "005 称重产品");
  test::Click(window->m_btnDetail);
  ui::FlexGrid& grid = *window->m_grid;
  ASSERT_EQ(grid.TextMatrix(0, 3), "规格");
  int price = 0;
  for (int c = 0; c < grid.Cols(); ++c)
    if (grid.TextMatrix(0, c) == "秤价格") price = c;
  for (int asked = 0; asked < 4; ++asked) boxes_.Answer(QMessageBox::Yes);
  test::RunEditorKeys(
      grid, window->Editor(),
      {{"Enter", {2, 2}, "螺钉", test::Key(Qt::Key_Return), "螺钉", {2, 3}},
       {"Tab", {2, 3}, "M6", test::Key(Qt::Key_Tab), "M6", {2, 4}},
       {"Shift+Tab", {2, 4}, "X1", test::Key(Qt::Key_Tab, Qt::ShiftModifier), "X1", {2, 3}},
       {"Escape", {2, 3}, "M8", test::Key(Qt::Key_Escape), "M6", {2, 3}, "M6"},
       {"a click on another cell", {2, 3}, "M8", test::ClickOn(grid, 1, 2), "M8", {1, 2}},
       {"a refused price",
        {2, price},
        "abc",
        test::Key(Qt::Key_Return),
        "1,234.50",
        {2, price},
        "abc"},
       {"a refused price, then a click before the keys",
        {2, price},
        "",
        test::RefusedThenClickBeforeFocus(boxes_, grid, 1, 2),
        "1,234.50",
        {2, price},
        "abc"}});
  // The change refused, at Enter and again at the click, with no question before.
  const Lines told = boxes_.Texts();
  ASSERT_GE(told.size(), 3u);
  EXPECT_EQ(Lines(told.end() - 3, told.end()), Lines(3, "数据格式错误!"));
  EXPECT_EQ(Query("select l_20, l_21, l_22 from ta_9 where l_id = 50005"), (Lines{"螺钉|M8|X1"}));
}

// A price typed with thousands marks is stored as the figure typed; one that is no figure, or
// beyond the figures' bound, is refused at the cell and the stored price stays.
TEST_F(CCpDlgTest, APriceTypedWithThousandsMarksIsStoredWhole) {
  Exec("update ta_9 set l_1245 = 3 where l_id = 50005");
  auto window = Open<CCpDlg>(2, kProducts);
  ClickNode(*window, "005 称重产品");
  test::Click(window->m_btnDetail);
  ui::FlexGrid& grid = *window->m_grid;
  int price = 0;
  for (int c = 0; c < grid.Cols(); ++c)
    if (grid.TextMatrix(0, c) == "价格") price = c;
  ASSERT_GT(price, 0);
  const auto stored = [&] { return Query("select l_1245 from ta_9 where l_id = 50005"); };
  struct Case {
    QString typed;
    std::string refusal;  // the last message box's text; empty: none refused it
    Lines stored;
  } cases[] = {
      {"12,345.6", "", {"12345.6"}},
      {"7,65.4", "数据格式错误!", {"12345.6"}},
      {"1,000,000,000,000", "数值超出范围,整数部分最多12位!", {"12345.6"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    boxes_.Clear();
    // Only a price that will be taken is asked about.
    if (c.refusal.empty()) boxes_.Answer(QMessageBox::Yes);
    // The price lies beyond the view: the operator tabs along the row to it, back after a Tab
    // that took a price.
    if (test::OpenAt(window->Editor()).first != 2) test::ClickCell(grid, 2, 3);
    for (int steps = 0; steps < grid.Cols() && test::OpenAt(window->Editor()).first == 2 &&
                        test::OpenAt(window->Editor()).second != price;
         ++steps)
      test::Press(Qt::Key_Tab, test::OpenAt(window->Editor()).second > price ? Qt::ShiftModifier
                                                                             : Qt::NoModifier);
    ASSERT_EQ(test::OpenAt(window->Editor()), std::pair(2, price));
    test::Type(c.typed);
    test::Press(Qt::Key_Tab);
    ASSERT_FALSE(boxes_.Texts().empty());
    if (c.refusal.empty()) {
      EXPECT_EQ(boxes_.Texts().size(), 1u) << boxes_.Texts().back();
      EXPECT_EQ(grid.TextMatrix(2, price).trimmed(), c.typed);
    } else {
      EXPECT_EQ(boxes_.Texts(), Lines{c.refusal});
    }
    EXPECT_EQ(stored(), c.stored);
    if (test::OpenAt(window->Editor()) == std::pair(2, price)) test::Press(Qt::Key_Escape);
  }
}

}  // namespace
}  // namespace koval::client::master

namespace koval::client::master {
namespace {

// 往来单位: Enter after the last row offers a partner with the editor on its name; a help code
// typed first is held, a click on another row asks, and the name stores the partner with it.
TEST_F(CCpDlgTest, APartnerEnteredAfterTheLastRowIsStoredOnceNamed) {
  Exec(
      "insert into ta_70 (l_id, l_Grade, l_First, l_Second, l_Third, l_Fourth, l_Fifth, l_Sixth,"
      " l_Struct, l_IsDetail, l_code, l_3011, l_3012) values"
      " (10000, 1, 1, 0, 0, 0, 0, 0, '333333', 1, '001', '华东公司', 'HD')");
  auto window = Open<CCpDlg>(7, kPartners);
  ClickNode(*window, "001 华东公司");
  ui::FlexGrid& grid = *window->m_grid;
  Click(grid, 1, grid.Cols() - 1);
  test::Press(Qt::Key_Return);
  ASSERT_EQ(grid.Rows(), 3);
  EXPECT_EQ(grid.TextMatrix(2, 1), "002");
  ASSERT_FALSE(window->m_edit->isHidden());
  EXPECT_EQ(grid.Row(), 2);
  EXPECT_EQ(grid.Col(), 2);
  EXPECT_EQ(Query("select count(*) from ta_70"), (Lines{"1"}));
  test::Press(Qt::Key_Tab);
  test::Type(QStringLiteral("HB"));
  boxes_.Answer(QMessageBox::No);
  Click(grid, 1, 2);
  EXPECT_EQ(boxes_.Texts(), Lines{UnnamedQuestion("单位名称")});
  EXPECT_EQ(grid.Row(), 2);
  EXPECT_EQ(grid.TextMatrix(2, 3), "HB");
  EXPECT_EQ(Query("select count(*) from ta_70"), (Lines{"1"}));
  ASSERT_FALSE(window->m_edit->isHidden());
  EXPECT_TRUE(SaveScreen(*window, "partner_offered_unnamed"));
  Click(grid, 2, 2);
  test::Type(QStringLiteral("华北公司"));
  test::Press(Qt::Key_Return);
  EXPECT_EQ(Query("select l_code, l_3011, l_3012 from ta_70 where l_id <> 10000"),
            (Lines{"002|华北公司|HB"}));
  EXPECT_NE(Item(*window, "002 华北公司"), nullptr);
  EXPECT_EQ(boxes_.Texts().size(), 1u);
}

// A product priced and not named, met by every path that leaves the product window: each asks
// about it; No keeps the window with the row as it was, Yes lets it go. Nothing is stored.
TEST_F(CCpDlgTest, AnUnnamedProductIsAskedAboutOnEveryExit) {
  auto* window = OpenFromMenu<CCpDlg>(QStringLiteral("产品资料"));
  ASSERT_TRUE(window);
  OfferAPricedProduct(*window);
  const std::string question = UnnamedQuestion("品名");
  auto chooseSystem = [this](const char* item) {
    test::ChooseInMenuBar(*desk_->Frame().menuBar(), QStringLiteral("系统"),
                          QString::fromUtf8(item));
  };
  const std::string products = "select count(*) from ta_9";
  struct Case {
    const char* path;
    std::function<void()> take;
    std::vector<QMessageBox::StandardButton> answers;
    Lines told;
  } kept[] = {
      {"toolbar 退出",
       [&] { desk_->ClickTool(QStringLiteral("退出")); },
       {QMessageBox::No},
       {question}},
      {"another module",
       [&] { desk_->OpenModule(QStringLiteral("计量单位")); },
       {QMessageBox::No},
       {question}},
      {"系统 退出",
       [&] { chooseSystem("退出(&X)"); },
       {QMessageBox::Yes, QMessageBox::No},
       {"您真的要退出程序吗?", question}},
      {"the main window's close", [&] { desk_->Frame().close(); }, {QMessageBox::No}, {question}},
  };
  for (const Case& c : kept) {
    SCOPED_TRACE(c.path);
    boxes_.Clear();
    for (QMessageBox::StandardButton answer : c.answers) boxes_.Answer(answer);
    c.take();
    EXPECT_EQ(boxes_.Texts(), c.told);
    EXPECT_EQ(desk_->View().CurrentWindow.data(), window);
    EXPECT_TRUE(desk_->Frame().isVisible());
    ASSERT_EQ(window->m_grid->Rows(), 4);
    EXPECT_EQ(window->m_grid->TextMatrix(3, PriceColumn(*window)), "8.5");
    EXPECT_EQ(Query(products), (Lines{"2"}));
  }
  EXPECT_TRUE(SaveScreen(*window, "product_offered_unnamed_kept"));

  // 系统 → 登录, Yes: the row goes and the login is asked for.
  boxes_.Clear();
  boxes_.Answer(QMessageBox::Yes);
  test::WhenModal<CEnterDlg>([](CEnterDlg& login) {
    test::AwaitActive(login);
    test::Click(test::Button(login, QStringLiteral("取消")));
  });
  chooseSystem("登录(&E)...");
  EXPECT_EQ(boxes_.Texts(), Lines{question});
  EXPECT_EQ(window->m_grid->Rows(), 3);
  // 退出, Yes: the window closes.
  OfferAPricedProduct(*window);
  boxes_.Clear();
  boxes_.Answer(QMessageBox::Yes);
  desk_->ClickTool(QStringLiteral("退出"));
  EXPECT_EQ(boxes_.Texts(), Lines{question});
  EXPECT_FALSE(desk_->View().CurrentWindow);
  EXPECT_EQ(Query(products), (Lines{"2"}));
}

// A product offered by 增加明细 is numbered by the window: what is typed on its number goes
// nowhere, and least of all into the grid's search for a row, which would leave the offered row
// and so drop it.
TEST_F(CCpDlgTest, TypingOnAnOfferedProductsNumberKeepsTheRow) {
  auto window = Open<CCpDlg>(2, kProducts);
  ClickNode(*window, "005 称重产品");
  if (window->m_btnDetail->isVisible()) test::Click(window->m_btnDetail);
  test::Click(window->m_btnAddDetail);
  ui::FlexGrid& grid = *window->m_grid;
  ASSERT_EQ(grid.Rows(), 4);
  Click(grid, 3, 1);
  ASSERT_EQ(std::pair(grid.Row(), grid.Col()), std::pair(3, 1));
  ASSERT_TRUE(window->m_edit->isHidden());
  boxes_.Clear();
  const QString first = grid.TextMatrix(1, 1).trimmed().left(1);
  ASSERT_FALSE(first.isEmpty());
  for (const QString& typed : {first, QStringLiteral("号")}) {
    SCOPED_TRACE(typed.toStdString());
    test::Type(typed);
    EXPECT_EQ(std::pair(grid.Row(), grid.Col()), std::pair(3, 1));
    EXPECT_TRUE(window->m_edit->isHidden());
  }
  EXPECT_EQ(grid.Rows(), 4);
  EXPECT_EQ(boxes_.Texts(), Lines{});
  EXPECT_TRUE(SaveScreen(*window, "product_window_number_typed"));
}

// An operator who may add products but not change them.
class CCpDlgWithoutModifyTest : public CCpDlgTest {
 protected:
  void LogInOperator() override { LogIn({kProducts}, {{kProducts, "新增"}}); }
};

// A node he may not change opens no editor; what he types on it is told, not dropped into the
// grid's search for a row, which would select another node, and the current cell stays.
TEST_F(CCpDlgWithoutModifyTest, TypingOnARowTheOperatorMayNotChangeIsToldWhy) {
  auto window = Open<CCpDlg>(2, kProducts);
  ClickNode(*window, "002 原材料");
  ui::FlexGrid& grid = *window->m_grid;
  Click(grid, 2, 2);
  ASSERT_EQ(std::pair(grid.Row(), grid.Col()), std::pair(2, 2));
  EXPECT_TRUE(window->m_edit->isHidden());
  EXPECT_EQ(boxes_.Texts(), Lines{});
  ExpectTypingRefused(grid, *window->m_edit, boxes_, {"其", "x"}, "您没有操作此功能的权限!");
  EXPECT_EQ(window->m_tree->currentItem()->text(0), "002 原材料");
  EXPECT_EQ(grid.TextMatrix(2, 2), "原材料");
  EXPECT_TRUE(SaveScreen(*window, "product_window_typing_refused"));
}

}  // namespace
}  // namespace koval::client::master
