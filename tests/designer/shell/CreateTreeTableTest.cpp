/*
 * Drives the tree designer, whose main grid describes the tree's own fields and whose detail grid
 * describes those of its detail table. Confirming without detail rows stores one definition of
 * kind 7; with them it stores kind 2 and, under the next id, a detail definition of kind 3. The
 * tests also follow the lookup columns of the detail grid, where the table must be chosen before
 * its column. In modify mode the tree is loaded from the database and stored anew on confirmation.
 */
#include "designer/shell/CreateTreeTable.h"

#include <gtest/gtest.h>

#include "platform/com/CreateObject.h"
#include "server/base/ICreateTable.h"
#include "tests/designer/shell/DesignerFixture.h"
#include "tests/designer/shell/GridDriver.h"

namespace koval::designer {
namespace {

using test::ClickCell;
using test::Fill;
using test::GridLines;
using test::Press;

class CreateTreeTableTest : public DesignerTest {
 protected:
  // Each grid has its own add button; any grid other than MainGrid is taken for the detail grid.
  static void AddRow(CreateTreeTable& d, FlexGrid* grid, const QString& name, const QString& type,
                     const QString& width, const QString& position) {
    test::AddFieldRow(grid == d.MainGrid ? d.AddButton : d.AddDetailButton, grid, name, type, width,
                      position);
  }
  // Fills the main grid only, so confirming right afterwards gives a simple tree.
  void Compose(CreateTreeTable& d, const QString& name) {
    d.NewButton->click();
    d.NameEdit->setText(name);
    d.ModuleCombo->setCurrentText("产品资料");
    AddRow(d, d.MainGrid, "类别名称", "字符型", "20", "居左");
    AddRow(d, d.MainGrid, "类别编码", "字符型", "10", "居中");
  }
  // The last three columns are wrapped in coalesce because a single null would turn the whole
  // joined string into null.
  Lines FieldsOf(int32_t id) const {
    return Query(
        "select L_FliedName || '|' || L_FliedDataType || '|' || l_width || '|' || l_align || '|' "
        "|| coalesce(l_tableSouceID, 0) || '|' || coalesce(l_FliedID, 0) || '|' || "
        "coalesce(l_isTreeShow, 0) from ta_tablestruct where L_tablenameID = $1 order by l_number",
        {id});
  }
};

TEST_F(CreateTreeTableTest, ATreeWithoutDetailRowsIsASimpleTree) {
  auto d = Open<CreateTreeTable>();
  Compose(*d, "测试简单树");
  d->ConfirmButton->click();
  EXPECT_EQ(TakeTexts(), Lines{"创建树成功!"});
  const int32_t id = IdOf("测试简单树", 7);
  ASSERT_GT(id, 0);
  EXPECT_EQ(IdsNamed("测试简单树"), Lines{std::to_string(id) + ":7"});
  // The position is stored as a number: 居左 as 1 and 居中 as 4.
  EXPECT_EQ(FieldsOf(id), (Lines{"类别名称|varchar|20|1|0|0|0", "类别编码|varchar|10|4|0|0|0"}));
  EXPECT_EQ(d->MainGrid->Rows(), 1);
  EXPECT_EQ(d->DetailGrid->Rows(), 1);
}

TEST_F(CreateTreeTableTest, DetailFieldsLookUpAnotherTableAndMayShowInTheTree) {
  auto d = Open<CreateTreeTable>();
  Compose(*d, "测试商品树");
  AddRow(*d, d->DetailGrid, "品名", "字符型", "20", "居左");
  // 树显示列 toggles on a click, twice back to empty.
  for (int i = 0; i < 3; ++i) ClickCell(d->DetailGrid, 1, 10);
  // Three clicks on an empty cell give √, empty, √.
  EXPECT_EQ(d->DetailGrid->TextMatrix(1, 10), "√");

  AddRow(*d, d->DetailGrid, "单位", "字符型", "10", "居左");
  // 列称 before a table: told, and the table column opens instead.
  ClickCell(d->DetailGrid, 2, 7);
  EXPECT_EQ(TakeTexts(), Lines{"请先选择表!"});
  EXPECT_EQ(d->DetailGrid->Col(), 6);
  test::Choose("计量单位");
  d->DetailGrid->setFocus();
  // A lookup field holds an id, so choosing the table replaces the typed 字符型 by 整数型 and puts the
  // id of 计量单位, 1, into column 8.
  EXPECT_EQ(d->DetailGrid->TextMatrix(2, 3), "整数型");
  EXPECT_EQ(d->DetailGrid->TextMatrix(2, 8), "1");
  Fill(d->DetailGrid, 2, 7, "单位名称");
  d->DetailGrid->setFocus();
  // Column 9 takes the id of the chosen field in the same way.
  EXPECT_EQ(d->DetailGrid->TextMatrix(2, 9), "1");

  d->ConfirmButton->click();
  EXPECT_EQ(TakeTexts(), Lines{"创建树成功!"});
  const int32_t id = IdOf("测试商品树", 2);
  ASSERT_GT(id, 0);
  EXPECT_EQ(IdsNamed("测试商品树"),
            (Lines{std::to_string(id) + ":2", std::to_string(id + 1) + ":3"}));
  // The last three values are source table, source field and tree display: 品名 has 0|0|1 and 单位 has
  // 1|1|0.
  EXPECT_EQ(FieldsOf(id + 1), (Lines{"品名|varchar|20|1|0|0|1", "单位|int|10|1|1|1|0"}));
  EXPECT_FALSE(ColumnsOf("ta_" + std::to_string(id + 1)).empty());
}

TEST_F(CreateTreeTableTest, ChangingTheTypeOfALookupDropsItAndEnterJumpsToTheTreeShowColumn) {
  auto d = Open<CreateTreeTable>();
  Compose(*d, "测试树");
  AddRow(*d, d->DetailGrid, "部门", "整数型", "10", "居左");
  // The table goes first, since a click on column 7 without one is turned away to column 6.
  Fill(d->DetailGrid, 1, 6, "部门");
  Fill(d->DetailGrid, 1, 7, "部门名称");
  Press(Qt::Key_Return);
  // Enter jumps from column 7 over the two id columns, 8 and 9.
  EXPECT_EQ(d->DetailGrid->Col(), 10);
  // The 2 starts each line at the name, leaving out the row number. The 4 and 19 are the ids of
  // the table 部门 and its field 部门名称.
  EXPECT_EQ(GridLines(*d->DetailGrid, 2), Lines{"部门|整数型|10|居左|部门|部门名称|4|19|"});
  Fill(d->DetailGrid, 1, 3, "字符型");
  d->DetailGrid->setFocus();
  // Only the lookup columns 6 to 9 are emptied; name, width and position stay.
  EXPECT_EQ(GridLines(*d->DetailGrid, 2), Lines{"部门|字符型|10|居左|||||"});
}

TEST_F(CreateTreeTableTest, AModifiedTreeWithoutDetailRowsBecomesASimpleTree) {
  auto creator = com::CreateInstance<ICreateTable>("Billcore.CreateTable");
  // The second field string describes the detail table. Its seventh value, 1, is the tree display
  // flag, loaded below as √.
  ASSERT_TRUE(creator
                  ->CreateNewTable("旧树", "名称\t字符型\t20\t居左\t\t;", 2, 1,
                                   "品名\t字符型\t20\t居左\t\t\t1\t\t;", "产品资料")
                  .isEmpty());
  const int32_t id = IdOf("旧树", 2);
  auto d = OpenForModify<CreateTreeTable>(id);
  EXPECT_EQ(d->LoadedKind, 2);
  EXPECT_EQ(GridLines(*d->MainGrid), Lines{"1|名称|字符型|20|居左"});
  EXPECT_EQ(GridLines(*d->DetailGrid), Lines{"1|品名|字符型|20|居左|||0|0|√"});
  // Shown again in modify mode, the designer loads both grids again.
  d->LoadDefinition();
  d->LoadDetail();
  // The caption and one field: loading again replaces the rows instead of appending them.
  EXPECT_EQ(d->DetailGrid->Rows(), 2);

  d->NewButton->click();
  ClickCell(d->DetailGrid, 1, 2);
  d->DeleteDetailButton->click();
  EXPECT_EQ(d->DetailGrid->Rows(), 1);
  // Drops what the deletion told, leaving the confirmation's message alone.
  messages_.Clear();
  d->OnConfirm();
  EXPECT_EQ(Texts(), Lines{"修改树成功!"});
  const Lines ids = IdsNamed("旧树");
  ASSERT_EQ(ids.size(), 1u);
  // The new id is not known, so only the kind after the colon is compared.
  EXPECT_EQ(ids[0].substr(ids[0].find(':')), ":7");
  // Both data tables of the old tree are gone, the main one and the detail one.
  EXPECT_TRUE(ColumnsOf("ta_" + std::to_string(id)).empty());
  EXPECT_TRUE(ColumnsOf("ta_" + std::to_string(id + 1)).empty());
}

TEST_F(CreateTreeTableTest, AnIncompleteDetailRowIsOpenedAtConfirmation) {
  auto d = Open<CreateTreeTable>();
  Compose(*d, "不全的树");
  AddRow(*d, d->DetailGrid, "品名", "字符型", "", "居左");
  d->ConfirmButton->click();
  EXPECT_EQ(TakeTexts(), Lines{"宽度不能为空!"});
  EXPECT_EQ(d->DetailGrid->Col(), 4);
  EXPECT_EQ(QApplication::focusWidget(), d->DetailEdit);
  // Kind 2 is asked for because the detail row would have made this a tree with detail.
  EXPECT_EQ(IdOf("不全的树", 2), 0);
}

}  // namespace
}  // namespace koval::designer
