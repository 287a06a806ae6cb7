/*
 * Feeds literal definition texts to the readers of field rows and checks the structs that come
 * back. The first test covers the word mappings; the others run whole rows through the basic,
 * tree, head and detail readers, whose results show the same mapped values. In every text a cell
 * is closed by TAB and a row by TAB and semicolon, so a filled last cell is followed by two TABs.
 * No state passes between tests.
 */
#include "common/FieldDefText.h"

#include <gtest/gtest.h>

#include "common/TabRowText.h"

namespace koval {
namespace {

// Each word goes through all three mappings, so a word known to one also shows the fallback of the
// others: varchar, 1 and varchar. 数字, for instance, gives int as a control but varchar as a type.
// Matching is exact: 整数型 with a trailing space falls back to varchar.
TEST(FieldDefText, WordsMapAsTheCreatorsStoreThem) {
  struct Case {
    const char* word;
    const char* type;
    int align;
    const char* control;
  } cases[] = {
      {"字符型", "varchar", 1, "varchar"},  {"整数型", "int", 1, "varchar"},
      {"浮点型", "float", 1, "varchar"},    {"日期型", "datetime", 1, "varchar"},
      {"居左", "varchar", 1, "varchar"},    {"居中", "varchar", 4, "varchar"},
      {"居右", "varchar", 7, "varchar"},    {"编辑框", "varchar", 1, "varchar"},
      {"日期", "varchar", 1, "datetime"},   {"数字", "varchar", 1, "int"},
      {"组合框", "varchar", 1, "int"},      {"", "varchar", 1, "varchar"},
      {"整数型 ", "varchar", 1, "varchar"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FieldTypeToSql(c.word), c.type) << c.word;
    EXPECT_EQ(AlignWordToCode(c.word), c.align) << c.word;
    EXPECT_EQ(ControlTypeToSql(c.word), c.control) << c.word;
  }
}

// The second case differs from the first by one TAB. The row then ends right after 居右, that cell
// has no TAB of its own and reads empty, and the alignment drops from 7 to the fallback 1.
TEST(FieldDefText, BasicRowsFollowTheReadingRule) {
  struct Case {
    const char* why;
    const char* text;
    const char* name;
    const char* type;
    int width;
    int align;
  } cases[] = {
      {"every cell followed by TAB", "名称\t整数型\t20\t居右\t\t;", "名称", "int", 20, 7},
      {"alignment without its TAB reads empty", "名称\t整数型\t20\t居右\t;", "名称", "int", 20, 1},
      {"an unknown type word", "备注\t文本\t8\t居中\t\t;", "备注", "varchar", 8, 4},
      {"width read as its leading integer", "a\t\t12abc\t\t\t;", "a", "varchar", 12, 1},
      {"an empty width", "a\t浮点型\t\t居左\t\t;", "a", "float", 0, 1},
  };
  for (const Case& c : cases) {
    std::vector<BasicFieldRow> rows = ReadBasicFieldRows(c.text);
    // ASSERT rather than EXPECT, because rows[0] below must exist.
    ASSERT_EQ(rows.size(), 1u) << c.why;
    EXPECT_EQ(rows[0].name, c.name) << c.why;
    EXPECT_EQ(rows[0].dataType, c.type) << c.why;
    EXPECT_EQ(rows[0].width, c.width) << c.why;
    EXPECT_EQ(rows[0].align, c.align) << c.why;
  }
}

TEST(FieldDefText, EveryRowIsReadAndTextAfterTheLastRowIsIgnored) {
  // Five rows are closed; the sixth, f, has its cells but no closing TAB and semicolon, so it
  // yields no row.
  std::vector<BasicFieldRow> rows = ReadBasicFieldRows(
      "a\t\t1\t\t\t;b\t\t2\t\t\t;c\t\t3\t\t\t;d\t\t4\t\t\t;e\t\t5\t\t\t;f\t\t6\t");
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[4].name, "e");
  EXPECT_EQ(rows[4].width, 5);
}

// The four cells after the alignment are the lookup cells. In the second row they are present but
// empty, and they read as 0.
TEST(FieldDefText, TreeRowsReadTheirLookupCells) {
  std::vector<TreeFieldRow> rows = ReadTreeFieldRows(
      "单位\t整数型\t10\t居中\t1\t1\t1\t0\t\t;名称\t字符型\t20\t居左\t\t\t\t\t\t;");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].sourceTable, 1);
  EXPECT_EQ(rows[0].sourceField, 1);
  EXPECT_EQ(rows[0].treeShow, 1);
  EXPECT_EQ(rows[0].thousands, 0);
  EXPECT_EQ(rows[1].sourceTable, 0);
  EXPECT_EQ(rows[1].treeShow, 0);
}

// The last cell is a phrase, not a number: 不允许为空 gives notNull 1 and 允许 gives 0.
TEST(FieldDefText, HeadRowsReadFlagsAndEmptyLookupCellsAsZero) {
  std::vector<BillHeadRow> rows = ReadBillHeadRows(
      "1\t1\t供应商\t组合框\t70\t3011\t不允许为空\t\t;0\t2\t备注\t编辑框\t\t\t允许\t\t;");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].state, 1);
  EXPECT_EQ(rows[0].caption, "供应商");
  EXPECT_EQ(rows[0].controlWord, "组合框");
  EXPECT_EQ(rows[0].sourceTable, 70);
  EXPECT_EQ(rows[0].sourceField, 3011);
  EXPECT_EQ(rows[0].notNull, 1);
  EXPECT_EQ(rows[1].state, 0);
  EXPECT_EQ(rows[1].station, 2);
  EXPECT_EQ(rows[1].sourceTable, 0);
  EXPECT_EQ(rows[1].sourceField, 0);
  EXPECT_EQ(rows[1].notNull, 0);
}

// The two cells that only the longer row has are its last: 允许 sets alter and 小计 becomes
// doubleHeadName. Without them alter is 0 and doubleHeadName takes the row's own name, 数量.
TEST(FieldDefText, DetailRowsOfFourteenAndSixteenCells) {
  TabRowWriter fourteen;
  for (const char* cell : {"数量", "浮点型", "80", "居右", "1", "1", "0", "0", "单价*2", "1", "0",
                           "不允许为空", "不改变", "是"})
    fourteen.Cell(cell);
  fourteen.EndRow();
  TabRowWriter sixteen;
  for (const char* cell : {"金额", "浮点型", "80", "居右", "2", "0", "9", "20", "", "0", "1",
                           "允许", "改变", "否", "允许", "小计"})
    sixteen.Cell(cell);
  sixteen.EndRow();

  // Both lengths stand in one text, so the cell count has to be judged row by row.
  std::vector<BillDetailRow> rows = ReadBillDetailRows(fourteen.text() + sixteen.text());
  ASSERT_EQ(rows.size(), 2u);
  const BillDetailRow& a = rows[0];
  EXPECT_EQ(a.total, 1);
  EXPECT_EQ(a.formula, "单价*2");
  EXPECT_EQ(a.derive, 1);
  EXPECT_EQ(a.notNull, 1);
  EXPECT_EQ(a.unchanged, 1);
  EXPECT_EQ(a.discount, 1);
  EXPECT_EQ(a.alter, 0);
  EXPECT_EQ(a.doubleHeadName, "数量");
  const BillDetailRow& b = rows[1];
  EXPECT_EQ(b.total, 2);
  EXPECT_EQ(b.sourceTable, 9);
  EXPECT_EQ(b.sourceField, 20);
  EXPECT_EQ(b.tree, 1);
  EXPECT_EQ(b.notNull, 0);
  EXPECT_EQ(b.unchanged, 0);
  EXPECT_EQ(b.discount, 0);
  EXPECT_EQ(b.alter, 1);
  EXPECT_EQ(b.doubleHeadName, "小计");
}

}  // namespace
}  // namespace koval
