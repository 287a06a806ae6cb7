// The small headless helpers of the bill window: the lookup-id cache, typed-value checks, the
// column-width file, the layout and the definitions read from the server's answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "client/bill/BillColumn.h"
#include "client/bill/BillHeadField.h"
#include "client/bill/BillLayout.h"
#include "client/bill/CellInput.h"
#include "client/bill/ColumnWidthFile.h"
#include "client/bill/LookupIdCache.h"
#include "tests/support/TempFolder.h"

namespace koval::client {
namespace {

// Slots are numbered from 1 in the order the columns are added, so column 2 gets slot 1 and column
// 32 slot 31. Slot 0 means the column was never added.
TEST(LookupIdCacheTest, IdsFollowTheirRowsAndSlots) {
  LookupIdCache ids;
  for (int col = 2; col < 2 + 31; ++col) ids.AddColumn(col);
  EXPECT_EQ(ids.SlotOf(2), 1);
  EXPECT_EQ(ids.SlotOf(32), 31);
  EXPECT_EQ(ids.SlotOf(40), 0);
  ids.SetLookupId(3, 2, 12, 1, 9);   // by column
  // With mode 0 the second argument 3 means slot 2, which is column 3. Row 0 resolves to the row
  // in the last argument, so the id lands in row 4.
  ids.SetLookupId(0, 3, 21, 0, 4);   // by slot number + 1, into the last row
  ids.SetLookupId(1, 32, 99, 1, 9);  // the 31st lookup column keeps its ids too
  EXPECT_EQ(ids.IdAt(2, 3), 12);
  EXPECT_EQ(ids.IdAt(3, 4), 21);
  EXPECT_EQ(ids.IdAt(32, 1), 99);
  // Each slot's ids end in a comma and its list in a semicolon; the leading semicolon here closes
  // slot 30.
  EXPECT_TRUE(ids.TemplateIdText().ends_with(";99,;")) << ids.TemplateIdText();
  EXPECT_EQ(ids.IdAt(2, 7), 0);  // beyond what was kept
  // Depends on the line before: the last id was written at row 3, and reading row 7 stretches the
  // list with zeros to seven entries.
  EXPECT_EQ(ids.List(1), (std::vector<int32_t>{0, 0, 12, 0, 0, 0, 0}));

  // Ids below the insertion move down one row (3 to 4, 4 to 5), while row 1 keeps its own.
  ids.InsertRow(2);
  EXPECT_EQ(ids.IdAt(2, 4), 12);
  EXPECT_EQ(ids.IdAt(3, 5), 21);
  EXPECT_EQ(ids.IdAt(32, 1), 99);
  EXPECT_TRUE(ids.RemoveRow(2, 2));
  EXPECT_EQ(ids.IdAt(2, 3), 12);
  // Row 0 is no data row: the call reports false and must leave the ids where they were.
  EXPECT_FALSE(ids.RemoveRow(0, 0));
  EXPECT_EQ(ids.IdAt(2, 3), 12);
  ids.Clear();
  EXPECT_EQ(ids.IdAt(2, 3), 0);
}

TEST(LookupIdCacheTest, TemplateIdsRoundTripAndShortTextsLeaveListsEmpty) {
  LookupIdCache ids;
  ids.AddColumn(2);
  ids.AddColumn(4);
  ids.AddColumn(5);
  ids.SetLookupId(1, 2, 7, 1, 9);
  ids.SetLookupId(2, 2, 8, 1, 9);
  ids.SetLookupId(2, 4, 3, 1, 9);
  const std::string text = ids.TemplateIdText();
  // Column 4 has an id only in row 2, so a 0 holds the place of row 1 and keeps later ids on their
  // rows. Column 5 has none and leaves just its semicolon.
  EXPECT_EQ(text, "7,8,;0,3,;;");
  LookupIdCache back;
  back.AddColumn(2);
  back.AddColumn(4);
  back.AddColumn(5);
  // The text covers one list for three columns; the slots it doesn't reach stay empty.
  back.ReadTemplateIdText("7,8,;");
  EXPECT_EQ(back.List(1), (std::vector<int32_t>{7, 8}));
  EXPECT_TRUE(back.List(2).empty());
}

// Type 2 is an integer, 3 a decimal, 4 a date and 1 free text. Blank passes for both number types
// but not for a date. Signs and leading zeros don't count towards the 12 digits, so
// -000999999999999 passes.
TEST(CellInputTest, TypedValuesByColumnType) {
  struct Case {
    int type;
    std::string text;
    std::string refusal;  // empty: accepted
  } cases[] = {
      {2, "12", ""},
      {2, "-5", ""},
      {2, "", ""},
      {2, "12.5", "请输入整数!"},
      {2, "1,234", "请输入整数!"},
      {2, "abc", "数据格式错误!"},
      // An integer column holds 32 bits.
      {2, "2147483647", ""},
      {2, "-2147483648", ""},
      {2, "2147483648", "数值超出范围,整数最大为2147483647!"},
      {2, "-99999999999", "数值超出范围,整数最大为2147483647!"},
      {3, "", ""},
      {3, "1,234.50", ""},
      {3, "-.5", ""},
      {3, "abc", "数据格式错误!"},
      {3, "1,23", "数据格式错误!"},
      {3, "1.5e3", "数据格式错误!"},
      {3, "12箱", "数据格式错误!"},
      // At most 12 digits before the point: a period's figures must add up.
      {3, "999,999,999,999.99", ""},
      {3, "-000999999999999", ""},
      {3, "1000000000000", "数值超出范围,整数部分最多12位!"},
      {3, "9" + std::string(307, '0'), "数值超出范围,整数部分最多12位!"},
      {4, "2001-01-01", ""},
      {4, "2001/2/3", ""},
      {4, "2001-02-30", "您录入的日期格式错误，请参照下列格式录入'2001-01-01'"},
      {4, "", "您录入的日期格式错误，请参照下列格式录入'2001-01-01'"},
      {1, "anything", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CellInputRefusal(c.type, c.text).value_or(""), c.refusal) << c.type << " " << c.text;
}

TEST(ColumnWidthFileTest, WidthsAreReadAsTheyWereWritten) {
  EXPECT_EQ(ColumnWidthFile::Text({300, 600, 1500}), "300;600;1500;");
  // A negative width is kept as read, and the text after the last semicolon yields no width.
  EXPECT_EQ(ColumnWidthFile::Parse("300;-1;1500;tail"), (std::vector<int>{300, -1, 1500}));
  std::string many;
  for (int i = 0; i < 400; ++i) many += "1;";
  // 400 entries take only 800 bytes, so it is the limit of 300 widths that cuts here.
  EXPECT_EQ(ColumnWidthFile::Parse(many).size(), 300u);
  std::string wide;
  for (int i = 0; i < 300; ++i) wide += "12345;";  // 1800 bytes: only the first 1200 are read
  // 1200 bytes at 6 bytes an entry give 200 widths, fewer than the count limit allows.
  EXPECT_EQ(ColumnWidthFile::Parse(wide).size(), 200u);

  test::TempFolder folder;
  EXPECT_EQ(ColumnWidthFile::Path(folder.path().string(), 2, 14),
            folder.path().string() + "/Pelmarix/SysParameter/2/2_14.z");
  const std::string path = (folder.path() / "w.z").string();
  // A missing file gives no value at all, which a caller can tell from an empty list of widths.
  EXPECT_FALSE(ColumnWidthFile::Read(path));
  ASSERT_TRUE(ColumnWidthFile::Write(path, {300, 600, 1500, 1500, 1500}));
  std::ifstream in(path);
  std::string content((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(content, "300;600;1500;1500;1500;");
  EXPECT_EQ(ColumnWidthFile::Read(path), (std::vector<int>{300, 600, 1500, 1500, 1500}));
  // Writing doesn't create missing folders; it reports failure.
  EXPECT_FALSE(ColumnWidthFile::Write((folder.path() / "no/such/dir/w.z").string(), {1}));
}

TEST(BillLayoutTest, TheSecondHeadRowMovesTheGridDown) {
  const BillLayout one = BillLayout::Compute(985, 600, false);
  const BillLayout two = BillLayout::Compute(985, 600, true);
  EXPECT_EQ(one.grid, Ltrb(20, 125, 965, 550));
  // The top drops by 25 while the bottom stays at 550, so the second head row is paid for with
  // grid height.
  EXPECT_EQ(two.grid, Ltrb(20, 150, 965, 550));
  EXPECT_EQ(one.gridFrame, Ltrb(10, 110, 975, 560));
  // q = 200, u = 40: slot 0 in the third quarter of the first head row.
  EXPECT_EQ(one.slotLabel[0], Ltrb(415, 79, 490, 95));
  // Slot 1 sits in the fourth quarter: 3 × 200 + 2 × 40 + 15 = 695.
  EXPECT_EQ(one.slotControl[1], Ltrb(695, 75, 795, 95));
  // Slot 4 is the first quarter of the second head row: 2 × 40 + 15 = 95.
  EXPECT_EQ(two.slotControl[4], Ltrb(95, 106, 210, 126));
  // p = 246, v = 49: the bottom row.
  EXPECT_EQ(one.slotControl[2], Ltrb(113, 571, 256, 591));
  // Same row as slot 2, last quarter: 3 × 246 + 2 × 49 + 15 = 851.
  EXPECT_EQ(one.recorderEdit, Ltrb(851, 571, 974, 591));
  EXPECT_EQ(one.searchEdit, Ltrb(864, 60, 905, 80));
  EXPECT_EQ(two.searchEdit, Ltrb(864, 75, 905, 95));
}

TEST(BillDefinitionsTest, ColumnsAndHeadFieldsFromTheServersAnswers) {
  // Cells are told apart by position alone, 30 to a column, so one left out would shift all that
  // follow.
  PackedGridWriter columns(30);
  const char* row[30] = {"88",         "",  "",   "",  "",     "产品",    "int", "",  "80", "7",
                         "采购入库单", "9", "20", "1", "0",    "[3]=[1]", "2",   "1", "",   "",
                         "0",          "1", "0",  "1", "货品", "1",       "3",   "2", "0",  "0"};
  for (const char* cell : row) columns.AddCell(cell);
  auto grid = PackedGrid::FromVariant(columns.Finish());
  ASSERT_TRUE(grid);
  const BillColumns read = ReadBillColumns(*grid);
  ASSERT_EQ(read.columns.size(), 1u);
  const BillColumn& c = read.columns[0];
  // The bill's name travels inside the column's row, as cell 10 counting from 0, and is lifted out
  // to the whole result.
  EXPECT_EQ(read.billName, "采购入库单");
  EXPECT_EQ(c.fieldId, 88);
  EXPECT_EQ(c.typeCode, 2);
  EXPECT_EQ(c.align, 7);
  EXPECT_EQ(c.sourceTable, 9);
  EXPECT_EQ(c.formula, "[3]=[1]");
  EXPECT_EQ(c.derive, 2);
  EXPECT_EQ(c.required, 1);
  EXPECT_EQ(c.discount, 1);
  EXPECT_EQ(c.groupCaption, "货品");
  EXPECT_EQ(c.decimals, 3);
  EXPECT_EQ(c.property, 2);
  EXPECT_EQ(FieldTypeCode("datetime"), 4);
  EXPECT_EQ(FieldTypeCode("money"), 1);

  // A head field takes 13 cells; the last is its database type, from which the type code is
  // derived.
  PackedGridWriter heads(13);
  for (const char* cell :
       {"1", "1", "供应商", "组合框", "70", "3011", "", "ll_1", "", "", "", "1", "int"})
    heads.AddCell(cell);
  for (const char* cell : {"2", "0", "a", "编辑框", "0", "0", "", "", "", "", "", "0", "varchar"})
    heads.AddCell(cell);
  for (const char* cell : {"3", "1", "b", "编辑框", "0", "0", "", "", "", "", "", "0", "varchar"})
    heads.AddCell(cell);
  for (const char* cell : {"4", "0", "c", "编辑框", "0", "0", "", "", "", "", "", "0", "varchar"})
    heads.AddCell(cell);
  for (const char* cell : {"5", "1", "d", "编辑框", "0", "0", "", "", "", "", "", "0", "varchar"})
    heads.AddCell(cell);
  auto headGrid = PackedGrid::FromVariant(heads.Finish());
  ASSERT_TRUE(headGrid);
  const std::vector<BillHeadField> fields = ReadBillHeadFields(*headGrid);
  // Must stop the test on failure, since the lines below index the fields and step four past the
  // beginning.
  ASSERT_EQ(fields.size(), 5u);
  EXPECT_TRUE(fields[0].IsCombo());
  EXPECT_EQ(fields[0].sourceTable, 70);
  EXPECT_EQ(fields[0].required, 1);
  EXPECT_EQ(fields[0].typeCode, 2);
  // Only the fifth field counts: the first four give 0 although two of them also carry a 1 in
  // their second cell.
  EXPECT_EQ(SecondRowFields(fields), 1);
  EXPECT_EQ(SecondRowFields({fields.begin(), fields.begin() + 4}), 0);
}

}  // namespace
}  // namespace koval::client
