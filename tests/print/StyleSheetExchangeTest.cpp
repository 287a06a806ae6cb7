/*
 * Checks the two-way exchange between a drawer's setup and the values shown on the style, font and
 * note-position pages. ToPages copies the drawer into the page values, a test edits them as the
 * operator would, and Apply writes them back, limits what was typed and repaginates where needed.
 * The widths taken by ToPages are kept next to the page values, so Apply can give a column its old
 * width back. ToPages has to come first.
 */
#include "print/StyleSheetExchange.h"

#include <gtest/gtest.h>

#include "print/CDrawAccountBook1.h"

namespace koval::pressroom {
namespace {

class StyleSheetExchangeTest : public ::testing::Test {
 protected:
  // Thirty rows at twelve per form make three pages. A width of 0 means that the column is
  // switched off, so 数量 starts as off, and capitalsColumn 3 is 金额, counted from 0.
  StyleSheetExchangeTest() {
    job.Mode = 1;
    job.Title = "销售单";
    job.Heads = "品名\t数量\t单价\t金额\t备注\t";
    job.Rows = Rows(30);
    job.SetHeaderItems("单号:\t;日期:\t;", "0001\t;2005-09-20\t;");
    drawer.m_rcPage = {0, 0, 800, 1100};
    drawer.LoadSettings(0, "");
    drawer.PrepareJob();
    drawer.m_page.columnWidths[1] = 0;
    drawer.m_page.capitalsColumn = 3;
    drawer.m_strTitle = "销售单";
  }
  static std::string Rows(int count) {
    std::string rows;
    for (int i = 0; i < count; ++i) rows += "a\t1\t2\t3\t\t\t;";
    return rows;
  }
  void ToPages() { StyleSheetExchange::ToPages(drawer, job, style, fonts, positions, widths); }
  void Apply() { StyleSheetExchange::Apply(drawer, job, style, fonts, positions, widths); }

  // Declared before the drawer, which takes it in its initializer: members are built in the order
  // of declaration.
  PrintJob job;
  CDrawAccountBook1 drawer{job};
  PageStyleValues style;
  FontPageValues fonts;
  NotePositionValues positions;
  StyleSheetExchange::Widths widths{};
};

TEST_F(StyleSheetExchangeTest, ThePagesShowTheDrawersSetup) {
  drawer.m_nStartPage = 4;
  drawer.m_fontHead.font.weight = 700;
  drawer.m_fontHead.textColour = 0x0000FF;
  drawer.m_page.gridColour = 0x808080;
  ToPages();
  // Each entry is a two-character mark and the column's name. In this list an X means that the
  // column is not printed; in the capitals list below it marks the one column chosen.
  EXPECT_EQ(style.printList,
            (std::vector<std::string>{"  品名", "X 数量", "  单价", "  金额", "  备注"}));
  EXPECT_EQ(style.capitalsList,
            (std::vector<std::string>{"  品名", "  数量", "  单价", "X 金额", "  备注"}));
  EXPECT_EQ(style.capitalsColumn, 3);
  EXPECT_EQ(style.columnCount, 5);
  EXPECT_EQ(style.rowsPerForm, 12);
  EXPECT_EQ(style.startPage, 4);
  EXPECT_EQ(widths, drawer.m_page.columnWidths);
  EXPECT_EQ(fonts.fonts[2].weight, 700);  // entry 2: the column heads
  EXPECT_EQ(fonts.colours[2], 0x0000FFu);
  EXPECT_EQ(fonts.gridColour, 0x808080u);
  EXPECT_EQ(positions.labels, job.HeadLabels);
  EXPECT_EQ(positions.title, "销售单");
  EXPECT_EQ(positions.inUse, 0);
  EXPECT_EQ(positions.firstRow, (NotePositionValues::Row{}));
}

TEST_F(StyleSheetExchangeTest, ColumnsSwitchedBackOnKeepTheirWidthOrGetEighty) {
  // The width before anything is switched off, compared again at the end.
  const int32_t first = drawer.m_page.columnWidths[0];
  ToPages();
  style.printList[0] = "X 品名";
  style.printList[1] = "  数量";
  Apply();
  EXPECT_EQ(drawer.m_page.columnWidths[0], 0);
  // This column was already off when ToPages ran, so there is no earlier width to return to and it
  // gets the fixed one.
  EXPECT_EQ(drawer.m_page.columnWidths[1], StyleSheetExchange::kRestoredWidth);
  // Within one opening a column switched off and on again keeps its width.
  style.printList[0] = "  品名";
  Apply();
  EXPECT_EQ(drawer.m_page.columnWidths[0], first);
}

TEST_F(StyleSheetExchangeTest, ModeSevenLeavesTheLastColumnAlone) {
  job.Mode = 7;
  drawer.m_page.columnWidths[4] = 55;
  ToPages();
  // Five columns but only four entries: in this mode the last column is not offered, so Apply must
  // not touch its width of 55.
  EXPECT_EQ(style.printList.size(), 4u);
  for (std::string& entry : style.printList) entry[0] = 'X';
  Apply();
  EXPECT_EQ(drawer.m_page.columnWidths[3], 0);
  EXPECT_EQ(drawer.m_page.columnWidths[4], 55);
}

TEST_F(StyleSheetExchangeTest, OnlyChangedRowsRepaginate) {
  ToPages();
  ASSERT_EQ(drawer.m_nPages, 3);
  style.formsPerPage = 3;
  Apply();
  EXPECT_EQ(drawer.m_page.formsPerPage, 3);
  // Three forms of twelve rows would hold all thirty rows on one page, but the count stays at 3
  // until the rows per form change.
  EXPECT_EQ(drawer.m_nPages, 3);  // forms per page alone does not repaginate
  style.rowsPerForm = 5;
  Apply();
  EXPECT_EQ(drawer.m_nRowsPerForm, 5);
  EXPECT_EQ(drawer.m_page.rowsPerForm, 5);
  EXPECT_EQ(drawer.m_nPages, 2);  // 30 rows, 6 forms of 5, 3 forms a page
}

// Numbers typed into the page style page come back within the ranges its buttons offer, so no
// typed value can stall or break the layout.
TEST_F(StyleSheetExchangeTest, TypedNumbersAreBroughtIntoRange) {
  ToPages();
  // The same number goes into each field, so a line shows the limits side by side: forms 1 to 5,
  // rows 1 to 50, height 10 to 50, digits 3 to 18. The left shift is capped at 10000 but may be
  // negative, so -7 stays.
  const struct {
    int typed;
    int forms, rows, height, digits, shift;
  } cases[] = {
      {0x7FFFFFFF, 5, 50, 50, 18, 10000},
      {2000000000, 5, 50, 50, 18, 10000},
      {0, 1, 1, 10, 3, 0},
      {-7, 1, 1, 10, 3, -7},
      {3, 3, 3, 10, 3, 3},
  };
  for (const auto& c : cases) {
    style.formsPerPage = style.rowsPerForm = style.rowHeight = style.moneyDigits = c.typed;
    style.leftShift = c.typed;
    Apply();
    EXPECT_EQ(drawer.m_page.formsPerPage, c.forms) << c.typed;
    EXPECT_EQ(drawer.m_nRowsPerForm, c.rows) << c.typed;
    EXPECT_EQ(drawer.m_page.rowHeight, c.height) << c.typed;
    EXPECT_EQ(drawer.m_page.moneyDigits, c.digits) << c.typed;
    EXPECT_EQ(drawer.m_noteOffsets.leftShift, c.shift) << c.typed;
    // Rounds up to whole pages. With 3 rows and 3 forms a page holds 9 rows, and (30 + 8) / 9
    // gives 4; with 50 and 5 it holds 250, which gives 1.
    EXPECT_EQ(drawer.m_nPages, (30 + c.rows * c.forms - 1) / (c.rows * c.forms)) << c.typed;
  }
}

TEST_F(StyleSheetExchangeTest, TheCapitalsColumnAndTheCustomTitleNeedTheirBoxes) {
  ToPages();
  style.capitalsColumn = 1;
  Apply();
  // The column chosen on the page is ignored while the capitals row is off, so the drawer keeps 3.
  EXPECT_EQ(drawer.m_page.capitalsColumn, 3);
  style.capitalsRow = 1;
  Apply();
  EXPECT_EQ(drawer.m_page.capitalsColumn, 1);

  style.customTitle = "出库单";
  Apply();
  // The text is stored in the record at once, but the printed title only follows when its box is
  // on.
  EXPECT_EQ(drawer.m_strTitle, "销售单");
  EXPECT_EQ(drawer.m_page.CustomTitle(), "出库单");
  style.customTitleOn = 1;
  // Sixty single bytes and 21 characters of two bytes make 102. With one byte kept for the
  // terminator, 19 characters fit (60 + 38 = 98), and a twentieth would take that last byte.
  style.customTitle = std::string(60, 'x') + "很长的标题文字很长的标题文字很长的标题文字";
  Apply();
  // Cut to the record's hundred bytes (GBK), whole characters only.
  EXPECT_EQ(drawer.m_strTitle, std::string(60, 'x') + "很长的标题文字很长的标题文字很长的标题");
}

TEST_F(StyleSheetExchangeTest, PositionsReachTheDrawerOnlyWhenInUse) {
  drawer.m_noteOffsets.first = {1, 2, 3, 0, 0};
  ToPages();
  positions.firstRow = {2, 2, 2, 2, 2};
  positions.secondRow = {3, 3, 3, 3, 3};
  positions.bottomRow = {1, 0, 0, 0, -1};
  Apply();
  EXPECT_EQ(drawer.m_noteOffsets.first, (NoteOffsetRecord::Places{1, 2, 3, 0, 0}));
  // Apply also clears the rows on the page while the positions are not in use, so they have to be
  // entered again below.
  EXPECT_EQ(positions.firstRow, (NotePositionValues::Row{}));

  positions.inUse = 1;
  positions.firstRow = {2, 2, 2, 2, 2};
  positions.secondRow = {3, 3, 3, 3, 3};
  // An entry of -1 must pass through unchanged in both directions, unlike the numbers on the style
  // page that are limited.
  positions.bottomRow = {1, 0, 0, 0, -1};
  Apply();
  EXPECT_EQ(drawer.m_noteOffsets.headerPositionsOn, 1);
  EXPECT_EQ(drawer.m_noteOffsets.first, (NoteOffsetRecord::Places{2, 2, 2, 2, 2}));
  EXPECT_EQ(drawer.m_noteOffsets.second, (NoteOffsetRecord::Places{3, 3, 3, 3, 3}));
  EXPECT_EQ(drawer.m_noteOffsets.third, (NoteOffsetRecord::Places{1, 0, 0, 0, -1}));
  // Back to the pages: the record's second array is the second row above the table.
  ToPages();
  EXPECT_EQ(positions.secondRow, (NotePositionValues::Row{3, 3, 3, 3, 3}));
  EXPECT_EQ(positions.bottomRow, (NotePositionValues::Row{1, 0, 0, 0, -1}));
}

}  // namespace
}  // namespace koval::pressroom
