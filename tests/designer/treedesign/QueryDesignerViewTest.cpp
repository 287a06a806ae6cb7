// The tree-query designers (with and without detail) and the detail-ledger designer in Formsmith's
// frame, driven by the mouse and the keyboard: opened from the navigation tree, their cells
// clicked and typed into or chosen from, formulas entered by a double click and the formula
// editor's keys, 是前期数 stepped by double clicks, the buttons pressed; each leaves a picture in
// screens/.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTest>

#include "designer/shell/FormulaDlg.h"
#include "designer/treedesign/QueryDesignerView.h"
#include "tests/designer/shell/FormsmithFixture.h"
#include "tests/designer/treedesign/QueryDesignInput.h"
#include "tests/support/client/EditorKeys.h"
#include "tests/support/client/ModalDriver.h"
#include "tests/support/client/Screens.h"
#include "tests/support/qt/SmallScreen.h"

namespace koval::designer {
namespace {

constexpr int32_t kProductsTreeId = 8;

class QueryDesignerViewTest : public FormsmithTest {
 protected:
  QueryDesignerView* Designer(const QString& navItem) {
    Navigate(navItem);
    auto* window = Current<QueryDesignerView>();
    if (window) {
      EXPECT_TRUE(window->isVisible());
    }
    return window;
  }

  // Every control of the name line and the tree lists lies inside the window, above the head
  // grid's frame, and the lists are wide enough to read.
  static void ExpectHeadRowInside(QueryDesignerView& window) {
    const QRect inside = window.rect();
    for (QWidget* control :
         {static_cast<QWidget*>(window.NameEdit), static_cast<QWidget*>(window.ModuleCombo),
          static_cast<QWidget*>(window.TreeLabel), static_cast<QWidget*>(window.TreeCombo),
          static_cast<QWidget*>(window.DoubleConditionLabel),
          static_cast<QWidget*>(window.DoubleConditionCombo)}) {
      const QRect at = control->geometry();
      EXPECT_TRUE(inside.contains(at)) << inside.width() << ": " << at.left() << "-" << at.right();
      EXPECT_LT(at.bottom(), window.HeadFrame->geometry().top()) << inside.width();
    }
    for (QComboBox* list : {window.TreeCombo, window.DoubleConditionCombo})
      EXPECT_GE(list->width(), 110) << inside.width();
  }
};

// Each designer as the navigation tree opens it, on a screen of 1600 × 1000 and of 1024 × 768
// (formsmith-tour-<item>.png and _1024x768.png in screens/).
TEST_F(QueryDesignerViewTest, TheNavigationTreeShowsEachDesigner) {
  Start({1600, 1000});
  for (DesignSlot slot : {DesignSlot::TreeQueryDesigner, DesignSlot::EasyTreeQueryDesigner,
                          DesignSlot::DetailDesigner})
    EXPECT_TRUE(HasDesignWindow(slot));
  QueryDesignerView* tree = Designer("创建树查询");
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->Model().Kind, QueryDesignKind::TreeQuery);
  GrabAtBothSizes("formsmith-tour-创建树查询");
  QueryDesignerView* easy = Designer("创建不带明细的树的查询");
  ASSERT_TRUE(easy);
  EXPECT_EQ(easy->Model().Kind, QueryDesignKind::EasyTreeQuery);
  GrabAtBothSizes("formsmith-tour-创建不带明细的树的查询");
  QueryDesignerView* ledger = Designer("创建明细账");
  ASSERT_TRUE(ledger);
  GrabAtBothSizes("formsmith-tour-创建明细账");
  EXPECT_EQ(ledger->Model().Kind, QueryDesignKind::Ledger);
  EXPECT_FALSE(ledger->TreeCombo->isVisible());
  EXPECT_EQ(ledger->HeadGrid->rowCount(), 7);  // the caption row is the grid's header
  EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
}

TEST_F(QueryDesignerViewTest, ATreeQueryIsDesignedByMouseWithAFormulaAndComputedItems) {
  Start({1600, 900});
  QueryDesignerView* window = Designer("创建树查询");
  ASSERT_TRUE(window);
  EXPECT_FALSE(window->AddButton->isEnabled());
  EXPECT_FALSE(window->TreeCombo->isEnabled());
  DesignSalesQuery(*window, "果汁销量");
  EXPECT_EQ(EditInProgress, 1);
  // The tree chosen reaches the model and offers its detail's fields as double conditions.
  EXPECT_EQ(window->Model().TreeTableID, kProductsTreeId);
  EXPECT_GT(window->DoubleConditionCombo->count(), 0);
  ui::FlexGrid& head = *window->HeadGrid;
  ui::FlexGrid& items = *window->CalcGrid;
  EXPECT_EQ(DrawnLines(head, 2)[0], "名称|字符型|160|居左|产品资料|类别名称|||8|3002|||");
  EXPECT_EQ(DrawnLines(head, 2)[1], "销量|浮点型|90|居右|||√||||||");

  // 两倍, entered by a double click on its 计算列: the editor keeps what the generator refuses.
  AddFieldRow(window->AddButton, head, "两倍", "浮点型", "90", "居右");
  test::ClickCell(head, 3, 9);
  bool refusedStayedOpen = false;
  test::WhenModal<FormulaDlg>([&](FormulaDlg& editor) {
    test::ReplaceText(*editor.ExpressionEdit, "[3]=[2];drop table ta_1");
    test::Click(editor.OkButton);
    refusedStayedOpen = editor.isVisible();
    test::Click(editor.ExpressionEdit);
    test::Press(Qt::Key_A, Qt::ControlModifier);
    test::Press(Qt::Key_Backspace);
    test::DoubleClickCell(*editor.FieldGrid, 3, 1);
    test::Click(test::Button(editor, "="));
    test::DoubleClickCell(*editor.FieldGrid, 2, 1);
    for (const char* key : {"*", "2"}) test::Click(test::Button(editor, key));
    test::GrabFitting(editor, "CreateTreeQuery_FormulaDlg");
    test::Click(editor.OkButton);
    // A refusal keeps it open: it goes, so the test goes on to tell.
    if (editor.isVisible()) test::Click(editor.CancelButton);
  });
  test::DoubleClickCell(head, 3, 12);
  EXPECT_TRUE(refusedStayedOpen);
  EXPECT_EQ(TakeTexts(), Lines{"计算列公式不正确"});
  EXPECT_EQ(head.TextMatrix(3, 12), "[3]=[2]*2");
  EXPECT_EQ(head.TextMatrix(3, 9), "√");

  // 是前期数 steps on each double click.
  for (const char* step : {"√", "√√", ""}) {
    test::DoubleClickCell(items, 1, 12);
    EXPECT_EQ(items.TextMatrix(1, 12), step);
  }
  // An item without its row, added while the head grid has the keys: the refusal opens the
  // item's cell, and the keys go on in the items' grid.
  test::ClickCell(head, 3, 1);
  test::Click(window->AddItemButton);
  test::Click(window->AddItemButton);
  EXPECT_EQ(TakeTexts(), Lines{"计算列的行号不能为空!"});
  test::Type("3");
  test::Press(Qt::Key_Return);
  EXPECT_EQ(window->Model().CalcGrid.Row(), 2);
  EXPECT_EQ(window->Model().CalcGrid.Col(), 3);
  EXPECT_EQ(items.TextMatrix(2, 2), "3");
  EXPECT_EQ(window->Model().HeadGrid.Row(), 3);
  boxes_.Answer(QMessageBox::Ok);
  test::Click(window->DeleteItemButton);
  EXPECT_EQ(TakeTexts(), Lines{"您是否决定删除?"});
  EXPECT_EQ(items.Rows(), 2);
  test::GrabScreen(*window, "CreateTreeQuery");
  ExpectHeadRowInside(*window);

  test::Click(window->ConfirmButton);
  EXPECT_EQ(
      TakeTexts(),
      Lines{
          "创建树查询成功!\n它在“查询报表”中;在权限设置中给操作员授权,操作员重新登录后即可使用。"});
  EXPECT_EQ(EditInProgress, 0);
  EXPECT_EQ(Query("select l_type || '|' || l_TreeID from ta_tablename where l_name = '果汁销量'"),
            Lines{"8|8"});
  const int32_t id = IdOf("果汁销量", 8);
  EXPECT_EQ(Query("select L_FliedName || '|' || coalesce(l_Formula, '') from ta_tablestruct"
                  " where L_tablenameID = $1 order by l_number",
                  {id}),
            (Lines{"名称|", "销量|", "两倍|[3]=[2]*2"}));
}

TEST_F(QueryDesignerViewTest, AModifiedTreeQueryIsConfirmedAndItsOperatorsKeepItAndItsAlarm) {
  // The query made in the designer, then marked as an alarm table that a clerk sees.
  Start({1600, 900});
  QueryDesignerView* design = Designer("创建树查询");
  ASSERT_TRUE(design);
  DesignSalesQuery(*design, "果汁销量");
  test::Click(design->ConfirmButton);
  ASSERT_EQ(
      TakeTexts(),
      Lines{
          "创建树查询成功!\n它在“查询报表”中;在权限设置中给操作员授权,操作员重新登录后即可使用。"});
  const int32_t old = IdOf("果汁销量", 8);
  ASSERT_GT(old, 0);
  // No designer marks a module as an alarm (the tree-query designers send none).
  client_.accountSet().Exec("update ta_tablename set l_warn = 1 where l_id = $1", {old});
  client_.accountSet().Exec(
      "insert into TA_EnterEmployee (l_Number, l_Name, l_Purview, l_EmployeeWorn)"
      " values (9, '王五', $1, $2)",
      {",13," + std::to_string(old) + ",", ";" + std::to_string(old) + ";"});

  Open("修改表", "查询报表", "果汁销量");
  auto* window = Current<QueryDesignerView>();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->NewButton->text(), "修   改(&M)");
  EXPECT_EQ(window->ConfirmButton->text(), "确认修改(&O)");
  EXPECT_TRUE(window->ConfirmButton->isVisible());
  EXPECT_TRUE(window->ConfirmNewButton->isVisible());
  test::Click(window->NewButton);
  FillCell(*window->HeadGrid, 2, 2, "销售数量");
  test::ClickCell(*window->HeadGrid, 2, 1);
  test::GrabScreen(*window, "CreateTreeQuery_modify");
  test::PressButtonKey(Qt::Key_O, Qt::AltModifier);
  EXPECT_EQ(TakeTexts(), Lines{"修改树查询成功!"});
  // In place: the id, and the rights and alarm lists naming it, stay.
  EXPECT_EQ(IdsNamed("果汁销量"), Lines{std::to_string(old) + ":8"});
  EXPECT_EQ(Query("select l_Purview || ' ' || l_EmployeeWorn from TA_EnterEmployee"
                  " where l_Number = 9"),
            Lines{",13," + std::to_string(old) + ", ;" + std::to_string(old) + ";"});
  EXPECT_EQ(Query("select l_warn from ta_tablename where l_id = $1", {old}), Lines{"1"});
  EXPECT_EQ(Query("select L_FliedName from ta_tablestruct where L_tablenameID = $1"
                  " order by l_number",
                  {old}),
            (Lines{"名称", "销售数量"}));
}

// A narrower window takes the tree lists on a line of their own rather than cut them off.
TEST_F(QueryDesignerViewTest, TheHeadRowStaysInsideTheWindowAtAnyWidth) {
  Start({1400, 700});
  QueryDesignerView* window = Designer("创建树查询");
  ASSERT_TRUE(window);
  for (int width : {1300, 1100, 900, 720}) {
    // The window system's resize of the frame, by as much as the designer is to change.
    test::ResizeOnDesktop(*frame_, {frame_->width() + width - window->width(), 700});
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->width() == width; })) << window->width();
    ASSERT_EQ(window->width(), width);
    ExpectHeadRowInside(*window);
  }
  EXPECT_EQ(window->DoubleConditionCombo->y(), window->ModuleCombo->y() + 30);
  test::GrabScreen(*window, "CreateTreeQuery_narrow");
}

TEST_F(QueryDesignerViewTest, ATreeQueryWithoutDetailIsDesignedOverASimpleTree) {
  Start({1600, 900});
  QueryDesignerView* window = Designer("创建不带明细的树的查询");
  ASSERT_TRUE(window);
  EXPECT_FALSE(window->TreeCombo->isEnabled());
  test::Click(window->NewButton);
  EXPECT_TRUE(window->TreeCombo->isEnabled());
  test::ReplaceText(*window->NameEdit, "往来进货");
  test::ChooseInCombo(*window->ModuleCombo, "查询报表");
  test::ChooseInCombo(*window->TreeCombo, "往来单位");
  // A second column waits for the first's name.
  for (int twice = 0; twice < 2; ++twice) test::Click(window->AddButton);
  EXPECT_EQ(window->HeadGrid->rowCount(), 1);  // the caption row is the grid's header
  EXPECT_EQ(TakeTexts(), Lines{"字段名称不能为空!"});
  FillCell(*window->HeadGrid, 1, 2, "单位");
  FillCell(*window->HeadGrid, 1, 3, "字符型");
  FillCell(*window->HeadGrid, 1, 4, "160");
  FillCell(*window->HeadGrid, 1, 5, "居左");
  FillCell(*window->HeadGrid, 1, 6, "往来单位");
  FillCell(*window->HeadGrid, 1, 7, "单位名称");
  AddFieldRow(window->AddButton, *window->HeadGrid, "进货", "浮点型", "90", "居右");
  test::Click(window->AddItemButton);
  FillCell(*window->CalcGrid, 1, 2, "2");
  FillCell(*window->CalcGrid, 1, 3, "加项");
  FillCell(*window->CalcGrid, 1, 4, "采购入库单明细");
  FillCell(*window->CalcGrid, 1, 5, "数量");
  // The link to the tree is a head field of the bill.
  FillCell(*window->CalcGrid, 1, 6, "供应商");
  test::ClickCell(*window->CalcGrid, 1, 1);
  test::GrabScreen(*window, "CreateEasyTreeQuery");
  // Without a name nothing is stored and the edit goes on.
  test::Click(window->NameEdit);
  test::Press(Qt::Key_A, Qt::ControlModifier);
  test::Press(Qt::Key_Backspace);
  test::Click(window->ConfirmButton);
  EXPECT_EQ(TakeTexts(), Lines{"表名称不能为空!"});
  EXPECT_EQ(EditInProgress, 1);
  test::ReplaceText(*window->NameEdit, "往来进货");
  test::Click(window->ConfirmButton);
  EXPECT_EQ(TakeTexts(), Lines{"创建不带明细的树查询成功!\n它在“查询报表”中;"
                               "在权限设置中给操作员授权,操作员重新登录后即可使用。"});
  EXPECT_EQ(Query("select l_type || '|' || l_TreeID from ta_tablename where l_name = '往来进货'"),
            Lines{"9|70"});
}

// A column row filled from the keyboard alone: in a list cell the arrows choose, typing finds an
// entry, Tab and Enter commit the entry chosen and go on; a click on the next list cell opens it.
TEST_F(QueryDesignerViewTest, ListCellsAreChosenFromTheKeyboard) {
  Start({1600, 900});
  QueryDesignerView* window = Designer("创建树查询");
  ASSERT_TRUE(window);
  test::Click(window->NewButton);
  test::Click(window->AddButton);
  ui::FlexGrid& head = *window->HeadGrid;
  test::ClickCell(head, 1, 2);
  test::Type("名称");
  test::Press(Qt::Key_Tab);
  ASSERT_TRUE(qobject_cast<QComboBox*>(test::FocusWidget())) << "no list at 字段属性";
  test::Press(Qt::Key_Down);
  test::Press(Qt::Key_Down);
  test::Press(Qt::Key_Up);
  EXPECT_EQ(qobject_cast<QComboBox*>(test::FocusWidget())->currentText(), "字符型");
  test::Press(Qt::Key_Down);
  test::Press(Qt::Key_Tab);
  ASSERT_TRUE(qobject_cast<QLineEdit*>(test::FocusWidget())) << "no edit at 宽度";
  test::Type("90");
  test::Press(Qt::Key_Tab);
  ASSERT_TRUE(qobject_cast<QComboBox*>(test::FocusWidget())) << "no list at 位置";
  test::Type("居左");
  test::Press(Qt::Key_Return);
  EXPECT_EQ(DrawnLines(head, 2).at(0).substr(0, std::string("名称|整数型|90|居左").size()),
            "名称|整数型|90|居左");
  // By the mouse: one click on 位置 after a typed width opens its list.
  test::ClickCell(head, 1, 4);
  test::Type("120");
  test::ClickCell(head, 1, 5);
  auto* list = qobject_cast<QComboBox*>(test::FocusWidget());
  ASSERT_TRUE(list) << "no list at 位置 after one click";
  test::Press(Qt::Key_Down);
  test::Press(Qt::Key_Tab);
  EXPECT_EQ(DrawnLines(head, 2).at(0).substr(0, std::string("名称|整数型|120|居中").size()),
            "名称|整数型|120|居中");
  test::GrabScreen(*window, "TreeQueryListCellsByKeyboard");
  EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
}

// The cells that open no editor (a field's number, its flags, its formula) take no typing: it
// sounds and goes nowhere, least of all into the grid's search for a row, which would move to
// another field.
TEST_F(QueryDesignerViewTest, TypingOnACellWithoutAnEditorKeepsTheCurrentCell) {
  Start({1600, 900});
  QueryDesignerView* window = Designer("创建树查询");
  ASSERT_TRUE(window);
  DesignSalesQuery(*window, "果汁销量");
  ui::FlexGrid& head = *window->HeadGrid;
  test::ClickCell(head, 2, 1);
  ASSERT_EQ(std::pair(head.Row(), head.Col()), std::pair(2, 1));
  ASSERT_EQ(test::OpenAt(*window->CellEditor(1)), std::pair(0, 0));
  const QString first = head.TextMatrix(1, 1).trimmed().left(1);
  ASSERT_FALSE(first.isEmpty());
  for (const QString& typed : {first, QStringLiteral("名")}) {
    SCOPED_TRACE(typed.toStdString());
    test::Type(typed);
    EXPECT_EQ(std::pair(head.Row(), head.Col()), std::pair(2, 1));
    EXPECT_EQ(window->Model().HeadGrid.Row(), 2);
    EXPECT_EQ(test::OpenAt(*window->CellEditor(1)), std::pair(0, 0));
  }
  EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
}

// The sales order's head and detail tables share their name: the list of an item's table says
// which each is, and typing finds either; the item keeps the detail's id.
TEST_F(QueryDesignerViewTest, AnItemsTableListTellsHeadFromDetailAndTypingFindsThem) {
  Start({1600, 900});
  QueryDesignerView* window = Designer("创建明细账");
  ASSERT_TRUE(window);
  test::Click(window->NewButton);
  test::Click(window->AddItemButton);
  ui::FlexGrid& items = *window->CalcGrid;
  test::ClickCell(items, 1, 4);
  auto* list = qobject_cast<QComboBox*>(test::FocusWidget());
  ASSERT_TRUE(list) << "no list at 数据来源表名";
  QStringList orders;
  for (int i = 0; i < list->count(); ++i)
    if (list->itemText(i).startsWith("销售订单")) orders << list->itemText(i);
  EXPECT_EQ(orders, (QStringList{"销售订单(表头)", "销售订单明细"}));
  test::Type("销售订单");
  EXPECT_EQ(list->currentText(), "销售订单(表头)");
  test::Type("销售订单明细");
  EXPECT_EQ(list->currentText(), "销售订单明细");
  test::Press(Qt::Key_Tab);
  EXPECT_EQ(items.TextMatrix(1, 4), "销售订单明细");
  EXPECT_EQ(items.TextMatrix(1, 7), "53");
  test::GrabScreen(*window, "CreateDetailOrderTables");
  EXPECT_TRUE(Texts().empty()) << ::testing::PrintToString(Texts());
}

TEST_F(QueryDesignerViewTest, ALedgerIsDesignedOnItsFixedRows) {
  Start({1600, 900});
  QueryDesignerView* window = Designer("创建明细账");
  ASSERT_TRUE(window);
  test::Click(window->NewButton);
  test::ReplaceText(*window->NameEdit, "进货明细账");
  test::ChooseInCombo(*window->ModuleCombo, "查询报表");
  EXPECT_EQ(DrawnLines(*window->HeadGrid, 2)[4], "增加|浮点型|100|居右|||√|√|||||");
  test::Click(window->AddItemButton);
  FillCell(*window->CalcGrid, 1, 2, "5");
  FillCell(*window->CalcGrid, 1, 3, "加项");
  FillCell(*window->CalcGrid, 1, 4, "采购入库单明细");
  FillCell(*window->CalcGrid, 1, 5, "数量");
  test::ClickCell(*window->CalcGrid, 1, 1);
  test::GrabScreen(*window, "CreateDetail");
  test::Click(window->ConfirmButton);
  // Where the operators find it, and what they need first.
  EXPECT_EQ(
      TakeTexts(),
      Lines{
          "创建明细账成功!\n它在“查询报表”中;在权限设置中给操作员授权,操作员重新登录后即可使用。"});
  const int32_t id = IdOf("进货明细账", 10);
  ASSERT_GT(id, 0);
  EXPECT_EQ(Query("select count(*) from ta_treequery where l_id = $1", {id}), Lines{"1"});
}

}  // namespace
}  // namespace koval::designer
