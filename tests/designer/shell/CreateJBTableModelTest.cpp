/*
 * Tests the model behind the basic-table designer: composing fields in its grid, confirming,
 * abandoning, and changing a table that already holds rows. Expected results are read from the
 * definition tables, the real columns, the views and the data itself, and the new table is also
 * opened in the client's code-table editor. The create tests begin with OnNew on a fresh model;
 * the modify tests store a table through the server object first and load it by id. A confirmation
 * that is refused or fails must leave the database as it was and the edit open, which the tests
 * check by counts and by EditInProgress.
 */
#include "designer/shell/CreateJBTableModel.h"

#include <gtest/gtest.h>

#include "client/master/CodeTableModel.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/ClientSession.h"
#include "tests/designer/shell/DesignerFixture.h"

namespace koval::designer {
namespace {

class CreateJBTableModelTest : public DesignerTest {
 protected:
  // 新建 with a name, a module and two fields.
  static void Compose(CreateJBTableModel& d, const std::string& name) {
    // The edit is started first because OnNew empties the form; a name or field entered earlier
    // would be lost.
    d.OnNew();
    d.SetName(name);
    d.SetModuleText("基础资料");
    AddField(d, 1, "名称", "字符型", "20", "居左");
    AddField(d, 1, "单价", "浮点型", "12", "居右");
  }
  Lines FieldsOf(int32_t id) const {
    // L_tableCols carries the number of fields of the whole table and is repeated on each row, so
    // adding or removing one field changes it for all of them.
    return Query(
        "select L_FliedName || '|' || L_FliedDataType || '|' || l_width || '|' || l_align || '|' "
        "|| L_tableCols || '|' || l_tabletype from ta_tablestruct where L_tablenameID = $1 "
        "order by l_number",
        {id});
  }
  // A basic table stored as the designer stores one, with `rows` data rows in it, each with a
  // 名称 and a 数量.
  int32_t StoredTable(int rows) {
    auto creator = com::CreateInstance<ICreateTable>("Billcore.CreateTable");
    // The definition travels as one text: the parts of a field are separated by tabs and each
    // field ends with ";". This is why the model refuses tabs and a leading ";" in what the user
    // types.
    creator->CreateNewTable("旧表", "名称\t字符型\t20\t居左\t\t;数量\t整数型\t8\t居右\t\t;", 1, 2,
                            "", "基础资料");
    EXPECT_FALSE(creator.Failed());
    const int32_t id = IdOf("旧表", 1);
    const Lines fields = FieldIds(id);
    // Row r gets r as its id and as its 数量, and 行r as its 名称, so row 2 reads (2,行2,2).
    for (int r = 1; r <= rows; ++r)
      client_.accountSet().Exec("insert into ta_" + std::to_string(id) + " (l_id, l_" +
                                    fields.at(0) + ", l_" + fields.at(1) + ") values ($1, $2, $1)",
                                {r, "行" + std::to_string(r)});
    return id;
  }
  // The rows of the table, their cells joined by "|".
  Lines RowsOf(int32_t id) const {
    // Casting the whole row to text gives PostgreSQL's form (1,行1,1). A null shows as nothing
    // between its commas, and columns appear in table order.
    return Query("select row(t.*)::text from ta_" + std::to_string(id) + " t order by l_id");
  }
};

TEST_F(CreateJBTableModelTest, ABasicTableIsCreatedAndTradedeskKeepsItsRows) {
  CreateJBTableModel d;
  EXPECT_TRUE(d.NewEnabled());
  EXPECT_FALSE(d.InputsEnabled());
  EXPECT_FALSE(d.ConfirmNewVisible());
  EXPECT_EQ(d.ModuleText(), "基础资料");

  Compose(d, "测试单位表");
  EXPECT_EQ(EditInProgress, 1);
  EXPECT_EQ(MainTitle(), "当前状态---创建基本表");
  EXPECT_EQ(GridLines(d.FieldGrid), (Lines{"1|名称|字符型|20|居左", "2|单价|浮点型|12|居右"}));
  // Taken before confirming, because the fixture counts refreshes of the tree and only the
  // difference made by this confirmation matters.
  const int refreshes = TreeRefreshes();
  d.OnConfirm();
  EXPECT_EQ(
      TakeTexts(),
      Lines{
          "创建基本表成功!\n它在“基础资料”中;在权限设置中给操作员授权,操作员重新登录后即可使用。"});
  EXPECT_EQ(TreeRefreshes(), refreshes + 1);
  EXPECT_EQ(MainTitle(), "Koval设计平台");

  const int32_t id = IdOf("测试单位表", 1);
  ASSERT_GT(id, 0);
  EXPECT_EQ(Query("select l_extern from ta_tablename where l_id = $1", {id}), Lines{"基础资料"});
  // 字符型 is stored as varchar and 浮点型 as float; 居左 becomes 1 and 居右 7, followed by two fields and
  // kind 1.
  EXPECT_EQ(FieldsOf(id), (Lines{"名称|varchar|20|1|2|1", "单价|float|12|7|2|1"}));
  const Lines fields = FieldIds(id);
  ASSERT_EQ(fields.size(), 2u);
  // The width entered, 20, is not the length of the column: the database column takes 200
  // characters.
  EXPECT_EQ(ColumnsOf("ta_" + std::to_string(id)),
            (Lines{"l_id integer", "l_" + fields[0] + " character varying(200)",
                   "l_" + fields[1] + " double precision"}));
  // The table also gets a view whose name is ta_, the id and the table's name joined together.
  EXPECT_EQ(ViewsOf(id), Lines{"ta_" + std::to_string(id) + "测试单位表"});

  // The edit is over: the form empty again, only 新建 enabled.
  EXPECT_EQ(EditInProgress, 0);
  // Row 0 is the caption, so an empty grid still counts one row.
  EXPECT_EQ(d.FieldGrid.Rows(), 1);
  EXPECT_TRUE(d.Name().empty());
  EXPECT_TRUE(d.NewEnabled());
  EXPECT_FALSE(d.InputsEnabled());

  // Tradedesk's code-table editor opens the new table and keeps a row typed into it.
  client::theApp.CurrentModuleKind = 1;
  client::AppSession app;
  client::master::CodeTableModel codes(app);
  codes.Open(id);
  EXPECT_EQ(codes.Grid().Cols(), 4);
  codes.Add();
  ASSERT_TRUE(codes.Editor().Open());
  EXPECT_EQ(codes.Commit("千克"), 1);
  // Found under the column named after the first field's id, which ties the typed text to 名称.
  EXPECT_EQ(Query("select l_" + fields[0] + " from ta_" + std::to_string(id)), Lines{"千克"});
  EXPECT_TRUE(TakeTexts().empty());
}

TEST_F(CreateJBTableModelTest, ARefusedConfirmationStoresNothingAndKeepsEditing) {
  struct Case {
    std::string name, module, field, width;
    Lines told;
    int row, col;  // the cell opened for it (0: none)
  } cases[] = {
      {"", "基础资料", "名称", "20", {"表名称不能为空!"}, 0, 0},
      {"计量单位", "基础资料", "名称", "20", {"表名称已经存在,请重新输入!"}, 0, 0},
      {"产品资料", "基础资料", "名称", "20", {"表名称已经存在,请重新输入!"}, 0, 0},
      {"新表", "", "名称", "20", {"模块名称不能为空!"}, 0, 0},
      {"新表", "基础资料", "名称", "", {"宽度不能为空!"}, 1, 4},
      // Texts the definition text cannot carry, and names too long for their identifiers.
      {"新表", "基础资料", "名\t称", "20", {"字段名称不能含有制表符,也不能以\";\"开头!"}, 1, 2},
      {"新表", "基础资料", "名称", ";20", {"宽度不能含有制表符,也不能以\";\"开头!"}, 1, 4},
      {"一二三四五六七八九十一二三四五六七",
       "基础资料",
       "名称",
       "20",
       {"表名称太长,请缩短!"},
       0,
       0},
      {"新表",
       "基础资料",
       "一二三四五六七八九十一二三四五六七",
       "20",
       {"字段名称太长,请缩短!"},
       1,
       2},
  };
  CreateJBTableModel d;
  const int before = Definitions();
  for (const Case& c : cases) {
    // Puts the designer in create mode for each case, so that OnNew starts an empty definition and
    // not a modification.
    DesignMode = 0;
    // The previous case left its edit open with its field in the grid. OnNew clears it, so the
    // field added next is in row 1, where the cases expect the cell to be opened.
    d.OnNew();
    AddField(d, 1, c.field, "字符型", c.width, "居左");
    d.SetName(c.name);
    d.SetModuleText(c.module);
    messages_.Clear();
    d.OnConfirm();
    EXPECT_EQ(Texts(), c.told) << c.name << "/" << c.field;
    EXPECT_EQ(EditInProgress, 1);
    // Refusals about the table's name or module open no cell, so the grid is checked only for
    // those about a field.
    if (c.row > 0) {
      EXPECT_EQ(d.FieldGrid.Row(), c.row) << c.told[0];
      EXPECT_EQ(d.FieldGrid.Col(), c.col) << c.told[0];
      EXPECT_TRUE(d.Editor().Open()) << c.told[0];
    }
  }
  // Without a field row.
  d.OnNew();
  d.SetName("新表");
  d.SetModuleText("基础资料");
  messages_.Clear();
  d.OnConfirm();
  // OnNew has just emptied the grid, so name and module are fine and only the fields are missing.
  EXPECT_EQ(Texts(), Lines{"请增加基本表列!"});
  EXPECT_EQ(Definitions(), before);
  // A name that just fits is taken.
  d.OnNew();
  d.SetName("一二三四五六七八九十一二三四五六");
  d.SetModuleText("基础资料");
  AddField(d, 1, "一二三四五六七八九十一二三四五六", "字符型", "8", "居左");
  messages_.Clear();
  d.OnConfirm();
  EXPECT_EQ(
      Texts(),
      Lines{
          "创建基本表成功!\n它在“基础资料”中;在权限设置中给操作员授权,操作员重新登录后即可使用。"});
}

TEST_F(CreateJBTableModelTest, KeysWalkTheRowAndEnterOnTheLastCellAppendsACompleteRowOnly) {
  CreateJBTableModel d;
  d.OnNew();
  d.OnAddRow(1);
  Fill(d, 1, 1, 2, "名称");
  // Enter moves on to the next column and opens its editor, which is a list for the type and the
  // position and a text edit for the name and the width.
  d.OnEnterKey();
  EXPECT_EQ(d.FieldGrid.Col(), 3);
  ASSERT_EQ(d.Editor().kind, DesignEditor::Kind::List);
  // A list entry is committed by its index with an empty text, an edit by its text with -1 as the
  // index.
  d.CommitEditor({}, FindExact(d.Editor().items, "整数型"));
  d.OnEnterKey();
  ASSERT_EQ(d.Editor().kind, DesignEditor::Kind::Edit);
  d.CommitEditor("8", -1);
  d.OnEnterKey();
  EXPECT_EQ(d.FieldGrid.Col(), 5);
  d.CommitEditor({}, FindExact(d.Editor().items, "居中"));
  // The first row is complete: Enter on its last cell appends a row with its type, width and
  // position; the current cell stays.
  d.OnEnterKey();
  EXPECT_EQ(GridLines(d.FieldGrid), (Lines{"1|名称|整数型|8|居中", "2||整数型|8|居中"}));
  EXPECT_TRUE(TakeTexts().empty());
  // The new last row lacks its name: Enter on its last cell opens it with the message.
  d.OnCellClick(1, 2, 5);
  // The refusal moves from column 5 back to column 2, where the missing name belongs, and the row
  // count stays at 3: the caption and two rows.
  d.OnEnterKey();
  EXPECT_EQ(TakeTexts(), Lines{"字段名称不能为空!"});
  EXPECT_EQ(d.FieldGrid.Rows(), 3);
  EXPECT_EQ(d.FieldGrid.Row(), 2);
  EXPECT_EQ(d.FieldGrid.Col(), 2);
  EXPECT_EQ(d.Editor().kind, DesignEditor::Kind::Edit);
  // Up keeps the column, so the name of the first row is opened from the name cell of the second.
  d.OnKeyDown(GridKey::Up);
  EXPECT_EQ(d.FieldGrid.Row(), 1);
  EXPECT_EQ(d.Editor().text, "名称");
  d.OnKeyDown(GridKey::End);
  EXPECT_EQ(d.FieldGrid.Col(), 5);
  d.OnKeyDown(GridKey::Left);
  EXPECT_EQ(d.FieldGrid.Col(), 4);
  // Column 0 carries the mark of the current row; it has to leave row 2 when row 1 becomes
  // current.
  EXPECT_EQ(d.FieldGrid.Text(1, 0), "★");
  EXPECT_EQ(d.FieldGrid.Text(2, 0), " ");
}

TEST_F(CreateJBTableModelTest, DeletingRenumbersAndTheLastRowLeavesTheCaptionOnly) {
  CreateJBTableModel d;
  d.OnNew();
  for (const char* name : {"甲", "乙", "丙", "丁"}) AddField(d, 1, name, "字符型", "10", "居左");
  // The cell clicked is row 2, column 2, so 乙 is the row deleted. 丙 and 丁 move up and get the
  // numbers 2 and 3.
  d.OnCellClick(1, 2, 2);
  d.OnDeleteRow(1);
  EXPECT_EQ(TakeTexts(), Lines{"您是否决定删除?"});
  EXPECT_EQ(GridLines(d.FieldGrid),
            (Lines{"1|甲|字符型|10|居左", "2|丙|字符型|10|居左", "3|丁|字符型|10|居左"}));
  messages_.SetAnswer(ui::MessageResult::Cancel);
  d.OnDeleteRow(1);
  // Cancel keeps the three remaining rows; the fourth counted is the caption.
  EXPECT_EQ(d.FieldGrid.Rows(), 4);
  messages_.SetAnswer(ui::MessageResult::Ok);
  // Row 1 is deleted each time, since the rows below move up into its place.
  for (int i = 0; i < 3; ++i) {
    d.OnCellClick(1, 1, 2);
    d.OnDeleteRow(1);
  }
  EXPECT_EQ(d.FieldGrid.Rows(), 1);
}

TEST_F(CreateJBTableModelTest, AbandoningEmptiesTheFormInCreateModeAndStoresNothing) {
  CreateJBTableModel d;
  const int before = Definitions();
  Compose(d, "放弃的表");
  messages_.SetAnswer(ui::MessageResult::Cancel);
  d.OnAbandon();
  EXPECT_EQ(EditInProgress, 1);
  messages_.SetAnswer(ui::MessageResult::Ok);
  // The cancelled attempt asked the same question, so its text is dropped before the one that
  // counts.
  messages_.Clear();
  d.OnAbandon();
  EXPECT_EQ(Texts(), Lines{"您真的要放弃吗，如果放弃您这次增加的基本表将不予保存!"});
  EXPECT_EQ(EditInProgress, 0);
  EXPECT_EQ(d.FieldGrid.Rows(), 1);
  EXPECT_TRUE(d.Name().empty());
  EXPECT_EQ(Definitions(), before);
}

TEST_F(CreateJBTableModelTest, AFailingCreatorLeavesNothingAndTheEditGoesOn) {
  CreateJBTableModel d;
  Compose(d, "失败的表");
  // An extra field with a name found nowhere else lets the query below look for leftovers of this
  // very attempt.
  AddField(d, 1, "失败字段", "字符型", "8", "居左");
  const int before = Definitions();
  OccupyNextDataTable();
  d.OnConfirm();
  const Lines told = TakeTexts();
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.back(), "创建基本表失败!");
  EXPECT_EQ(Definitions(), before);
  EXPECT_EQ(Query("select count(*) from ta_tablestruct where L_FliedName = '失败字段'"),
            Lines{"0"});
  EXPECT_EQ(EditInProgress, 1);
  // All three fields are still in the grid under the caption, so the user can confirm again
  // without retyping.
  EXPECT_EQ(d.FieldGrid.Rows(), 4);
}

// Uses the same helpers for tables that exist already: each test calls StoredTable, loads the id
// with ForModify and starts editing with OnNew.
class CreateJBTableModifyTest : public CreateJBTableModelTest {};

TEST_F(CreateJBTableModifyTest, InModifyModeTheStoredTableIsLoadedAndOnlyANewNameIsTaken) {
  const int32_t id = StoredTable(0);
  auto d = ForModify<CreateJBTableModel>(id);
  EXPECT_EQ(GridLines(d->FieldGrid), (Lines{"1|名称|字符型|20|居左", "2|数量|整数型|8|居右"}));
  EXPECT_EQ(d->Name(), "旧表");
  EXPECT_EQ(d->OldTableName, "旧表");
  EXPECT_EQ(d->ModuleText(), "基础资料");
  EXPECT_EQ(d->NewCaption(), "修   改(&M)");
  EXPECT_EQ(d->ConfirmCaption(), "确认修改(&O)");
  EXPECT_TRUE(d->ConfirmNewVisible());
  // Storing as a new table is offered in modify mode from the start but enabled only while an edit
  // is in progress.
  EXPECT_FALSE(d->ConfirmNewEnabled());

  d->OnNew();
  EXPECT_EQ(MainTitle(), "当前状态---修改基本表");
  EXPECT_TRUE(d->ConfirmNewEnabled());
  // The name is still that of the loaded table, which stays in place on this path, so the name
  // counts as taken.
  d->OnConfirmNew();
  EXPECT_EQ(TakeTexts(), Lines{"表名称已经存在,请重新输入!"});
  d->SetName("新表");
  d->OnConfirmNew();
  EXPECT_EQ(
      TakeTexts(),
      Lines{
          "创建基本表成功!\n它在“基础资料”中;在权限设置中给操作员授权,操作员重新登录后即可使用。"});
  // Both stand now; the form keeps the confirmed definition.
  EXPECT_GT(IdOf("新表", 1), id);
  EXPECT_EQ(IdOf("旧表", 1), id);
  EXPECT_EQ(d->Name(), "新表");
  EXPECT_EQ(d->FieldGrid.Rows(), 3);
  EXPECT_FALSE(d->ConfirmNewEnabled());
}

TEST_F(CreateJBTableModifyTest, AModificationKeepsTheTableAndItsRowsAndAsksOnlyForWhatTheyLose) {
  const int32_t id = StoredTable(3);
  // Remembered so that the ids after the change can be compared with them: data columns are named
  // after field ids, so a field that lost its id would lose its values.
  const Lines fields = FieldIds(id);
  auto d = ForModify<CreateJBTableModel>(id);
  // Whole numbers become reals, a field is added, a width changes: the rows carry over.
  d->OnNew();
  // Row 2, column 3 is the type of 数量; the next line sets column 4, the width of 名称 in row 1.
  Fill(*d, 1, 2, 3, "浮点型");
  Fill(*d, 1, 1, 4, "30");
  AddField(*d, 1, "备注", "字符型", "40", "居左");
  d->OnConfirm();
  EXPECT_EQ(TakeTexts(), Lines{"修改基本表成功!"});
  EXPECT_EQ(IdsNamed("旧表"), Lines{std::to_string(id) + ":1"});
  EXPECT_EQ(FieldsOf(id),
            (Lines{"名称|varchar|30|1|3|1", "数量|float|8|7|3|1", "备注|varchar|40|1|3|1"}));
  const Lines now = FieldIds(id);
  // The two old fields keep their ids and the added one gets an id after them.
  EXPECT_EQ(Lines(now.begin(), now.begin() + 2), fields);
  // The trailing comma is the new column 备注, null in the rows that existed before it.
  EXPECT_EQ(RowsOf(id), (Lines{"(1,行1,1,)", "(2,行2,2,)", "(3,行3,3,)"}));
  EXPECT_EQ(ViewsOf(id), Lines{"ta_" + std::to_string(id) + "旧表"});
  // The form holds the stored definition again, the new field with its own id.
  EXPECT_EQ(d->FieldGrid.RowData(3), std::stol(now.at(2)));

  // 名称 removed: its three values would go, and No keeps everything.
  d->OnNew();
  d->OnCellClick(1, 1, 2);
  // Deleting the row asks with Ok and Cancel, confirming the change asks with Yes and No, so the
  // answer is set anew before each. The text taken after the deletion is its question.
  messages_.SetAnswer(ui::MessageResult::Ok);
  d->OnDeleteRow(1);
  TakeTexts();
  messages_.SetAnswer(ui::MessageResult::No);
  // The question names the field and the number of rows with a value in it, 名称(3行). After No
  // neither the definition nor the data has changed, and the edit remains open.
  d->OnConfirm();
  const std::string question = "修改基本表将删除已经保存的数据: 名称(3行),您确认要修改吗?";
  EXPECT_EQ(TakeTexts(), Lines{question});
  EXPECT_EQ(FieldsOf(id).size(), 3u);
  EXPECT_EQ(RowsOf(id).front(), "(1,行1,1,)");
  EXPECT_EQ(EditInProgress, 1);

  messages_.SetAnswer(ui::MessageResult::Yes);
  d->OnConfirm();
  EXPECT_EQ(TakeTexts(), (Lines{question, "修改基本表成功!"}));
  // 数量 keeps its type and width, and the field count on both rows falls from 3 to 2.
  EXPECT_EQ(FieldsOf(id), (Lines{"数量|float|8|7|2|1", "备注|varchar|40|1|2|1"}));
  EXPECT_EQ(RowsOf(id), (Lines{"(1,1,)", "(2,2,)", "(3,3,)"}));
  EXPECT_EQ(d->FieldGrid.Rows(), 3);
  EXPECT_EQ(d->Name(), "旧表");
}

TEST_F(CreateJBTableModifyTest, AnEmptyTableIsModifiedWithoutAQuestion) {
  const int32_t id = StoredTable(0);
  auto d = ForModify<CreateJBTableModel>(id);
  d->OnNew();
  d->OnCellClick(1, 1, 2);
  messages_.SetAnswer(ui::MessageResult::Ok);
  d->OnDeleteRow(1);
  // Removes the question about deleting the grid row; the take after confirming would otherwise
  // hold two texts. With no rows in the table the removed field loses no data, so the confirmation
  // asks nothing.
  TakeTexts();
  d->SetName("新名表");
  d->OnConfirm();
  EXPECT_EQ(TakeTexts(), Lines{"修改基本表成功!"});
  EXPECT_EQ(IdOf("新名表", 1), id);
  // Renaming keeps the id, and the view follows: the one with the old name is replaced by one with
  // the new.
  EXPECT_EQ(ViewsOf(id), Lines{"ta_" + std::to_string(id) + "新名表"});
}

TEST_F(CreateJBTableModifyTest, AModificationTheServerCannotMakeKeepsTheTableAndItsRows) {
  const int32_t id = StoredTable(2);
  const Lines fields = FieldIds(id);
  // Something of the database's own stands on 数量, so its column cannot go.
  client_.accountSet().Exec("create view holds_quantity as select l_" + fields.at(1) + " from ta_" +
                            std::to_string(id));
  auto d = ForModify<CreateJBTableModel>(id);
  d->OnNew();
  d->OnCellClick(1, 2, 2);
  messages_.SetAnswer(ui::MessageResult::Ok);
  d->OnDeleteRow(1);
  // The two rows have values in 数量, so the loss has to be agreed to; without Yes the change would
  // stop before it reached the server.
  messages_.SetAnswer(ui::MessageResult::Yes);
  TakeTexts();
  d->OnConfirm();
  const Lines told = TakeTexts();
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.back(), "修改基本表失败!");
  // PostgreSQL does not drop a column that a view depends on unless told to cascade. Fields, rows
  // and the table's own view are compared separately, to show that no part of the change was kept.
  EXPECT_EQ(FieldIds(id), fields);
  EXPECT_EQ(RowsOf(id), (Lines{"(1,行1,1)", "(2,行2,2)"}));
  EXPECT_EQ(ViewsOf(id), Lines{"ta_" + std::to_string(id) + "旧表"});
  EXPECT_EQ(EditInProgress, 1);
}

}  // namespace
}  // namespace koval::designer
