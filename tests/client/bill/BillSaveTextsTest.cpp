// HeadData and GridData as the storage service reads them back.
#include <gtest/gtest.h>

#include "client/bill/BillSaveTexts.h"
#include "common/BillDataText.h"

namespace koval::client {
namespace {

BillHeadField Head(int enabled, const char* control, int32_t source = 0) {
  BillHeadField f;
  f.enabled = enabled;
  f.controlKind = control;
  f.sourceTable = source;
  return f;
}

TEST(BillSaveTextsTest, HeadDataHasOneValuePerDefinition) {
  const std::vector<BillHeadField> fields{
      Head(0, kEditControl),       // disabled
      Head(1, kEditControl),       // free text, untrimmed, quotes doubled
      Head(1, kEditControl, 70),   // lookup with a text: its chosen id
      Head(1, kEditControl, 70),   // lookup left empty: the empty text
      Head(1, kComboControl, 72),  // the selection's item data
      Head(1, kComboControl),      // a combo without a source
      Head(1, "日期"),             // no control of this kind
  };
  std::vector<HeadControlState> controls(fields.size());
  controls[0] = {.editExists = true, .editText = "ignored"};
  controls[1] = {.editExists = true, .editText = " O'Neil "};
  controls[2] = {.editExists = true, .editText = "张三"};
  controls[3] = {.editExists = true, .editText = ""};
  controls[4] = {.comboExists = true, .comboSelection = 9};
  controls[5] = {.comboExists = true, .comboSelection = 4};
  std::vector<int32_t> chosen{0, 0, 31, 5, 0, 0, 0};
  const std::string text = BuildHeadData(fields, controls, chosen);
  EXPECT_EQ(text, "0,' O''Neil ',31,'',9,0,0,");
  EXPECT_EQ(chosen[4], 9);
  // The storage service reads the same values back.
  auto values = ReadHeadData(text);
  ASSERT_TRUE(values);
  ASSERT_EQ(values->size(), 7u);
  EXPECT_EQ((*values)[1], (BillDataValue{" O'Neil ", true}));
  EXPECT_EQ((*values)[2], (BillDataValue{"31", false}));
}

TEST(BillSaveTextsTest, AComboWithoutASelectionKeepsTheChosenId) {
  const std::vector<BillHeadField> fields{Head(1, kComboControl, 72)};
  std::vector<HeadControlState> controls{{.comboExists = true}};
  std::vector<int32_t> chosen{12};
  EXPECT_EQ(BuildHeadData(fields, controls, chosen), "12,");
}

BillColumn Col(int type, int isBit = 0, int32_t source = 0, int isVar = 0) {
  BillColumn c;
  c.typeCode = type;
  c.isBit = isBit;
  c.sourceTable = source;
  c.isVar = isVar;
  return c;
}

TEST(BillSaveTextsTest, GridDataSendsTheDataRowsWithoutTheTotalRow) {
  // Columns: a lookup, a real amount, text, an integer amount, a lookup that keeps its text.
  const std::vector<BillColumn> columns{Col(2, 0, 9), Col(3, 1), Col(1), Col(2, 1),
                                        Col(3, 1, 5, 1)};
  GridTextTable grid(4, 7);
  grid.SetText(1, 2, "苹果");
  grid.SetText(1, 3, "1,250.50");
  grid.SetText(1, 4, " abc ");
  grid.SetText(1, 5, "1,234");
  grid.SetText(1, 6, " 1,000.5 ");
  grid.SetText(2, 3, "");
  grid.SetText(2, 4, "it's");
  grid.SetText(2, 5, "2.6");
  grid.SetText(3, 3, "9,999.00");  // the total row
  LookupIdCache ids;
  ids.AddColumn(2);
  ids.AddColumn(6);
  ids.SetLookupId(1, 2, 12, 1, 3);
  ids.SetLookupId(1, 6, 7, 1, 3);
  const std::string text = BuildGridData(grid, columns, ids, false);
  EXPECT_EQ(text,
            "12,'1250.50','abc','1234',7,'1000.5',\t;"
            "0,'0.00','it''s','3',0,'0.00',\t;");
  GridDataRows rows = ReadGridData(text);
  EXPECT_EQ(rows.malformedRow, 0);
  ASSERT_EQ(rows.rows.size(), 2u);
  EXPECT_EQ(rows.rows[1][2], (BillDataValue{"it's", true}));
}

TEST(BillSaveTextsTest, EmptyAndTwoHeaderGrids) {
  const std::vector<BillColumn> columns{Col(1)};
  LookupIdCache ids;
  // No data row: nothing at all.
  EXPECT_EQ(BuildGridData(GridTextTable(2, 3), columns, ids, false), "");
  // With two header rows the data begin at row 2.
  GridTextTable grid(4, 3);
  grid.SetText(1, 2, "caption");
  grid.SetText(2, 2, "x");
  EXPECT_EQ(BuildGridData(grid, columns, ids, true), "'x',\t;");
}

TEST(BillSaveTextsTest, PlainCellTexts) {
  struct Case {
    BillColumn column;
    std::string cell, plain;
  } cases[] = {{Col(3, 1), "", "0.00"},      {Col(2, 1), "", "0"},
               {Col(2, 1), "1,234", "1234"}, {Col(2, 1), "2.6", "3"},
               {Col(1), "  a b ", "a b"},    {Col(3, 1), "1,000,000.25", "1000000.25"}};
  for (const Case& c : cases) EXPECT_EQ(PlainCellText(&c.column, c.cell), c.plain) << c.cell;
}

TEST(BillSaveTextsTest, RowLinksFollowTheDataRows) {
  EXPECT_EQ(BuildRowLinks({"5", "0", "7"}, 2), "5,0,");
  EXPECT_EQ(BuildRowLinks({"5"}, 3), "5,");
  EXPECT_EQ(ReadRowLinks(BuildRowLinks({"5", "", "7"}, 3)), (std::vector<int32_t>{5, 0, 7}));
}

}  // namespace
}  // namespace koval::client
