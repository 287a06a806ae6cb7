// The designers of tables, trees, bills, orders and bill queries and the delete-table dialog, in
// Formsmith's frame, driven by the mouse and the keyboard: cells clicked where they are drawn and
// typed into or chosen from, flags toggled by clicks, a formula entered through the formula
// editor, the buttons pressed, the questions answered. Each leaves a picture in screens/, and no
// two controls of a designer share an Alt key.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QPlainTextEdit>

#include "client/shell/ModuleCatalog.h"
#include "designer/shell/CREATEDD.h"
#include "designer/shell/CreateBill.h"
#include "designer/shell/CreateJBTable.h"
#include "designer/shell/CreateQueryBill.h"
#include "designer/shell/CreateTreeTable.h"
#include "designer/shell/Dialog1.h"
#include "designer/shell/FormulaDlg.h"
#include "tests/designer/shell/FormsmithFixture.h"
#include "tests/support/DesignerRows.h"
#include "tests/support/client/EditorKeys.h"
#include "tests/support/client/Legibility.h"
#include "tests/support/client/ModalDriver.h"
#include "tests/support/client/Screens.h"
#include "tests/support/qt/Accessibility.h"
#include "tests/support/qt/ControlKeys.h"
#include "tests/support/qt/ControlNames.h"

namespace koval::designer {
namespace {

class DesignerWindowsTest : public FormsmithTest {
 protected:
  // Name, type word, width, alignment, total, thousands, lookup, formula, derive of a table's
  // fields.
  Lines FieldsOf(int32_t table) const {
    return Query(
        "select L_FliedName || '|' || L_FliedDataType || '|' || l_width || '|' || l_align || "
        "'|' || coalesce(l_istotal, 0) || '|' || coalesce(l_isbit, 0) || '|' || "
        "coalesce(l_tableSouceID, 0) || '|' || coalesce(l_Formula, '') || '|' || "
        "coalesce(l_isDerive, 0) from ta_tablestruct where L_tablenameID = $1 order by l_number",
        {table});
  }
  // The drawn row of the delete dialog's list that shows the definition.
  static int ListRow(const Dialog1& dialog, const QString& name) {
    for (int r = 1; r < dialog.Grid->Rows(); ++r)
      if (dialog.Grid->TextMatrix(r, 2) == name) return r;
    return -1;
  }
};

TEST_F(DesignerWindowsTest, ABasicTableIsDesignedByMouseAndKeysFromItsFirstRow) {
  Start();
  auto* basic = Current<CreateJBTable>();
  ASSERT_TRUE(basic);
  ui::FlexGrid& grid = *basic->FieldGrid;
  EXPECT_FALSE(basic->AddButton->isEnabled());
  test::Click(basic->NewButton);
  EXPECT_TRUE(basic->AddButton->isEnabled());
  EXPECT_TRUE(basic->NameEdit->isEnabled());
  test::ReplaceText(*basic->NameEdit, "测试客户");
  test::ChooseInCombo(*basic->ModuleCombo, "基础资料");
  test::Click(basic->AddButton);
  // The first row as drawn takes the name; Enter walks the row, each cell's editor opening.
  FillCell(grid, 1, 2, "名称");
  test::Press(Qt::Key_Return);
  test::ChooseInCombo(*test::FocusWidget(), "字符型");
  test::Press(Qt::Key_Return);
  test::Type("20");
  test::Press(Qt::Key_Return);
  test::ChooseInCombo(*test::FocusWidget(), "居左");
  // Enter on the last cell of a complete last row appends the next, which starts like it.
  test::Press(Qt::Key_Return);
  ASSERT_EQ(grid.Rows(), 3);
  EXPECT_EQ(DrawnLines(grid), (Lines{"1|名称|字符型|20|居左", "2||字符型|20|居左"}));
  FillCell(grid, 2, 2, "额度");
  FillCell(grid, 2, 3, "浮点型");
  FillCell(grid, 2, 4, "12");
  FillCell(grid, 2, 5, "居右");
  test::ClickCell(grid, 2, 1);
  EXPECT_EQ(grid.TextMatrix(2, 0), "★");
  // The arrow keys move the current cell as drawn.
  test::Press(Qt::Key_Up);
  EXPECT_EQ(grid.TextMatrix(1, 0), "★");
  EXPECT_EQ(grid.TextMatrix(2, 0), " ");
  EXPECT_EQ(DrawnLines(grid), (Lines{"1|名称|字符型|20|居左", "2|额度|浮点型|12|居右"}));
  test::GrabScreen(*frame_, "formsmith_basic_table");

  test::Click(basic->ConfirmButton);
  EXPECT_EQ(
      TakeTexts(),
      Lines{
          "创建基本表成功!\n它在“基础资料”中;在权限设置中给操作员授权,操作员重新登录后即可使用。"});
  const int32_t id = IdOf("测试客户", 1);
  ASSERT_GT(id, 0);
  EXPECT_EQ(FieldsOf(id), (Lines{"名称|varchar|20|1|0|0|0||0", "额度|float|12|7|0|0|0||0"}));
  EXPECT_EQ(Query("select l_extern from ta_tablename where l_id = $1", {id}), Lines{"基础资料"});
  // Create mode starts over: the form is empty and idle.
  EXPECT_EQ(basic->NameEdit->text(), "");
  EXPECT_EQ(grid.Rows(), 1);
  EXPECT_TRUE(basic->NewButton->isEnabled());
  EXPECT_EQ(EditInProgress, 0);
}

// Tab in a field grid stores the cell and opens the next one's editor, as Enter does; Escape gives
// back what the cell held, and the cell stays open.
TEST_F(DesignerWindowsTest, TabStoresAFieldsCellAndOpensTheNextOne) {
  Start();
  auto* basic = Current<CreateJBTable>();
  ASSERT_TRUE(basic);
  ui::FlexGrid& grid = *basic->FieldGrid;
  test::Click(basic->NewButton);
  test::Click(basic->AddButton);
  FillCell(grid, 1, 2, "名称");
  test::Press(Qt::Key_Tab);
  EXPECT_EQ(grid.TextMatrix(1, 2), "名称");
  EXPECT_EQ(test::CellUnder(grid, *test::FocusWidget()), std::pair(1, 3));
  test::Press(Qt::Key_Tab);
  test::Type("20");
  test::Press(Qt::Key_Escape);
  EXPECT_EQ(test::CellUnder(grid, *test::FocusWidget()), std::pair(1, 4));
  test::Type("12");
  test::Press(Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(DrawnLines(grid), Lines{"1|名称||12|"});
  EXPECT_EQ(test::CellUnder(grid, *test::FocusWidget()), std::pair(1, 3));
  // No Alt chord types its letter into the cell; a button's marked letter is its key, the open
  // cell committed first.
  test::Press(Qt::Key_Tab);
  test::Type("5");
  test::Press(Qt::Key_Q, Qt::AltModifier);
  EXPECT_EQ(basic->CellEditor(1)->Current().text, "5");
  boxes_.Answer(QMessageBox::Cancel);  // "您真的要放弃吗,…"
  test::PressButtonKey(Qt::Key_G, Qt::AltModifier);
  EXPECT_EQ(TakeTexts().size(), 1u);
  EXPECT_EQ(grid.TextMatrix(1, 4), "5");
  // And the rest of the grids' one rule.
  test::RunEditorKeys(
      grid, *basic->CellEditor(1),
      {{"Enter", {1, 2}, "编号", test::Key(Qt::Key_Return), "编号", {1, 3}},
       {"Tab", {1, 4}, "20", test::Key(Qt::Key_Tab), "20", {1, 5}},
       {"Up", {1, 4}, "30", test::Key(Qt::Key_Up), "30", {1, 4}},
       {"a click on another cell", {1, 4}, "40", test::ClickOn(grid, 1, 2), "40", {1, 2}}});
  // The type's open list closes alone on Escape, then the cell.
  const QString type = grid.TextMatrix(1, 3);
  test::ClickCell(grid, 1, 3);
  test::EscapeStepsOut(*basic, grid, *basic->CellEditor(1));
  EXPECT_EQ(grid.TextMatrix(1, 3), type);
}

// A field's name typed and thrown away by Escape stays away: Escape brings back what the cell
// held, then closes the editor; Up steps on to the row above, whose editor keeps what is typed;
// the designer is still up after each Escape of the editor's.
TEST_F(DesignerWindowsTest, EscapeThrowsTheTypingAwayInAFieldGrid) {
  Start();
  auto* basic = Current<CreateJBTable>();
  ASSERT_TRUE(basic);
  ui::FlexGrid& grid = *basic->FieldGrid;
  test::Click(basic->NewButton);
  AddFieldRow(basic->AddButton, grid, "名称", "字符型", "20", "居左");
  test::Click(basic->AddButton);
  ASSERT_EQ(grid.Rows(), 3);
  test::EscapeThrowsTheTypingAway(*basic, grid, *basic->CellEditor(1), {2, 2}, "额度", Qt::Key_Up,
                                  {1, 2}, "编号");
  EXPECT_EQ(grid.TextMatrix(1, 2), "名称");
  EXPECT_EQ(grid.TextMatrix(2, 2), "");
  EXPECT_EQ(TakeTexts(), Lines{});
  test::GrabScreen(*frame_, "formsmith_field_escape");
}

TEST_F(DesignerWindowsTest, ATreeWithDetailIsDesignedThroughItsTwoGrids) {
  Start();
  Navigate("创建树");
  auto* tree = Current<CreateTreeTable>();
  ASSERT_TRUE(tree);
  test::Click(tree->NewButton);
  test::ReplaceText(*tree->NameEdit, "测试物料树");
  test::ChooseInCombo(*tree->ModuleCombo, "基础资料");
  AddFieldRow(tree->AddButton, *tree->MainGrid, "编号", "字符型", "10", "居左");
  AddFieldRow(tree->AddButton, *tree->MainGrid, "名称", "字符型", "20", "居左");
  AddFieldRow(tree->AddDetailButton, *tree->DetailGrid, "单位", "字符型", "8", "居中");
  // A lookup: the table, then its field; the tree shows the column.
  FillCell(*tree->DetailGrid, 1, 6, "计量单位");
  FillCell(*tree->DetailGrid, 1, 7, "单位名称");
  test::ClickCell(*tree->DetailGrid, 1, 10);
  AddFieldRow(tree->AddDetailButton, *tree->DetailGrid, "规格", "字符型", "12", "居左");
  EXPECT_EQ(DrawnLines(*tree->MainGrid), (Lines{"1|编号|字符型|10|居左", "2|名称|字符型|20|居左"}));
  EXPECT_EQ(DrawnLines(*tree->DetailGrid),
            (Lines{"1|单位|整数型|8|居中|计量单位|单位名称|1|1|√", "2|规格|字符型|12|居左|||||"}));
  test::GrabScreen(*frame_, "formsmith_tree");

  test::Click(tree->ConfirmButton);
  EXPECT_EQ(
      TakeTexts(),
      Lines{"创建树成功!\n它在“基础资料”中;在权限设置中给操作员授权,操作员重新登录后即可使用。"});
  const int32_t id = IdOf("测试物料树", 2);
  ASSERT_GT(id, 0);
  EXPECT_EQ(IdsNamed("测试物料树"),
            (Lines{std::to_string(id) + ":2", std::to_string(id + 1) + ":3"}));
  EXPECT_EQ(FieldsOf(id + 1), (Lines{"单位|int|8|4|0|0|1||0", "规格|varchar|12|1|0|0|0||0"}));
}

TEST_F(DesignerWindowsTest, ABillTypeIsDesignedWithFlagsLookupsAndAFormulaByMouse) {
  // Wide enough to show every column of the body.
  Start({1600, 900});
  Navigate("创建单据");
  auto* bill = Current<CreateBill>();
  ASSERT_TRUE(bill);
  ui::FlexGrid& head = *bill->HeadGrid;
  ui::FlexGrid& body = *bill->DetailGrid;
  test::Click(bill->NewButton);
  test::ReplaceText(*bill->NameEdit, "测试入库单");
  test::ChooseInCombo(*bill->ModuleCombo, "采购管理");
  // 上左: used, a combo over 计量单位.
  test::ClickCell(head, 1, 1);
  FillCell(head, 1, 3, "单位");
  FillCell(head, 1, 4, "组合框");
  FillCell(head, 1, 5, "计量单位");
  FillCell(head, 1, 6, "单位名称");
  test::ClickCell(head, 1, 2);
  EXPECT_EQ(DrawnLines(head)[0], "√|上左|单位|组合框|计量单位|单位名称|1|1|");

  AddFieldRow(bill->AddButton, body, "数量", "浮点型", "12", "居右");
  AddFieldRow(bill->AddButton, body, "单价", "浮点型", "12", "居右");
  AddFieldRow(bill->AddButton, body, "金额", "浮点型", "14", "居右");
  // The last row's flags, 是否有千位符 too, toggle where they are clicked; 派生列 cycles.
  test::ClickCell(body, 3, 8);
  test::ClickCell(body, 3, 9);
  test::ClickCell(body, 1, 8);
  for (int twice = 0; twice < 2; ++twice) test::ClickCell(body, 1, 13);
  EXPECT_EQ(body.TextMatrix(3, 8), "√");
  EXPECT_EQ(body.TextMatrix(3, 9), "√");
  EXPECT_EQ(body.TextMatrix(2, 8), "");
  EXPECT_EQ(body.TextMatrix(1, 8), "√");
  EXPECT_EQ(body.TextMatrix(1, 13), "主");
  test::ClickCell(body, 1, 13);
  EXPECT_EQ(body.TextMatrix(1, 13), "");

  // 金额 = 数量 × 单价, composed in the formula editor a double click on 计算列 opens.
  EnterFormula(body, 3, 12, {3, "=", 1, "*", 2});
  EXPECT_EQ(body.TextMatrix(3, 12), "[3]=[1]*[2]");
  test::GrabScreen(*frame_, "formsmith_bill");

  test::Click(bill->ConfirmButton);
  EXPECT_EQ(
      TakeRead(),
      Lines{"信息: "
            "创建单据成功!\n它在“采购管理”中;在权限设置中给操作员授权,操作员重新登录后即可使用。"});
  const int32_t id = IdOf("测试入库单", 4);
  ASSERT_GT(id, 0);
  EXPECT_EQ(Query("select l_State || '|' || l_Name || '|' || l_property || '|' || "
                  "l_tableSouceID from ta_billstruct where L_tablenameID = $1 order by l_number",
                  {id})
                .at(0),
            "1|单位|组合框|1");
  EXPECT_EQ(FieldsOf(id + 1), (Lines{"数量|float|12|7|1|0|0||0", "单价|float|12|7|0|0|0||0",
                                     "金额|float|14|7|1|1|0|[3]=[1]*[2]|0"}));
}

// 删除明细 with a head row current has no body row to take: it says so and asks nothing. A
// modification confirmed with nothing changed stores nothing and is not told as made.
TEST_F(DesignerWindowsTest, TheBillDesignerActsOnlyOnWhatIsChosenAndTellsAModificationOfNothing) {
  const int32_t id = StoredBill("进货单");
  const Lines body = FieldsOf(id + 1);
  Start();
  Open("修改表", "采购管理", "进货单");
  auto* bill = Current<CreateBill>();
  ASSERT_TRUE(bill);
  test::Click(bill->NewButton);
  const int rows = bill->DetailGrid->Rows();
  test::ClickCell(*bill->HeadGrid, 1, 2);
  // A question, were one asked, is answered OK: the deletion would go on.
  boxes_.Answer(QMessageBox::Ok);
  test::Click(bill->DeleteButton);
  EXPECT_EQ(TakeTexts(), Lines{"请先选择要删除的明细行!"});
  EXPECT_EQ(bill->DetailGrid->Rows(), rows);

  test::Click(bill->ConfirmButton);
  EXPECT_EQ(TakeTexts(), Lines{"单据没有任何改动,不需要修改!"});
  EXPECT_EQ(FieldsOf(id + 1), body);
  EXPECT_EQ(EditInProgress, 1);
  test::GrabScreen(*frame_, "formsmith_bill_unchanged");

  // A body row chosen is asked about and goes; the modification is then one made.
  test::ClickCell(*bill->DetailGrid, rows - 1, 2);
  boxes_.Answer(QMessageBox::Ok);
  test::Click(bill->DeleteButton);
  EXPECT_EQ(TakeTexts(), Lines{"您是否决定删除?"});
  EXPECT_EQ(bill->DetailGrid->Rows(), rows - 1);
  test::Click(bill->ConfirmButton);
  EXPECT_EQ(TakeTexts(), Lines{"修改单据成功!"});
  EXPECT_EQ(FieldsOf(id + 1), Lines(body.begin(), body.end() - 1));
}

TEST_F(DesignerWindowsTest, AModifiedBillIsConfirmedWithItsButtonAndItsOperatorKeepsTheModule) {
  const int32_t id = StoredBill("进货单");
  const Lines body = FieldIds(id + 1);
  client_.accountSet().Exec("insert into ta_" + std::to_string(id) +
                            " (l_billid, l_date, l_Aid) values (1, now(), 0)");
  client_.accountSet().Exec("insert into ta_" + std::to_string(id + 1) + " (l_id, l_billid, l_" +
                            body.at(0) + ", l_" + body.at(1) + ") values (1, 1, 1, 3)");
  // A clerk who may open the bill type and save in it, and finds it on the console.
  const std::string rights = ",13," + std::to_string(id) + ",5900,";
  const int clerk = client_.AddOperator("王五", "secret", rights);
  client_.accountSet().Exec(
      "insert into TA_SmallPurview (l_SmallPurivewID, l_Number, l_Name, l_PurivewID) "
      "values (5900, 1, '保存', $1)",
      {id});
  // The console's pictures are stored under 控制台设置, which the super user holds and the
  // designer does not; then the designer logs in again.
  ASSERT_TRUE(client_.LogIn(0, ""));
  ASSERT_TRUE(test::StoreConsolePictures({id}, {490}));
  ASSERT_TRUE(client_.LogIn(designer_, "secret"));
  Start();
  Open("修改表", "采购管理", "进货单");
  auto* bill = Current<CreateBill>();
  ASSERT_TRUE(bill);
  // 修改 starts the modification; 确认修改 confirms it, 确认新建 beside it keeps a copy.
  EXPECT_EQ(bill->NewButton->text(), "修   改(&M)");
  EXPECT_TRUE(bill->ConfirmButton->isVisible());
  EXPECT_EQ(bill->ConfirmButton->text(), "确认修改(&O)");
  EXPECT_TRUE(bill->ConfirmNewButton->isVisible());
  EXPECT_FALSE(bill->ConfirmButton->isEnabled());
  test::Click(bill->NewButton);
  EXPECT_TRUE(bill->ConfirmButton->isEnabled());
  EXPECT_TRUE(bill->ConfirmNewButton->isEnabled());
  FillCell(*bill->DetailGrid, 2, 4, "16");
  test::ClickCell(*bill->DetailGrid, 2, 1);
  test::GrabScreen(*frame_, "formsmith_bill_modify");

  // Alt+O: a width is no loss; the bill type keeps its id and its bill.
  test::PressButtonKey(Qt::Key_O, Qt::AltModifier);
  EXPECT_EQ(TakeRead(), Lines{"信息: 修改单据成功!"});
  EXPECT_EQ(IdsNamed("进货单"), (Lines{std::to_string(id) + ":4", std::to_string(id + 1) + ":5"}));
  EXPECT_EQ(FieldsOf(id + 1).at(1), "数量|float|16|7|1|0|0||0");
  EXPECT_EQ(Query("select count(*) from ta_" + std::to_string(id + 1)), Lines{"1"});
  EXPECT_EQ(EditInProgress, 0);

  // 产品 removed: the question names the stored value; No keeps everything and the edit goes on.
  test::Click(bill->NewButton);
  test::ClickCell(*bill->DetailGrid, 1, 1);
  boxes_.Answer(QMessageBox::Ok);
  test::Click(bill->DeleteButton);
  TakeTexts();
  boxes_.Answer(QMessageBox::No);
  test::Click(bill->ConfirmButton);
  EXPECT_EQ(TakeTexts(), Lines{"修改单据将删除已经保存的数据: 产品(1行),您确认要修改吗?"});
  EXPECT_EQ(FieldIds(id + 1), body);
  EXPECT_EQ(EditInProgress, 1);
  test::GrabScreen(*frame_, "formsmith_bill_modify_refused");

  // Nothing naming the bill type changed: the clerk's rights, fine right and console picture.
  EXPECT_EQ(Query("select l_Purview from TA_EnterEmployee where l_ID = $1", {clerk}),
            Lines{rights});
  EXPECT_EQ(Query("select l_PurivewID from TA_SmallPurview where l_SmallPurivewID = 5900"),
            Lines{std::to_string(id)});
  const std::optional<client::ModuleCatalog> catalog = client::ReadModuleCatalog(rights);
  ASSERT_TRUE(catalog);
  bool onConsole = false;
  for (size_t g = 0; g < catalog->groupItems.size(); ++g)
    for (size_t i = 0; i < catalog->groupItems[g].size(); ++i)
      onConsole = onConsole ||
                  (catalog->groupItems[g][i] == "进货单" && catalog->groupPictures[g][i] == 490);
  EXPECT_TRUE(onConsole);
}

// A definition opened from 修改表 and edited: a reader hears the keyboard on the cell's editor
// alone, not also on the page's tab the double click came from.
TEST_F(DesignerWindowsTest, TheEditorOfADefinitionOpenedFromItsPageIsHeardAlone) {
  StoredBill("进货单");
  Start();
  Open("修改表", "采购管理", "进货单");
  auto* bill = Current<CreateBill>();
  ASSERT_TRUE(bill);
  test::Click(bill->NewButton);
  test::ClickCell(*bill->DetailGrid, 2, 4);
  QWidget* editor = test::FocusWidget();
  ASSERT_TRUE(qobject_cast<QLineEdit*>(editor));
  EXPECT_EQ(test::FocusAstray(*frame_), std::vector<std::string>{});
  test::Type("16");
  EXPECT_EQ(test::FocusAstray(*frame_), std::vector<std::string>{});
  test::GrabScreen(*frame_, "formsmith_modify_editor_heard");
}

TEST_F(DesignerWindowsTest, AnOrderIsDesignedFromItsBillByChoosingInItsLists) {
  const int32_t bill = StoredBill("进货单");
  const Lines fields = FieldIds(bill + 1);
  Start();
  Navigate("创建单据订单");
  auto* order = Current<CREATEDD>();
  ASSERT_TRUE(order);
  test::Click(order->NewButton);
  EXPECT_TRUE(order->MatchedCombo->isEnabled());
  test::ReplaceText(*order->NameEdit, "进货订单");
  test::ChooseInCombo(*order->BillCombo, "进货单");
  // The source fills both column lists.
  ASSERT_EQ(order->MatchedCombo->count(), 2);
  EXPECT_EQ(order->ComputedCombo->itemText(1), "数量");
  test::ChooseInCombo(*order->ComputedCombo, "数量");
  test::ClickBox(*order->CheckBox);
  EXPECT_EQ(order->Model().ComputedSelected(), 1);
  EXPECT_EQ(order->Model().CheckFlag, 1);
  test::GrabScreen(*frame_, "formsmith_order");

  test::Click(order->ConfirmButton);
  EXPECT_EQ(TakeTexts(), Lines{"创建单据订单成功!\n它在“基础资料”中;在权限设置中给操作员授权,"
                               "操作员重新登录后即可使用。"});
  const int32_t id = IdOf("进货订单", 11);
  ASSERT_GT(id, 0);
  EXPECT_EQ(Query("select l_sourcetableid || '|' || l_id1 || '|' || l_id2 || '|' || "
                  "l_IsCheckDDTag from ta_tablename where l_id = $1",
                  {id}),
            Lines{std::to_string(bill) + "|" + fields[0] + "|" + fields[1] + "|1"});
}

TEST_F(DesignerWindowsTest, ABillQueryIsDesignedOnABill) {
  const int32_t bill = StoredBill("进货单");
  Start();
  Navigate("创建单据查询");
  auto* query = Current<CreateQueryBill>();
  ASSERT_TRUE(query);
  test::Click(query->NewButton);
  test::ReplaceText(*query->NameEdit, "进货查询");
  test::ChooseInCombo(*query->ModuleCombo, "采购管理");
  test::ChooseInCombo(*query->BillCombo, "进货单");
  test::GrabScreen(*frame_, "formsmith_query_bill");
  test::Click(query->ConfirmButton);
  // Where the operators find it, and what they need first.
  EXPECT_EQ(TakeTexts(), Lines{"创建单据查询成功!\n它在“采购管理”中;在权限设置中给操作员授权,"
                               "操作员重新登录后即可使用。"});
  EXPECT_EQ(Query("select l_type || '|' || l_extern || '|' || l_sourcetableid from ta_tablename "
                  "where l_name = '进货查询'"),
            Lines{"6|采购管理|" + std::to_string(bill + 1)});
}

// A definition the deletion will refuse is refused at once: no question about what would go
// comes before the refusal, and the definition stays listed.
TEST_F(DesignerWindowsTest, TheDeleteDialogRefusesAUsedDefinitionBeforeAskingAnything) {
  Start();
  Navigate("删除表");
  auto* dialog = Current<Dialog1>();
  ASSERT_TRUE(dialog);
  const int row = ListRow(*dialog, "物料组成");
  ASSERT_GT(row, 0);
  test::ScrollIntoView(*dialog->Grid, dialog->Grid->model()->index(row - 1, 1));
  test::ClickCell(*dialog->Grid, row, 2);
  ASSERT_EQ(dialog->Model().Grid.Row(), row);
  // OK to a question: one would let the deletion go on to the server's refusal.
  boxes_.Answer(QMessageBox::Ok);
  test::Click(dialog->DeleteButton);
  EXPECT_EQ(TakeTexts(), Lines{"表'物料组成'被'系统的物料组成打印'使用,不能删除!"});
  EXPECT_GT(IdOf("物料组成", 13), 0);
  EXPECT_GT(ListRow(*dialog, "物料组成"), 0);
}

TEST_F(DesignerWindowsTest, TheDeleteDialogDeletesTheDefinitionOfTheRowClickedAndNoOther) {
  const int32_t kept = StoredBill("测试出库单");
  client_.accountSet().Exec("insert into ta_" + std::to_string(kept) +
                            " (l_billid, l_date, l_Aid) values (1, now(), 0)");
  StoredBill("测试出库单2");
  StoredBill("测试出库单3");
  Start();
  Navigate("删除表");
  auto* dialog = Current<Dialog1>();
  ASSERT_TRUE(dialog);
  const int rows = dialog->Grid->Rows();
  EXPECT_EQ(rows, dialog->Model().Grid.Rows());
  // Right after filling no row is current: 删除此表 does nothing.
  test::Click(dialog->DeleteButton);
  EXPECT_TRUE(Texts().empty());
  const int row = ListRow(*dialog, "测试出库单2");
  ASSERT_GT(row, 1);
  ASSERT_EQ(ListRow(*dialog, "测试出库单"), row - 1);
  test::ScrollIntoView(*dialog->Grid, dialog->Grid->model()->index(row - 1, 1));
  test::ClickCell(*dialog->Grid, row, 2);
  EXPECT_EQ(dialog->Model().Grid.Row(), row);
  EXPECT_EQ(dialog->Grid->TextMatrix(row, 0), "★");
  EXPECT_EQ(dialog->Grid->TextMatrix(row, 3), "单据");
  test::GrabScreen(*frame_, "formsmith_delete_table");
  // The keys move the marker; Cancel deletes nothing.
  test::Press(Qt::Key_Down);
  EXPECT_EQ(dialog->Grid->TextMatrix(row + 1, 0), "★");
  EXPECT_EQ(dialog->Grid->TextMatrix(row, 0), "");
  boxes_.Answer(QMessageBox::Cancel);
  test::Click(dialog->DeleteButton);
  EXPECT_EQ(TakeTexts(), Lines{"您确认要删除表\"测试出库单3\"吗?"});
  EXPECT_EQ(dialog->Grid->Rows(), rows);

  // The row clicked goes, after OK: its definition, and nothing of its neighbours.
  test::ClickCell(*dialog->Grid, row, 2);
  boxes_.Answer(QMessageBox::Ok);
  test::Click(dialog->DeleteButton);
  EXPECT_EQ(TakeTexts(), (Lines{"您确认要删除表\"测试出库单2\"吗?", "表\"测试出库单2\"已经删除!"}));
  EXPECT_EQ(IdOf("测试出库单2", 4), 0);
  EXPECT_EQ(IdOf("测试出库单", 4), kept);
  EXPECT_GT(IdOf("测试出库单3", 4), 0);
  EXPECT_EQ(Query("select count(*) from ta_" + std::to_string(kept)), Lines{"1"});
  EXPECT_EQ(dialog->Grid->Rows(), rows - 1);
  EXPECT_EQ(ListRow(*dialog, "测试出库单2"), -1);
  EXPECT_EQ(EditInProgress, 0);
}

// Every designer the navigation tree offers, in the frame on a screen of 1600 × 1000 and of
// 1024 × 768: pictures in screens/ (formsmith-tour-<item>.png and _1024x768.png), the designer's
// grids painting their texts whole, every control Tab reaches, the navigation tree and the grids
// included, named for a screen reader; and the left bar's other pages, 修改表 and 预览视图.
TEST_F(DesignerWindowsTest, EveryDesignerAtBothScreenSizes) {
  CMainFrame& frame = Start({1600, 1000});
  QTreeWidgetItem* root = frame.NavTree->topLevelItem(0);
  ASSERT_TRUE(root);
  QStringList items;
  for (int i = 0; i < root->childCount(); ++i)
    if (!root->child(i)->isDisabled()) items << root->child(i)->text(0);
  ASSERT_FALSE(items.isEmpty());
  for (const QString& item : items) {
    SCOPED_TRACE(item.toStdString());
    Navigate(item);
    ASSERT_TRUE(Current());
    GrabAtBothSizes("formsmith-tour-" + item.toStdString());
    EXPECT_EQ(test::SharedControlKeys(frame), std::vector<std::string>{});
    EXPECT_EQ(test::UnnamedControls(frame), std::vector<std::string>{});
    EXPECT_EQ(test::FocusAstray(frame), std::vector<std::string>{});
  }
  for (const char* page : {"修改表", "预览视图"}) {
    ShowPage(QString::fromUtf8(page));
    GrabAtBothSizes(std::string("formsmith-tour-") + page);
    EXPECT_EQ(test::SharedControlKeys(frame), std::vector<std::string>{});
    EXPECT_EQ(test::UnnamedControls(frame), std::vector<std::string>{});
    EXPECT_EQ(test::FocusAstray(frame), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace koval::designer
