/*
 * Exercises the bill designer dialog through its widgets and checks what reaches the database. The
 * fixture helpers fill the head and body grids and run the modal formula editor; the tests then
 * confirm, read the definition rows and data tables back with queries, and reload a stored bill to
 * see the same grids again. A bill is stored as two definitions with neighbouring ids, the head
 * under id and the body under id + 1. Messages are gathered by the fixture and taken with
 * TakeTexts, so texts from earlier steps appear in the next take.
 */
#include "designer/shell/CreateBill.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include "client/shell/CXPButton.h"
#include "designer/shell/FormulaDlg.h"
#include "tests/designer/shell/DesignerFixture.h"
#include "tests/designer/shell/GridDriver.h"
#include "tests/support/client/ModalDriver.h"

namespace koval::designer {
namespace {

using test::ClickCell;
using test::Fill;
using test::GridLines;
using test::Press;

class CreateBillTest : public DesignerTest {
 protected:
  static void AddBodyRow(CreateBill& d, const QString& name, const QString& type,
                         const QString& width, const QString& position) {
    test::AddFieldRow(d.AddButton, d.DetailGrid, name, type, width, position);
  }
  // A bill: 单位 (a combo over 计量单位, required) above left, 备注 (an edit) below left; body
  // 单位 looked up and driving derivation, 数量 totalled, 单价, 金额 = [2]*[3].
  void Compose(CreateBill& d, const QString& name) {
    d.NewButton->click();
    d.NameEdit->setText(name);
    d.ModuleCombo->setCurrentText("采购管理");
    // Head rows 1 to 4 stand for the positions 上左, 上右, 下左 and 下右. A click in column 1 ticks a
    // position as used, so this bill uses rows 1 and 3 and leaves 2 and 4 blank.
    ClickCell(d.HeadGrid, 1, 1);
    Fill(d.HeadGrid, 1, 3, "单位");
    Fill(d.HeadGrid, 1, 4, "组合框");
    Fill(d.HeadGrid, 1, 5, "计量单位");
    Fill(d.HeadGrid, 1, 6, "单位名称");
    Fill(d.HeadGrid, 1, 9, "不允许为空");
    ClickCell(d.HeadGrid, 3, 1);
    Fill(d.HeadGrid, 3, 3, "备注");
    Fill(d.HeadGrid, 3, 4, "编辑框");
    d.HeadGrid->setFocus();

    AddBodyRow(d, "单位", "整数型", "10", "居左");
    Fill(d.DetailGrid, 1, 6, "计量单位");
    Fill(d.DetailGrid, 1, 7, "单位名称");
    // Column 13 steps from empty to √ to 主 and back to empty, so two clicks end on 主, which is
    // stored as l_isDerive 2.
    for (int i = 0; i < 2; ++i) ClickCell(d.DetailGrid, 1, 13);  // 主
    Fill(d.DetailGrid, 1, 16, "不改变");
    AddBodyRow(d, "数量", "浮点型", "12", "居右");
    ClickCell(d.DetailGrid, 2, 8);
    Fill(d.DetailGrid, 2, 15, "不允许为空");
    AddBodyRow(d, "单价", "浮点型", "12", "居右");
    AddBodyRow(d, "金额", "浮点型", "14", "居右");
    // Column 9 is the flag stored as l_isbit, column 8 above is the total stored as l_istotal. 金额
    // is the fourth row added, hence row 4.
    ClickCell(d.DetailGrid, 4, 9);
    Fill(d.DetailGrid, 4, 17, "是");
    d.DetailGrid->setFocus();
  }
  // The formula editor run from 计算列 of the row, composing [2]*[3].
  void ComposeFormula(CreateBill& d, int row) {
    // The handler is registered before the double-click, because the modal editor runs inside
    // OnDetailDblClick and that call comes back only after the handler has closed the editor.
    // Double-clicking field 2 gives [2], the key adds *, and field 3 gives [3].
    koval::test::WhenModal<FormulaDlg>([](FormulaDlg& f) {
      for (int field : {2, 3}) {
        f.FieldGrid->SetCurrent(field, 1);
        f.OnFieldDblClick();
        if (field == 2) f.OnKey("*");
      }
      f.OkButton->click();
    });
    d.DetailGrid->SetCurrent(row, 12);
    d.OnDetailDblClick();
  }
};

TEST_F(CreateBillTest, ABillTypeIsDefinedWithItsHeadBodyLookupsFlagsAndFormula) {
  auto d = Open<CreateBill>();
  EXPECT_EQ(d->DetailGrid->Rows(), 2);
  // The number passed to GridLines is the first column it shows: 2 leaves out the tick in column
  // 1, so each line begins with the position.
  EXPECT_EQ(GridLines(*d->HeadGrid, 2),
            (Lines{"上左|||||||", "上右|||||||", "下左|||||||", "下右|||||||"}));
  Compose(*d, "测试入库单");
  ComposeFormula(*d, 4);
  EXPECT_EQ(d->DetailGrid->TextMatrix(4, 12), "[2]*[3]");
  // The two 1s are the ids of the chosen table and its column, filled into columns 7 and 8 without
  // being typed.
  EXPECT_EQ(GridLines(*d->HeadGrid, 1),
            (Lines{"√|上左|单位|组合框|计量单位|单位名称|1|1|不允许为空", "|上右|||||||",
                   "√|下左|备注|编辑框|||||", "|下右|||||||"}));
  d->ConfirmButton->click();
  EXPECT_EQ(TakeTexts(), Lines{"创建单据成功!"});

  const int32_t id = IdOf("测试入库单", 4);
  ASSERT_GT(id, 0);
  // Kind 4 marks the head definition and kind 5 the body definition of the same name.
  EXPECT_EQ(IdsNamed("测试入库单"),
            (Lines{std::to_string(id) + ":4", std::to_string(id + 1) + ":5"}));
  EXPECT_EQ(Query("select l_extern || '|' || coalesce(IsDoubleGridHeade, 0) from ta_tablename "
                  "where l_id = $1",
                  {id}),
            Lines{"采购管理|0"});
  // Unticked positions are stored as well, with l_State 0 and no name, so a bill has four rows
  // here whatever it uses. 单位 is an int because it is looked up by id, and 不允许为空 becomes l_IsNull
  // 1.
  EXPECT_EQ(Query("select l_State || '|' || l_Station || '|' || l_Name || '|' || l_property || "
                  "'|' || l_tableSouceID || '|' || l_FliedID || '|' || l_IsNull || '|' || "
                  "L_FliedDataType from ta_billstruct where L_tablenameID = $1 order by l_number",
                  {id}),
            (Lines{"1|1|单位|组合框|1|1|1|int", "0|2|||0|0|0|varchar",
                   "1|3|备注|编辑框|0|0|0|varchar", "0|4|||0|0|0|varchar"}));
  // The body is read under id + 1. In these rows 居左 is stored as 1 and 居右 as 7, 不改变 as l_isVar 1
  // and 是 in column 17 as l_isdiscount 1; the last value repeats the number of body columns, 4, on
  // each row.
  EXPECT_EQ(
      Query("select L_FliedName || '|' || L_FliedDataType || '|' || l_width || '|' || l_align || "
            "'|' || l_istotal || '|' || l_isbit || '|' || l_tableSouceID || '|' || l_FliedID || "
            "'|' || coalesce(l_Formula, '') || '|' || l_isDerive || '|' || L_Tree || '|' || "
            "l_isnull || '|' || l_isVar || '|' || l_isdiscount || '|' || L_tableCols "
            "from ta_tablestruct where L_tablenameID = $1 order by l_number",
            {id + 1}),
      (Lines{"单位|int|10|1|0|0|1|1||2|0|0|1|0|4", "数量|float|12|7|1|0|0|0||0|0|1|0|0|4",
             "单价|float|12|7|0|0|0|0||0|0|0|0|0|4",
             "金额|float|14|7|0|1|0|0|[2]*[3]|0|0|0|0|1|4"}));
  EXPECT_FALSE(ColumnsOf("ta_" + std::to_string(id)).empty());
  EXPECT_FALSE(ColumnsOf("ta_" + std::to_string(id + 1)).empty());

  // Create mode starts over: four empty head rows, no body row.
  EXPECT_EQ(d->DetailGrid->Rows(), 1);
  EXPECT_EQ(d->HeadGrid->TextMatrix(1, 3), "");
  // The module is the one input that keeps its value here, unlike the name cells of the head.
  EXPECT_EQ(d->ModuleCombo->currentText(), "采购管理");
}

TEST_F(CreateBillTest, ALoadedBillShowsItsStoredDefinitionAndIsStoredAnewOnModification) {
  auto d = Open<CreateBill>();
  Compose(*d, "旧单据");
  ComposeFormula(*d, 4);
  d->ConfirmButton->click();
  const int32_t id = IdOf("旧单据", 4);
  ASSERT_GT(id, 0);

  auto m = OpenForModify<CreateBill>(id);
  EXPECT_FALSE(m->ConfirmButton->isVisible());
  EXPECT_TRUE(m->ConfirmNewButton->isVisible());
  EXPECT_EQ(m->NameEdit->text(), "旧单据");
  EXPECT_EQ(m->ModuleCombo->currentText(), "采购管理");
  // After loading, the unused positions and 备注 show 0|0 and 允许为空, where the grid had blanks while
  // the bill was being composed.
  EXPECT_EQ(GridLines(*m->HeadGrid, 1),
            (Lines{"√|上左|单位|组合框|计量单位|单位名称|1|1|不允许为空", "|上右|||||0|0|允许为空",
                   "√|下左|备注|编辑框|||0|0|允许为空", "|下右|||||0|0|允许为空"}));
  // A looked-up body column shows its table as a detail's.
  EXPECT_EQ(GridLines(*m->DetailGrid, 2),
            (Lines{"单位|整数型|10|居左|计量单位明细|单位名称|||1|1||主||允许为空|不改变|否",
                   "数量|浮点型|12|居右|||√||0|0||||不允许为空|跟着源改变|否",
                   "单价|浮点型|12|居右|||||0|0||||允许为空|跟着源改变|否",
                   "金额|浮点型|14|居右||||√|0|0|[2]*[3]|||允许为空|跟着源改变|是"}));

  m->NewButton->click();
  EXPECT_EQ(EditInProgress, 1);
  // The click makes row 3, 单价, the current row, which the delete button then removes; three body
  // columns remain to be stored.
  ClickCell(m->DetailGrid, 3, 2);
  m->DeleteButton->click();
  m->OnConfirm();
  // The first text is still from the creation above, as nothing has taken it since.
  EXPECT_EQ(TakeTexts(), (Lines{"创建单据成功!", "您是否决定删除?", "修改单据成功!"}));
  const int32_t fresh = IdOf("旧单据", 4);
  // A modified bill gets new ids instead of keeping its own. Two definitions under the name and no
  // columns for the old tables show that the former pair is gone.
  EXPECT_GT(fresh, id);
  EXPECT_EQ(IdsNamed("旧单据").size(), 2u);
  EXPECT_EQ(Query("select count(*) from ta_tablestruct where L_tablenameID = $1", {fresh + 1}),
            Lines{"3"});
  EXPECT_TRUE(ColumnsOf("ta_" + std::to_string(id)).empty());
  EXPECT_TRUE(ColumnsOf("ta_" + std::to_string(id + 1)).empty());
}

TEST_F(CreateBillTest, FlagsToggleDeriveCyclesAndTheFormulaEditorStartsEmpty) {
  auto d = Open<CreateBill>();
  d->NewButton->click();
  AddBodyRow(*d, "数量", "浮点型", "12", "居右");
  // Each list is one full round of clicks on the column, ending on the empty value the cell began
  // with.
  const std::pair<int, std::vector<const char*>> flags[] = {
      {8, {"√", ""}}, {9, {"√", ""}}, {14, {"√", ""}}, {13, {"√", "主", ""}}};
  for (const auto& [col, cycle] : flags)
    for (const char* expected : cycle) {
      ClickCell(d->DetailGrid, 1, col);
      EXPECT_EQ(d->DetailGrid->TextMatrix(1, col), expected) << col;
    }
  // The cell holds a formula beforehand, yet the editor opens empty. Cancel therefore has to leave
  // [1]*2 alone, while OK on the empty expression clears the cell.
  d->DetailGrid->SetTextMatrix(1, 12, "[1]*2");
  koval::test::WhenModal<FormulaDlg>([](FormulaDlg& f) {
    EXPECT_TRUE(f.ExpressionEdit->toPlainText().isEmpty());
    f.CancelButton->click();
  });
  d->DetailGrid->SetCurrent(1, 12);
  d->OnDetailDblClick();
  EXPECT_EQ(d->DetailGrid->TextMatrix(1, 12), "[1]*2");
  koval::test::WhenModal<FormulaDlg>([](FormulaDlg& f) { f.OkButton->click(); });
  d->OnDetailDblClick();
  EXPECT_EQ(d->DetailGrid->TextMatrix(1, 12), "");
}

TEST_F(CreateBillTest, TheHeadLookupNeedsACombo) {
  auto d = Open<CreateBill>();
  d->NewButton->click();
  Fill(d->HeadGrid, 2, 4, "日期");
  ClickCell(d->HeadGrid, 2, 5);
  // With the type 日期 the click opens no lookup editor, so the focus stays on the grid.
  EXPECT_EQ(QApplication::focusWidget(), d->HeadGrid);
  Fill(d->HeadGrid, 2, 4, "组合框");
  // Column 6 offers the columns of the table chosen in column 5. With no table yet, the click is
  // answered with a message and the current cell goes back to column 5.
  ClickCell(d->HeadGrid, 2, 6);
  EXPECT_EQ(TakeTexts(), Lines{"请先选择表!"});
  EXPECT_EQ(d->HeadGrid->Col(), 5);
  test::Choose("部门");
  Press(Qt::Key_Return);
  // Enter from 列称's neighbour goes over the ids to 是否允许为空.
  EXPECT_EQ(d->HeadGrid->Col(), 6);
  test::Choose("部门名称");
  Press(Qt::Key_Return);
  EXPECT_EQ(d->HeadGrid->Col(), 9);
  EXPECT_EQ(GridLines(*d->HeadGrid, 3)[1], "|组合框|部门|部门名称|4|19|");
  Fill(d->HeadGrid, 2, 4, "编辑框");
  d->HeadGrid->setFocus();
  // Changing the type away from 组合框 drops the table, its column and both ids together.
  EXPECT_EQ(GridLines(*d->HeadGrid, 3)[1], "|编辑框|||||");
}

TEST_F(CreateBillTest, ConfirmingWithoutBodyRowsIsRefused) {
  auto d = Open<CreateBill>();
  d->NewButton->click();
  d->NameEdit->setText("空单据");
  d->ConfirmButton->click();
  EXPECT_EQ(TakeTexts(), Lines{"请增加明细!"});
  EXPECT_EQ(IdOf("空单据", 4), 0);
}

TEST_F(CreateBillTest, AfterTheClientLoggedOutTheModuleListSaysSoAndTheProgramGoesOn) {
  auto d = Open<CreateBill>();
  // Removing this computer's row from l_CurrUser is what logs the client out. A dialog already
  // open reports it and returns an empty list; the next test shows that constructing one ends the
  // program instead.
  client_.ExecSystem("delete from l_CurrUser where l_ComputerName = $1", {client_.computerName()});
  EXPECT_EQ(d->FillModuleCombo(), 0);
  EXPECT_EQ(TakeTexts(), Lines{"请先登录Koval运行平台"});
  EXPECT_EQ(d->ModuleCombo->count(), 0);
}

using CreateBillDeathTest = CreateBillTest;

TEST_F(CreateBillDeathTest, WithoutALoggedInClientMakingTheDesignerEndsTheProgram) {
  // In this style googletest starts the test binary afresh for the child, which runs this test
  // from its beginning, including the setup and the delete above the death statement.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  client_.ExecSystem("delete from l_CurrUser where l_ComputerName = $1", {client_.computerName()});
  EXPECT_EXIT(
      {
        // The message goes to standard error without a recorder.
        ui::SetMessageHandler(nullptr);
        CreateBill designer;
      },
      ::testing::ExitedWithCode(0), "请先登录Koval运行平台");
}

}  // namespace
}  // namespace koval::designer
