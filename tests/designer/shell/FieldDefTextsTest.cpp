/*
 * Checks the text into which the designers turn their grid rows and which the creators parse
 * again. Cells go in a fixed order, each followed by a tab, and a further tab with a semicolon
 * closes the row. Marks such as √ travel as digits, and the lookup names stay behind while their
 * ids are sent. The last test passes the written text to the readers, so a change of cell order or
 * count on one side needs the same change on the other.
 */
#include "designer/shell/FieldDefTexts.h"

#include <gtest/gtest.h>

#include "common/FieldDefText.h"

namespace koval::designer {
namespace {

using Rows = std::vector<GridRow>;

// A grid row of the basic field grid: marker, number, name, type, width, position.
GridRow Field(const std::string& name, const std::string& type, const std::string& width,
              const std::string& position, const std::string& number = "1") {
  // The number has a default because only the formula field list sends it; the basic text starts
  // at the name, cell 2.
  return {" ", number, name, type, width, position};
}

TEST(FieldDefTexts, BasicRowsCarryTheFourCellsEachFollowedByATabAndTheRowTerminator) {
  struct Case {
    Rows rows;
    std::string text;
  } cases[] = {
      {{}, ""},
      {{Field("名称", "字符型", "20", "居左")}, "名称\t字符型\t20\t居左\t\t;"},
      {{Field("名称", "字符型", "20", "居左"), Field("单价", "浮点型", "12", "居右", "2")},
       "名称\t字符型\t20\t居左\t\t;单价\t浮点型\t12\t居右\t\t;"},
      // Cells go as the grid shows them: not trimmed, empty ones empty.
      {{Field(" 名 ", "整数型", "", "居中")}, " 名 \t整数型\t\t居中\t\t;"},
  };
  for (const Case& c : cases) EXPECT_EQ(BasicFieldText(c.rows), c.text);
}

// Cells 6 and 7 hold the lookup names and are skipped; the ids in 8 and 9 and the flag from 10
// follow the position.
TEST(FieldDefTexts, TreeRowsSendTheIdsAndTheTreeShowFlagButNotTheLookupNames) {
  GridRow lookup = {" ",        "1",        "单位", "整数型", "10", "居左",
                    "计量单位", "单位名称", "1",    "1",      "√"};
  GridRow plain = {" ", "2", "备注", "字符型", "30", "居左", "", "", "", "", ""};
  GridRow marked = plain;
  // A mark other than √ counts as not set and is sent as 0.
  marked[10] = "x";
  EXPECT_EQ(TreeFieldText({lookup, plain, marked}),
            "单位\t整数型\t10\t居左\t1\t1\t1\t\t;"
            "备注\t字符型\t30\t居左\t\t\t0\t\t;"
            "备注\t字符型\t30\t居左\t\t\t0\t\t;");
}

// The position number comes from the row's place in the grid, 1 to 4, not from its word such as
// 上左. A disabled row therefore has to be sent too, or the rows after it would take wrong numbers.
TEST(FieldDefTexts, BillHeadRowsNumberTheirPositionAndSendEveryRowEnabledOrNot) {
  const Rows head = {
      {" ", "√", "上左", "供应商", "组合框", "往来单位", "名称", "70", "3", "不允许为空"},
      {" ", "", "上右", "", "", "", "", "", "", ""},
      {" ", "√", "下左", "备注", "编辑框", "", "", "", "", "允许为空"},
      {" ", "", "下右", "", "日期", "", "", "", "", ""},
  };
  EXPECT_EQ(BillHeadText(head),
            "1\t1\t供应商\t组合框\t70\t3\t不允许为空\t\t;"
            "0\t2\t\t\t\t\t\t\t;"
            "1\t3\t备注\t编辑框\t\t\t允许为空\t\t;"
            "0\t4\t\t日期\t\t\t\t\t;");
}

// Of the 18 cells 14 are sent: the marker, the row number and the two lookup names in 6 and 7 are
// left out.
TEST(FieldDefTexts, BillDetailRowsSendFlagsAsNumbersAndLeaveOutTheLookupNames) {
  const GridRow row = {" ", "1", "产品", "整数型",  "20", "居左", "产品资料明细", "品名",   "√",
                       "",  "9", "20",   "[2]*[3]", "主", "√",    "不允许为空",   "不改变", "是"};
  GridRow plain = {" ", "2", "数量", "浮点型", "12", "居右", "",         "",           "",
                   "√", "",  "",     "",       "√",  "",     "允许为空", "跟着源改变", "否"};
  EXPECT_EQ(BillDetailText({row, plain}),
            "产品\t整数型\t20\t居左\t1\t0\t9\t20\t[2]*[3]\t2\t1\t不允许为空\t不改变\t是\t\t;"
            "数量\t浮点型\t12\t居右\t0\t1\t\t\t\t1\t0\t允许为空\t跟着源改变\t否\t\t;");
}

// A cell that already holds the digit 1 is no tick: both functions turn it into 0.
TEST(FieldDefTexts, FlagsAreSentAsTheirNumbers) {
  struct Case {
    std::string cell, tick, derive;
  } cases[] = {{"√", "1", "1"}, {"主", "0", "2"}, {"", "0", "0"}, {"1", "0", "0"}};
  for (const Case& c : cases) {
    EXPECT_EQ(TickFlag(c.cell), c.tick) << c.cell;
    EXPECT_EQ(DeriveFlag(c.cell), c.derive) << c.cell;
  }
}

TEST(FieldDefTexts, TheFormulaFieldListCarriesNumberNameAndType) {
  EXPECT_EQ(FormulaFieldListText({Field("数量", "浮点型", "12", "居右", "1"),
                                  Field("名称", "字符型", "20", "居左", "2")}),
            "1\t数量\t浮点型\t\t;2\t名称\t字符型\t\t;");
}

// What the designers write is what the creators read.
TEST(FieldDefTexts, TheCreatorsReadBackWhatTheDesignersWrite) {
  // The semicolon inside the first name survives because a row ends only at a tab with a
  // semicolon. A width that is no number reads as 0.
  const std::vector<BasicFieldRow> basic = ReadBasicFieldRows(BasicFieldText(
      {Field("名;称", "日期型", "abc", "居中"), Field("数量", "其它", "20", "居右", "2")}));
  ASSERT_EQ(basic.size(), 2u);
  EXPECT_EQ(basic[0].name, "名;称");
  EXPECT_EQ(basic[0].dataType, "datetime");
  EXPECT_EQ(basic[0].width, 0);
  EXPECT_EQ(basic[0].align, 4);
  EXPECT_EQ(basic[1].dataType, "varchar");
  EXPECT_EQ(basic[1].width, 20);
  EXPECT_EQ(basic[1].align, 7);

  // The tree text has no cell for thousands, so it reads as 0, and so do the empty ids of the
  // second row.
  const std::vector<TreeFieldRow> tree = ReadTreeFieldRows(
      TreeFieldText({{" ", "1", "单位", "整数型", "10", "居左", "表", "列", "5", "7", "√"},
                     {" ", "2", "备注", "字符型", "30", "居左", "", "", "", "", ""}}));
  ASSERT_EQ(tree.size(), 2u);
  EXPECT_EQ(tree[0].sourceTable, 5);
  EXPECT_EQ(tree[0].sourceField, 7);
  EXPECT_EQ(tree[0].treeShow, 1);
  EXPECT_EQ(tree[0].thousands, 0);
  EXPECT_EQ(tree[1].sourceTable, 0);
  EXPECT_EQ(tree[1].treeShow, 0);

  const std::vector<BillHeadRow> head = ReadBillHeadRows(
      BillHeadText({{" ", "√", "上左", "仓库", "组合框", "仓库", "名称", "72", "3", "不允许为空"},
                    {" ", "", "上右", "", "", "", "", "", "", ""}}));
  ASSERT_EQ(head.size(), 2u);
  EXPECT_EQ(head[0].state, 1);
  EXPECT_EQ(head[0].station, 1);
  EXPECT_EQ(head[0].sourceTable, 72);
  EXPECT_EQ(head[0].sourceField, 3);
  EXPECT_EQ(head[0].notNull, 1);
  EXPECT_EQ(head[1].station, 2);
  EXPECT_EQ(head[1].sourceTable, 0);

  // The written text has no cells for alter and doubleHeadName: the first reads as 0, the second
  // takes the field's name.
  const std::vector<BillDetailRow> body = ReadBillDetailRows(
      BillDetailText({{" ", "1", "金额", "浮点型", "12", "居右", "", "", "√", "√", "", "",
                       "[1]*[2]", "主", "√", "不允许为空", "不改变", "是"}}));
  ASSERT_EQ(body.size(), 1u);
  EXPECT_EQ(body[0].total, 1);
  EXPECT_EQ(body[0].thousands, 1);
  EXPECT_EQ(body[0].formula, "[1]*[2]");
  EXPECT_EQ(body[0].derive, 2);
  EXPECT_EQ(body[0].tree, 1);
  EXPECT_EQ(body[0].notNull, 1);
  EXPECT_EQ(body[0].unchanged, 1);
  EXPECT_EQ(body[0].discount, 1);
  EXPECT_EQ(body[0].alter, 0);
  EXPECT_EQ(body[0].doubleHeadName, "金额");
}

}  // namespace
}  // namespace koval::designer
