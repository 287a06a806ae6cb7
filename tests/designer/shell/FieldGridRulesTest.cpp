/*
 * Pins the rules behind the designers' field grids on plain row values, without a widget: where a
 * key leads, which required cell is empty, what a committed cell changes elsewhere in its row, how
 * formulas follow a removed row, and how stored fields become grid rows. The rules address cells
 * by column index, and each grid keeps its lookup ids in hidden columns of its own: 8 and 9 for
 * tree details, 7 and 8 for bill heads, 10 and 11 for bill details. Moving a column therefore
 * affects key moves, commits and conversions together. Commits change the given row in place and
 * return whether anything changed.
 */
#include "designer/shell/FieldGridRules.h"

#include <gtest/gtest.h>

namespace koval::designer {
namespace {

using Kind = KeyMove::Kind;

// Row 0 and column 0 are never a target: going on from the last column leads to column 1 of the
// next row, and Left from column 1 leads to the last column of the row above. In the last cell
// Enter asks for a new row while Right stays. Stay and AppendRow carry the cell the key was
// pressed in.
TEST(FieldGridRules, KeysMoveLikeTheDesignersGrids) {
  // A grid of 4 rows (3 data rows) and 6 columns, as the basic-table designer's.
  struct Case {
    GridKey key;
    int r, c;
    KeyMove move;
  } cases[] = {
      {GridKey::Enter, 1, 2, {Kind::Move, 1, 3}},
      {GridKey::Enter, 1, 5, {Kind::Move, 2, 1}},
      {GridKey::Enter, 3, 5, {Kind::AppendRow, 3, 5}},
      {GridKey::End, 2, 2, {Kind::Move, 2, 5}},
      {GridKey::Home, 2, 4, {Kind::Move, 2, 1}},
      {GridKey::Left, 2, 3, {Kind::Move, 2, 2}},
      {GridKey::Left, 2, 1, {Kind::Move, 1, 5}},
      {GridKey::Left, 1, 1, {Kind::Stay, 1, 1}},
      {GridKey::Up, 2, 3, {Kind::Move, 1, 3}},
      {GridKey::Up, 1, 3, {Kind::Stay, 1, 3}},
      {GridKey::Right, 2, 3, {Kind::Move, 2, 4}},
      {GridKey::Right, 2, 5, {Kind::Move, 3, 1}},
      {GridKey::Right, 3, 5, {Kind::Stay, 3, 5}},
      {GridKey::Down, 2, 3, {Kind::Move, 3, 3}},
      {GridKey::Down, 3, 3, {Kind::Stay, 3, 3}},
      // No current data cell: nothing moves.
      {GridKey::Down, -1, -1, {Kind::Stay, -1, -1}},
      {GridKey::Enter, 0, 2, {Kind::Stay, 0, 2}},
  };
  // The counts 4 and 6 include row 0 and column 0, so the last data cell is 3, 5.
  for (const Case& c : cases)
    EXPECT_EQ(NavigateKey(c.key, c.r, c.c, 4, 6), c.move)
        << static_cast<int>(c.key) << " from " << c.r << "," << c.c;
}

TEST(FieldGridRules, EnterJumpsOverTheHiddenIdColumnsAndAppendsOnlyWhereAllowed) {
  // Enter pressed in column enterSkipsFrom moves three columns on instead of one, past the two id
  // columns. With 7 it goes from 7 to 10 and passes 8 and 9.
  const KeyRules treeDetail{.enterSkipsFrom = 7};
  // The bill head has a fixed set of positions, so Enter in its last cell stays there instead of
  // asking for a row.
  const KeyRules billHead{.enterSkipsFrom = 6, .enterAppendsRow = false};
  const KeyRules billDetail{.enterSkipsFrom = 9};
  EXPECT_EQ(NavigateKey(GridKey::Enter, 1, 7, 3, 11, treeDetail), (KeyMove{Kind::Move, 1, 10}));
  EXPECT_EQ(NavigateKey(GridKey::Enter, 1, 6, 5, 10, billHead), (KeyMove{Kind::Move, 1, 9}));
  EXPECT_EQ(NavigateKey(GridKey::Enter, 4, 9, 5, 10, billHead), (KeyMove{Kind::Stay, 4, 9}));
  EXPECT_EQ(NavigateKey(GridKey::Enter, 2, 9, 3, 18, billDetail), (KeyMove{Kind::Move, 2, 12}));
  EXPECT_EQ(NavigateKey(GridKey::Enter, 2, 17, 3, 18, billDetail),
            (KeyMove{Kind::AppendRow, 2, 17}));
  // Right on 17 goes on to the next row's first column.
  EXPECT_EQ(NavigateKey(GridKey::Right, 1, 17, 3, 18, billDetail), (KeyMove{Kind::Move, 2, 1}));
}

// Columns 2 to 5 are checked in that order and the first gap wins. A row that ends early counts as
// empty from there on: with three cells the gap is column 3.
TEST(FieldGridRules, TheFirstEmptyOfNameTypeWidthAndPositionIsNamed) {
  struct Case {
    GridRow row;
    int column;
    const char* text;
  } cases[] = {
      {{" ", "1", "", "", "", ""}, 2, "字段名称不能为空!"},
      {{" ", "1", "名称", "", "20", "居左"}, 3, "字段属性不能为空!"},
      {{" ", "1", "名称", "字符型", "", "居左"}, 4, "宽度不能为空!"},
      {{" ", "1", "名称", "字符型", "20", ""}, 5, "位置不能为空!"},
      {{" ", "1", "名称"}, 3, "字段属性不能为空!"},
  };
  for (const Case& c : cases) {
    const std::optional<RequiredGap> gap = FirstEmptyRequired(c.row);
    ASSERT_TRUE(gap);
    EXPECT_EQ(gap->column, c.column);
    EXPECT_EQ(gap->text, c.text);
  }
  // Only emptiness is checked, so a width of "abc" passes here.
  EXPECT_FALSE(FirstEmptyRequired({" ", "1", "名称", "字符型", "abc", "居左"}));
}

// Columns 6 and 7 show the lookup's table and field, 8 and 9 hold their ids, and 10 is the tree
// flag.
GridRow TreeRow() {
  return {" ", "1", "单位", "整数型", "10", "居左", "计量单位", "单位名称", "1", "1", "√"};
}

// The data argument is the id belonging to the chosen text, -1 when there is none. Choosing 部门
// with 4 writes "4" to column 8 and empties 7 and 9, since the former field belongs to another
// table. Clearing the table writes "-1" to column 8 rather than emptying it. The tree flag in
// column 10 survives every one of these commits.
TEST(FieldGridRules, ATreeDetailCommitKeepsTheLookupConsistent) {
  struct Case {
    int col;
    std::string text;
    int data;
    GridRow after;
  } cases[] = {
      // A source table sets its id and the integer type and drops the field.
      {6, "部门", 4, {" ", "1", "单位", "整数型", "10", "居左", "部门", "", "4", "", "√"}},
      {6, "", -1, {" ", "1", "单位", "整数型", "10", "居左", "", "", "-1", "", "√"}},
      {7,
       "部门名称",
       19,
       {" ", "1", "单位", "整数型", "10", "居左", "计量单位", "部门名称", "1", "19", "√"}},
      // Any type but 整数型 drops the whole lookup.
      {3, "字符型", -1, {" ", "1", "单位", "字符型", "10", "居左", "", "", "", "", "√"}},
      {2,
       "单位2",
       -1,
       {" ", "1", "单位2", "整数型", "10", "居左", "计量单位", "单位名称", "1", "1", "√"}},
  };
  for (const Case& c : cases) {
    GridRow row = TreeRow();
    EXPECT_TRUE(CommitTreeDetail(row, c.col, c.text, c.data));
    EXPECT_EQ(row, c.after) << c.col << " " << c.text;
  }
  // The same text again changes nothing, ids included.
  GridRow row = TreeRow();
  // The unchanged text ends the commit before the id is looked at, so 99 is not written.
  EXPECT_FALSE(CommitTreeDetail(row, 6, "计量单位", 99));
  EXPECT_EQ(row, TreeRow());
}

// Column 4 is the control type; any of the other types tried here empties the names in 5 and 6 and
// the ids in 7 and 8. A table writes its id to 7 and a field to 8, while the 1 passed with column
// 9 is not stored.
TEST(FieldGridRules, ABillHeadCommitDropsTheLookupOfAnythingButACombo) {
  const GridRow head = {" ", "√", "上左", "仓库", "组合框", "仓库", "名称", "72", "3", "允许为空"};
  struct Case {
    int col;
    std::string text;
    int data;
    GridRow after;
  } cases[] = {
      {4, "编辑框", -1, {" ", "√", "上左", "仓库", "编辑框", "", "", "", "", "允许为空"}},
      {4, "日期", -1, {" ", "√", "上左", "仓库", "日期", "", "", "", "", "允许为空"}},
      // Another table keeps the former field and its id.
      {5, "部门", 4, {" ", "√", "上左", "仓库", "组合框", "部门", "名称", "4", "3", "允许为空"}},
      {6, "编号", 8, {" ", "√", "上左", "仓库", "组合框", "仓库", "编号", "72", "8", "允许为空"}},
      {9,
       "不允许为空",
       1,
       {" ", "√", "上左", "仓库", "组合框", "仓库", "名称", "72", "3", "不允许为空"}},
  };
  for (const Case& c : cases) {
    GridRow row = head;
    EXPECT_TRUE(CommitBillHead(row, c.col, c.text, c.data));
    EXPECT_EQ(row, c.after) << c.col << " " << c.text;
  }
}

// The lookup is not contiguous: names are in 6 and 7, ids in 10 and 11, and the flags in 8 and 9
// lie between. Each commit works on a copy, so the cases do not affect one another.
TEST(FieldGridRules, ABillDetailCommitKeepsItsLookupInColumnsSixToEleven) {
  GridRow row(18);
  row[3] = "整数型";
  row[6] = "产品";
  row[7] = "品名";
  row[10] = "9";
  row[11] = "20";
  GridRow table = row;
  EXPECT_TRUE(CommitBillDetail(table, 6, "部门", 4));
  EXPECT_EQ(table[10], "4");
  EXPECT_EQ(table[7], "");
  EXPECT_EQ(table[11], "");
  EXPECT_EQ(table[3], "整数型");
  GridRow type = row;
  EXPECT_TRUE(CommitBillDetail(type, 3, "浮点型", -1));
  for (int col : {6, 7, 10, 11}) EXPECT_EQ(type[col], "") << col;
  GridRow field = row;
  EXPECT_TRUE(CommitBillDetail(field, 7, "规格", 21));
  EXPECT_EQ(field[11], "21");
  GridRow choice = row;
  // The data 1 belongs to a choice outside the lookup, so the table id in column 10 stays 9.
  EXPECT_TRUE(CommitBillDetail(choice, 16, "不改变", 1));
  EXPECT_EQ(choice[16], "不改变");
  EXPECT_EQ(choice[10], "9");
}

TEST(FieldGridRules, FormulasNameRowsByNumberAndFollowARowRemoved) {
  const struct {
    const char* formula;
    std::vector<int> rows;
    int removed;
    const char* after;
  } cases[] = {
      {"[4]=[2]*[3]", {4, 2, 3}, 1, "[3]=[1]*[2]"},
      {"[4]=[2]*[3]", {4, 2, 3}, 3, "[3]=[2]*[3]"},
      {"[12]=[10]+[9]-1.5", {12, 10, 9}, 9, "[11]=[9]+[9]-1.5"},
      {"[3]=[1]*2", {3, 1}, 5, "[3]=[1]*2"},
      {"", {}, 1, ""},
      {"[a]=[2", {}, 1, "[a]=[2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormulaRows(c.formula), c.rows) << c.formula;
    EXPECT_EQ(FormulaWithoutRow(c.formula, c.removed), c.after) << c.formula;
  }
}

// The derive flag has three states, which are sent as 0, 1 and 2 in this order.
TEST(FieldGridRules, FlagCellsToggleAndTheDeriveFlagCycles) {
  EXPECT_EQ(ToggleTick(""), "√");
  EXPECT_EQ(ToggleTick("√"), "");
  EXPECT_EQ(CycleDerive(""), "√");
  EXPECT_EQ(CycleDerive("√"), "主");
  EXPECT_EQ(CycleDerive("主"), "");
}

// Each stored word goes through both functions; one that a function does not know comes back
// unchanged, so "money" stays readable in the grid.
TEST(FieldGridRules, StoredWordsReadBackAsTheGridShowsThem) {
  struct Case {
    const char *stored, *type, *align;
  } cases[] = {{"varchar", "字符型", "varchar"},
               {"int", "整数型", "int"},
               {"float", "浮点型", "float"},
               {"datetime", "日期型", "datetime"},
               {"1", "1", "居左"},
               {"4", "4", "居中"},
               {"7", "7", "居右"},
               {"money", "money", "money"}};
  for (const Case& c : cases) {
    EXPECT_EQ(TypeWordOf(c.stored), c.type);
    EXPECT_EQ(AlignWordOf(c.stored), c.align);
  }
}

// A GridHead answer of one field with the cells a test gives; the rest as the server's defaults.
PackedGrid GridHeadRow(std::initializer_list<std::pair<int, std::string>> cells) {
  // Cells a test does not name stay empty texts, and the 30 cells written one after another make
  // up exactly one row.
  std::vector<std::string> row(30);
  for (const auto& [column, text] : cells) row[column] = text;
  PackedGridWriter writer(30);
  for (const std::string& cell : row) writer.AddCell(cell);
  return *PackedGrid::FromVariant(writer.Finish());
}

TEST(FieldGridRules, StoredFieldsBecomeGridRows) {
  const PackedGrid lookup = GridHeadRow({{2, "2"},
                                         {5, "单位"},
                                         {6, "int"},
                                         {8, "10"},
                                         {9, "4"},
                                         {10, "产品"},
                                         {11, "1"},
                                         {12, "1"},
                                         {13, "1"},
                                         {14, "0"},
                                         {15, "[1]"},
                                         {16, "2"},
                                         {17, "1"},
                                         {18, "计量单位"},
                                         {19, "单位名称"},
                                         {20, "1"},
                                         {21, "1"},
                                         {22, "0"},
                                         {23, "1"}});
  // The row number shown is the last argument, 3 here, and not taken from the stored cells.
  EXPECT_EQ(BasicRowFromGridHead(lookup, 0, 3), (GridRow{"", "3", "单位", "整数型", "10", "居中"}));
  EXPECT_EQ(
      TreeDetailRowFromGridHead(lookup, 0, 1),
      (GridRow{"", "1", "单位", "整数型", "10", "居中", "计量单位", "单位名称", "1", "1", "√"}));
  // The bill detail grid shows the source table as 计量单位 with 明细 appended, where the tree detail
  // grid shows the bare name. The stored 2 in cell 16 becomes 主.
  EXPECT_EQ(BillDetailRowFromGridHead(lookup, 0, 1),
            (GridRow{"", "1", "单位", "整数型", "10", "居中", "计量单位明细", "单位名称", "√", "",
                     "1", "1", "[1]", "主", "√", "不允许为空", "跟着源改变", "是"}));
  const PackedGrid plain = GridHeadRow({{5, "备注"},
                                        {6, "varchar"},
                                        {8, "30"},
                                        {9, "1"},
                                        {11, "0"},
                                        {12, "0"},
                                        {16, "1"},
                                        {21, "0"},
                                        {22, "1"}});
  // Without a source table no 明细 is appended, and ids stored as 0 are shown as "0", not as empty.
  // Cells left empty read as flags not set, which gives 否 in the last column.
  EXPECT_EQ(BillDetailRowFromGridHead(plain, 0, 2),
            (GridRow{"", "2", "备注", "字符型", "30", "居左", "", "", "", "", "0", "0", "", "√", "",
                     "允许为空", "不改变", "否"}));
}

TEST(FieldGridRules, StoredHeadControlsBecomeHeadRows) {
  // With 13 columns a row, the 26 cells added below make two rows.
  PackedGridWriter writer(13);
  for (const char* cell :
       {"31", "1", "仓库", "组合框", "72", "3", "ta_14", "ll_31", "14", "仓库", "名称", "1", "int"})
    writer.AddCell(cell);
  for (const char* cell :
       {"32", "0", "备注", "编辑框", "0", "0", "ta_14", "ll_32", "14", "", "", "0", "varchar"})
    writer.AddCell(cell);
  const PackedGrid head = *PackedGrid::FromVariant(writer.Finish());
  // The position word comes from the caller; the stored row supplies the state, the control, the
  // lookup and whether it may be empty.
  EXPECT_EQ(BillHeadRowFromBillHead(head, 0, "上左"),
            (GridRow{"", "√", "上左", "仓库", "组合框", "仓库", "名称", "72", "3", "不允许为空"}));
  EXPECT_EQ(BillHeadRowFromBillHead(head, 1, "上右"),
            (GridRow{"", "", "上右", "备注", "编辑框", "", "", "0", "0", "允许为空"}));
}

}  // namespace
}  // namespace koval::designer
