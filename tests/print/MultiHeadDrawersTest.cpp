// The multi-head drawer's two header rows and the overlay drawer's lines.
#include <gtest/gtest.h>

#include "print/CDrawAccountBook31.h"
#include "print/CDrawAccountBook4.h"
#include "tests/print/DrawerFixture.h"

namespace koval::pressroom {
namespace {

using test::DrawerTest;
using test::RenderedPage;
using test::TextBox;

// Scaled widths on an 800-wide page: (800 - 60) / 733 x 50 = 50 units a column, so two columns
// make a table from 60 to 160; the table top (line 1) is at 170 and the rows end at 440.
class MultiHeadDrawer : public DrawerTest {
 protected:
  MultiHeadDrawer() : drawer(job) {
    job.TopNote = "客户: 东方";
    job.MulHeadText = " 地址: 北京 电话: 1234";
    job.SetHeaderItems("单号:\t;录入人:\t;", "0012\t;张三\t;");
    job.Rows = Rows(3);
  }
  CDrawAccountBook4 drawer;
};

TEST_F(MultiHeadDrawer, TopNoteAboveTheMultiHeadText) {
  Prepare(drawer);
  ASSERT_EQ(drawer.m_page.columnWidths[0], 50);
  const RenderedPage page = Render(drawer, 0);
  // The notes above the table take the paper's width, to its right margin (800 - 20), each line
  // as high as its text with the cell's margins (22 units at 12).
  const DrawnText upper = page.Text("客户: 东方");
  EXPECT_EQ(upper.box, TextBox({60, 126, 780, 148}, 12));
  EXPECT_EQ(upper.format, TextFormat::kLeft);
  const DrawnText lower = page.Text("地址: 北京 电话: 1234");
  EXPECT_EQ(lower.box, TextBox({60, 148, 780, 170}, 12));
  EXPECT_EQ(lower.format, TextFormat::kLeft);
}

TEST_F(MultiHeadDrawer, HeaderPositionsPlaceTheFirstAndSecondArrays) {
  Prepare(drawer);
  drawer.m_noteOffsets.headerPositionsOn = 1;
  drawer.m_noteOffsets.first = {0, 0, 2, 0, 0};
  drawer.m_noteOffsets.second = {0, 0, 0, 0, 3};
  const RenderedPage page = Render(drawer, 0);
  EXPECT_FALSE(page.Has("客户: 东方"));
  EXPECT_FALSE(page.Has("地址: 北京 电话: 1234"));
  // Item 2 two fifths into the table, left-aligned; item 3 ending at the right edge.
  const DrawnText number = page.Text("单号:0012");
  EXPECT_EQ(number.box, TextBox({60 + 2 * 20, 126, 160, 148}, 12));
  EXPECT_EQ(number.format, TextFormat::kLeft);
  const DrawnText clerk = page.Text("录入人:张三");
  EXPECT_EQ(clerk.box, TextBox({60 + 4 * 20, 148, 780, 170}, 12));
  EXPECT_EQ(clerk.format, TextFormat::kRight);
}

TEST_F(MultiHeadDrawer, NothingAboveTheTableWithoutTopNotes) {
  job.BottomNote = "底注";
  Prepare(drawer);
  drawer.m_page.topNotes = 0;
  for (int positions : {0, 1}) {
    drawer.m_noteOffsets.headerPositionsOn = positions;
    drawer.m_noteOffsets.first = {2, 0, 0, 0, 0};
    drawer.m_noteOffsets.second = {3, 0, 0, 0, 0};
    drawer.m_noteOffsets.third = {3, 0, 0, 0, 0};
    const RenderedPage page = Render(drawer, 0);
    for (const DrawnText& text : page.log.texts)
      EXPECT_FALSE(text.box.top >= 128 && text.box.bottom <= 170) << text.text;
    // The bottom row still follows its own switch.
    EXPECT_TRUE(page.Has(positions ? "录入人:张三" : "底注"));
  }
}

TEST_F(MultiHeadDrawer, TheTimeGoesWithEveryPrintTimeLabel) {
  job.SetHeaderItems("打印时间:\t;", "自填\t;");
  Prepare(drawer);
  drawer.m_page.timeWithMinutes = 1;
  drawer.m_noteOffsets.headerPositionsOn = 1;
  drawer.m_noteOffsets.first = {1, 0, 0, 0, 0};
  drawer.m_noteOffsets.second = {2, 0, 0, 0, 0};
  const RenderedPage page = Render(drawer, 0);
  EXPECT_TRUE(page.Has("打印时间:2024-05-06  9:05"));
  EXPECT_TRUE(page.Has("打印时间:自填  9:05"));
}

class OverlayDrawer : public DrawerTest {
 protected:
  OverlayDrawer() : drawer(job) {
    job.TaoDa = 1;
    job.Rows = Rows(30);
    job.TopNote = "顶注";
    job.BottomNote = "底注";
  }
  CDrawAccountBook31 drawer;
};

TEST_F(OverlayDrawer, OnlyTheOverlayLinesUnderEveryForm) {
  job.ShowText = "第一行;第二行;;第四行";
  Prepare(drawer);
  drawer.m_page.formsPerPage = 3;
  drawer.m_page.pageNumber = 1;
  drawer.Paginate();
  ASSERT_EQ(drawer.m_nPages, 1);
  const RenderedPage page = Render(drawer, 0);
  for (const char* absent : {"销售单", "r0 ", "顶注", "底注", "品名", "第 1 页"})
    EXPECT_FALSE(page.Has(absent)) << absent;
  EXPECT_TRUE(page.log.lines.empty());
  ASSERT_EQ(page.TextsEqual("第一行").size(), 3u);
  for (int form = 0; form < 3; ++form) {
    const int rowsEnd = drawer.m_forms[form][3];
    EXPECT_EQ(page.TextsEqual("第一行")[form].box,
              TextBox({60, rowsEnd + 21, 160 + 300, rowsEnd + 50}, 12));
    EXPECT_EQ(page.TextsEqual("第二行")[form].box.top, rowsEnd + 21 + 30 + 2);
    EXPECT_EQ(page.TextsEqual("第四行")[form].box.top, rowsEnd + 21 + 90 + 2);
  }
}

TEST_F(OverlayDrawer, AnEmptyTextGivesBlankPagesAsManyAsANormalPrint) {
  Prepare(drawer);
  EXPECT_EQ(drawer.m_nPages, 3);
  for (int p = 0; p < 3; ++p) {
    const RenderedPage page = Render(drawer, p);
    EXPECT_TRUE(page.known);
    EXPECT_TRUE(page.log.texts.empty());
  }
  job.ShowText = "仅一行;";
  EXPECT_EQ(Render(drawer, 0).log.texts.size(), 1u);
}

}  // namespace
}  // namespace koval::pressroom
