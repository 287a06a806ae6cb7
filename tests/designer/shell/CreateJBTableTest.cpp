/*
 * Drives the basic-table designer through its buttons, grid and cell editors, and checks what
 * reaches ta_tablename, ta_tablestruct and the data table, which is named ta_ plus the
 * definition's id. Each test clicks 新建 before it edits, since that opens the edit, and then reads
 * the collected message texts and the stored rows. The first fixture composes new tables in the
 * form; the second stores one through the server object first, so that modify mode has a
 * definition to load. EditInProgress is shared with the designer: it is 1 while an edit is open
 * and 0 once a new table is confirmed or abandoned.
 */
#include "designer/shell/CreateJBTable.h"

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

class CreateJBTableTest : public DesignerTest {
 protected:
  // The row is added with the designer's own AddButton, which is disabled until 新建 has been
  // clicked.
  static void AddField(CreateJBTable& d, const QString& name, const QString& type,
                       const QString& width, const QString& position) {
    test::AddFieldRow(d.AddButton, d.FieldGrid, name, type, width, position);
  }
  // 新建 with a name, the first module and two fields.
  void Compose(CreateJBTable& d, const QString& name) {
    d.NewButton->click();
    d.NameEdit->setText(name);
    d.ModuleCombo->setCurrentText("基础资料");
    AddField(d, "名称", "字符型", "20", "居左");
    AddField(d, "单价", "浮点型", "12", "居右");
  }
  // Counts definitions of every kind, so a stray one is noticed whatever kind it was stored as.
  int Definitions() const { return std::stoi(Query("select count(*) from ta_tablename").at(0)); }
  // Joins each field's stored values into one string, in field order. A null in any of the columns
  // would make the whole string null, so a match also proves that all of them are filled. 单价
  // entered as 浮点型, 12, 居右 comes back as 单价|float|12|7|2|1: type and position are stored in
  // translated form.
  Lines FieldsOf(int32_t id) const {
    return Query(
        "select L_FliedName || '|' || L_FliedDataType || '|' || l_width || '|' || l_align || '|' "
        "|| L_tableCols || '|' || l_tabletype from ta_tablestruct where L_tablenameID = $1 "
        "order by l_number",
        {id});
  }
};

TEST_F(CreateJBTableTest, ABasicTableIsDefinedThroughTheGridAndStoredWithItsDataTable) {
  auto d = Open<CreateJBTable>();
  // Before 新建 there is no edit to add to or confirm. ConfirmNewButton is shown in modify mode and
  // stays hidden here.
  EXPECT_TRUE(d->NewButton->isEnabled());
  EXPECT_FALSE(d->AddButton->isEnabled());
  EXPECT_FALSE(d->ConfirmButton->isEnabled());
  EXPECT_FALSE(d->ConfirmNewButton->isVisible());
  EXPECT_EQ(d->ModuleCombo->currentText(), "基础资料");

  Compose(*d, "测试单位表");
  EXPECT_EQ(EditInProgress, 1);
  EXPECT_EQ(GridLines(*d->FieldGrid), (Lines{"1|名称|字符型|20|居左", "2|单价|浮点型|12|居右"}));
  d->ConfirmButton->click();
  EXPECT_EQ(TakeTexts(), Lines{"创建基本表成功!"});

  // The second argument is the kind, 1 for a basic table. IdOf gives 0 when nothing matches, so
  // the test stops here before a useless id enters the queries below.
  const int32_t id = IdOf("测试单位表", 1);
  ASSERT_GT(id, 0);
  EXPECT_EQ(Query("select l_extern from ta_tablename where l_id = $1", {id}), Lines{"基础资料"});
  EXPECT_EQ(FieldsOf(id), (Lines{"名称|varchar|20|1|2|1", "单价|float|12|7|2|1"}));
  const Lines fields =
      Query("select l_id from ta_tablestruct where L_tablenameID = $1 order by l_number", {id});
  const Lines columns = ColumnsOf("ta_" + std::to_string(id));
  // Columns are named after field ids, not captions: a field with id 57 needs a column text that
  // starts with "l_57 ". The space in the prefix keeps field 5 from matching column l_57.
  for (const std::string& field : fields)
    EXPECT_NE(
        std::find_if(columns.begin(), columns.end(),
                     [&](const std::string& c) { return c.rfind("l_" + field + " ", 0) == 0; }),
        columns.end())
        << field;

  // The edit is over: the form empty again, only 新建 enabled.
  EXPECT_EQ(EditInProgress, 0);
  EXPECT_EQ(d->EditingEnabled, 0);
  // Row 0 holds the captions, so one row means no fields.
  EXPECT_EQ(d->FieldGrid->Rows(), 1);
  EXPECT_TRUE(d->NameEdit->text().isEmpty());
  EXPECT_TRUE(d->NewButton->isEnabled());
  EXPECT_FALSE(d->ConfirmButton->isEnabled());
  EXPECT_EQ(d->ModuleCombo->currentText(), "基础资料");
}

TEST_F(CreateJBTableTest, ARefusedConfirmationStoresNothingAndKeepsEditing) {
  // Each case spoils one input and names the single message expected for it; widthMissing leaves
  // the width of the only field empty.
  struct Case {
    QString name, module;
    bool widthMissing;
    const char* told;
  } cases[] = {
      {"", "基础资料", false, "表名称不能为空!"},
      {"计量单位", "基础资料", false, "表名称已经存在,请重新输入!"},
      {"产品资料", "基础资料", false, "表名称已经存在,请重新输入!"},
      {"新表", "", false, "模块名称不能为空!"},
      {"新表", "基础资料", true, "宽度不能为空!"},
  };
  auto d = Open<CreateJBTable>();
  const int before = Definitions();
  for (const Case& c : cases) {
    // A refusal leaves the edit open, and click() does nothing on a disabled button, so 新建 is
    // enabled by hand. Its click also empties the grid; otherwise the incomplete field of the last
    // case would not be in row 1 below.
    d->NewButton->setEnabled(true);
    d->NewButton->click();
    AddField(*d, "名称", "字符型", c.widthMissing ? "" : "20", "居左");
    d->NameEdit->setText(c.name);
    d->ModuleCombo->setCurrentText(c.module);
    // Drops whatever was told while the form was filled, so that Texts() holds the confirmation's
    // message alone.
    messages_.Clear();
    d->ConfirmButton->click();
    EXPECT_EQ(Texts(), Lines{c.told}) << c.told;
    EXPECT_EQ(EditInProgress, 1);
  }
  // The missing width was opened for typing.
  EXPECT_EQ(d->FieldGrid->Row(), 1);
  // Column 0 is the row marker and 1 the number; name, type, width and position follow as columns
  // 2 to 5.
  EXPECT_EQ(d->FieldGrid->Col(), 4);
  EXPECT_EQ(QApplication::focusWidget(), d->CellEdit);

  // Without a field row.
  d->NewButton->setEnabled(true);
  d->NewButton->click();
  d->NameEdit->setText("新表");
  d->ModuleCombo->setCurrentText("基础资料");
  messages_.Clear();
  d->ConfirmButton->click();
  EXPECT_EQ(Texts(), Lines{"请增加基本表列!"});
  // One count taken at the end covers all the refusals above, those of the loop included.
  EXPECT_EQ(Definitions(), before);
}

TEST_F(CreateJBTableTest, KeysWalkTheRowAndEnterOnTheLastCellAppendsACompleteRowOnly) {
  auto d = Open<CreateJBTable>();
  d->NewButton->click();
  d->AddButton->click();
  Fill(d->FieldGrid, 1, 2, "名称");
  Press(Qt::Key_Return);
  EXPECT_EQ(d->FieldGrid->Col(), 3);
  // Choose works on the list that the previous Enter opened, so the keys and choices must keep
  // this order: type in column 3, width in 4, position in 5.
  test::Choose("整数型");
  Press(Qt::Key_Return);
  test::Choose("8");
  Press(Qt::Key_Return);
  EXPECT_EQ(d->FieldGrid->Col(), 5);
  test::Choose("居中");
  // The first row is complete: Enter on its last cell appends a row with its type, width and
  // position; the current cell stays.
  Press(Qt::Key_Return);
  EXPECT_EQ(GridLines(*d->FieldGrid), (Lines{"1|名称|整数型|8|居中", "2||整数型|8|居中"}));
  EXPECT_TRUE(TakeTexts().empty());
  // The new last row lacks its name: Enter on the last cell opens it with the message.
  ClickCell(d->FieldGrid, 2, 5);
  Press(Qt::Key_Return);
  EXPECT_EQ(TakeTexts(), Lines{"字段名称不能为空!"});
  // The caption and two fields: the refused Enter appended nothing and only moved the current cell
  // to the missing name.
  EXPECT_EQ(d->FieldGrid->Rows(), 3);
  EXPECT_EQ(d->FieldGrid->Row(), 2);
  EXPECT_EQ(d->FieldGrid->Col(), 2);
  // The open editors pass the arrows, and End from an empty edit, on to the designer.
  Press(Qt::Key_Up);
  EXPECT_EQ(d->FieldGrid->Row(), 1);
  // The editor follows the current cell and takes over the text of the row it reaches.
  EXPECT_EQ(d->CellEdit->text(), "名称");
  Press(Qt::Key_Down);
  EXPECT_EQ(d->FieldGrid->Row(), 2);
  Press(Qt::Key_End);
  EXPECT_EQ(d->FieldGrid->Col(), 5);
  EXPECT_EQ(QApplication::focusWidget(), d->PositionList);
  Press(Qt::Key_Left);
  EXPECT_EQ(d->FieldGrid->Col(), 4);
  // The star marks the current row; a row that was left holds a blank, not an empty text.
  EXPECT_EQ(d->FieldGrid->TextMatrix(2, 0), "★");
  EXPECT_EQ(d->FieldGrid->TextMatrix(1, 0), " ");
}

TEST_F(CreateJBTableTest, DeletingRenumbersAndTheLastRowLeavesTheCaptionOnly) {
  auto d = Open<CreateJBTable>();
  d->NewButton->click();
  for (const char* name : {"甲", "乙", "丙", "丁"}) AddField(*d, name, "字符型", "10", "居左");
  ClickCell(d->FieldGrid, 2, 2);
  d->DeleteButton->click();
  EXPECT_EQ(TakeTexts(), Lines{"您是否决定删除?"});
  EXPECT_EQ(GridLines(*d->FieldGrid),
            (Lines{"1|甲|字符型|10|居左", "2|丙|字符型|10|居左", "3|丁|字符型|10|居左"}));
  // Cancel keeps the row.
  messages_.SetAnswer(ui::MessageResult::Cancel);
  d->DeleteButton->click();
  EXPECT_EQ(d->FieldGrid->Rows(), 4);
  messages_.SetAnswer(ui::MessageResult::Ok);
  // The rows behind a deleted one move up, so deleting row 1 three times takes the grid from 4
  // rows to the caption.
  for (int i = 0; i < 3; ++i) {
    ClickCell(d->FieldGrid, 1, 2);
    d->DeleteButton->click();
  }
  EXPECT_EQ(d->FieldGrid->Rows(), 1);
}

TEST_F(CreateJBTableTest, AbandoningEmptiesTheFormInCreateModeAndStoresNothing) {
  auto d = Open<CreateJBTable>();
  const int before = Definitions();
  Compose(*d, "放弃的表");
  messages_.Clear();
  d->AbandonButton->click();
  EXPECT_EQ(Texts(), Lines{"您真的要放弃吗，如果放弃您这次增加的基本表将不予保存!"});
  // No answer was set, so the question got the default one, which lets the abandoning go through.
  EXPECT_EQ(EditInProgress, 0);
  EXPECT_EQ(d->FieldGrid->Rows(), 1);
  EXPECT_TRUE(d->NameEdit->text().isEmpty());
  EXPECT_EQ(Definitions(), before);
}

// Starts from a table written by the server object rather than by the form, so loading is checked
// against a definition that the designer did not store itself.
class CreateJBTableModifyTest : public CreateJBTableTest {
 protected:
  // A basic table stored as the designer would, with one data row in it.
  int32_t StoredTable() {
    auto creator = com::CreateInstance<ICreateTable>("Billcore.CreateTable");
    // Tabs separate the values of a field and a semicolon ends each field. The 1 is the kind and
    // the 2 the number of fields in the string. An empty return means success.
    EXPECT_TRUE(creator
                    ->CreateNewTable("旧表",
                                     "名称\t字符型\t20\t居左\t\t;数量\t整数型\t8\t居右\t\t;", 1, 2,
                                     "", "基础资料")
                    .isEmpty());
    const int32_t id = IdOf("旧表", 1);
    // This row lets a test see what a modification does to stored data.
    client_.accountSet().Exec("insert into ta_" + std::to_string(id) + " (l_id) values (1)");
    return id;
  }
};

TEST_F(CreateJBTableModifyTest, InModifyModeTheStoredTableIsLoadedAndOnlyANewNameIsTaken) {
  const int32_t id = StoredTable();
  auto d = OpenForModify<CreateJBTable>(id);
  EXPECT_EQ(GridLines(*d->FieldGrid), (Lines{"1|名称|字符型|20|居左", "2|数量|整数型|8|居右"}));
  EXPECT_EQ(d->NameEdit->text(), "旧表");
  EXPECT_EQ(d->OldTableName, "旧表");
  EXPECT_EQ(d->ModuleCombo->currentText(), "基础资料");
  EXPECT_FALSE(d->ConfirmButton->isVisible());
  EXPECT_EQ(d->ConfirmButton->text(), "确认修改(&O)");
  EXPECT_TRUE(d->ConfirmNewButton->isVisible());
  EXPECT_FALSE(d->ConfirmNewButton->isEnabled());

  d->NewButton->click();
  // Unlike in create mode, 新建 keeps the loaded fields: the caption and two rows.
  EXPECT_EQ(d->FieldGrid->Rows(), 3);
  // The form still holds the name of the stored table itself, which counts as taken when a new
  // table is to be stored beside it.
  d->ConfirmNewButton->click();
  EXPECT_EQ(TakeTexts(), Lines{"表名称已经存在,请重新输入!"});
  d->NameEdit->setText("新表");
  d->ConfirmNewButton->click();
  EXPECT_EQ(TakeTexts(), Lines{"创建基本表成功!"});
  // Both stand now; the form keeps the confirmed definition.
  EXPECT_GT(IdOf("新表", 1), id);
  EXPECT_EQ(IdOf("旧表", 1), id);
  EXPECT_EQ(d->NameEdit->text(), "新表");
  EXPECT_EQ(d->FieldGrid->Rows(), 3);
  EXPECT_FALSE(d->ConfirmNewButton->isEnabled());
}

TEST_F(CreateJBTableModifyTest, ConfirmingAModificationStoresTheTableAnewAndDeletesTheOld) {
  const int32_t id = StoredTable();
  auto d = OpenForModify<CreateJBTable>(id);
  d->NewButton->click();
  Fill(d->FieldGrid, 2, 3, "浮点型");
  // Takes the focus from the cell editor before the definition is read.
  d->FieldGrid->setFocus();
  // The confirm button is hidden in modify mode, so its handler is called directly.
  d->OnConfirm();
  EXPECT_EQ(TakeTexts(), Lines{"修改基本表成功!"});
  EXPECT_EQ(IdsNamed("旧表").size(), 1u);
  const int32_t fresh = IdOf("旧表", 1);
  // A higher id shows that the table was replaced, not updated in place; the old id no longer
  // leads to it.
  EXPECT_GT(fresh, id);
  EXPECT_EQ(FieldsOf(fresh), (Lines{"名称|varchar|20|1|2|1", "数量|float|8|7|2|1"}));
  // The old definition went with its fields, its table and its rows.
  EXPECT_TRUE(FieldsOf(id).empty());
  EXPECT_TRUE(ColumnsOf("ta_" + std::to_string(id)).empty());
  // The row inserted by StoredTable is not copied: the new table starts empty.
  EXPECT_EQ(Query("select count(*) from ta_" + std::to_string(fresh)), Lines{"0"});
  // The form keeps the confirmed definition.
  EXPECT_EQ(d->FieldGrid->Rows(), 3);
  EXPECT_EQ(d->NameEdit->text(), "旧表");
}

TEST_F(CreateJBTableModifyTest, AbandoningAModificationKeepsTheFormAndTheStoredTable) {
  const int32_t id = StoredTable();
  auto d = OpenForModify<CreateJBTable>(id);
  d->NewButton->click();
  Fill(d->FieldGrid, 1, 2, "改名");
  d->FieldGrid->setFocus();
  d->AbandonButton->click();
  EXPECT_EQ(TakeTexts(), Lines{"您真的要放弃吗，如果放弃您这次修改的基本表将不予保存!"});
  // The form keeps the edited text here, whereas abandoning a new table empties it; the stored
  // field is still called 名称.
  EXPECT_EQ(d->FieldGrid->TextMatrix(1, 2), "改名");
  EXPECT_EQ(FieldsOf(id), (Lines{"名称|varchar|20|1|2|1", "数量|int|8|7|2|1"}));
}

}  // namespace
}  // namespace koval::designer
