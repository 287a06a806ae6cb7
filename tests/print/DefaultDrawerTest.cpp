// The default drawer's page: title area, table, rows, notes and header items, the note file, the
// footer and the capitals line.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ui/MessageHook.h"
#include "print/CDrawAccountBook1.h"
#include "print/NoteFile.h"
#include "tests/print/DrawerFixture.h"

namespace koval::pressroom {
namespace {

using test::DrawerTest;
using test::RenderedPage;
using test::TextBox;

// With the built-in setup on an 800 x 1100 page: the table's left edge at 60, two columns of
// 360, the title band from 60 to 170, the head to 200, twelve rows of 20 to 440.
class DefaultDrawer : public DrawerTest {
 protected:
  DefaultDrawer() : drawer(job) {}
  CDrawAccountBook1 drawer;
};

TEST_F(DefaultDrawer, TitleAreaAndTableFrame) {
  job.Rows = Rows(3);
  Prepare(drawer);
  const RenderedPage page = Render(drawer, 0);
  // Title 26 high, notes 12: the band of 110 gives the title 75 units and the header line 34.
  const DrawnText title = page.Text("销售单");
  EXPECT_EQ(title.box, TextBox({60, 55, 780, 135}, 26));
  EXPECT_EQ(title.format, 37);
  EXPECT_EQ(title.height, 26);
  // The table starts under the header line: 135 + 34, and is 30 + 12 x 20 high.
  EXPECT_TRUE(page.HasHorizontalLine(169, 60, 780));
  EXPECT_TRUE(page.HasHorizontalLine(439, 60, 780));
  EXPECT_EQ(page.VerticalLinesAt(420).size(), 1u);
  EXPECT_EQ(page.VerticalLinesAt(420)[0].from.y, 169);
  for (int r = 0; r < 12; ++r) EXPECT_TRUE(page.HasHorizontalLine(200 + 20 * r, 60, 780)) << r;
  const DrawnText head = page.Text("品名");
  EXPECT_EQ(head.box.left, 60 + 8);
  EXPECT_EQ(head.box.right, 420 - 1);
  EXPECT_GE(head.box.top, 169 + 2);
  EXPECT_LE(head.box.bottom, 199 - 2);
}

TEST_F(DefaultDrawer, CellsByColumnKind) {
  job.Heads = "品名\t数量\t金额\t";
  job.SetAlignments("1,4,2");
  job.Rows = "螺丝\t0.00\t12.5\t\t;";
  Prepare(drawer);
  const RenderedPage page = Render(drawer, 0);
  const DrawnText name = page.Text("螺丝 ");
  EXPECT_EQ(name.format, TextFormat::kLeft);
  EXPECT_EQ(name.box.left, 60 + 6);
  const DrawnText amount = page.Text("12.5 ");
  EXPECT_EQ(amount.format, TextFormat::kRight);
  EXPECT_EQ(amount.box.left, 60 + 480 + 6);
  EXPECT_EQ(amount.box.right, 780 - 1);
  EXPECT_EQ(amount.box.bottom, 220 - 2);
  EXPECT_FALSE(page.Has("0.00"));
  EXPECT_FALSE(page.Has("0.00 "));
  // The body font's format is put back after the rows.
  EXPECT_EQ(drawer.m_fontBody.format, 0);
}

TEST_F(DefaultDrawer, FootersCountFromTheStartPage) {
  job.Rows = Rows(30);
  Prepare(drawer);
  drawer.m_page.pageNumber = 1;
  drawer.m_page.pageCount = 1;
  drawer.m_nStartPage = 5;
  const char* footers[] = {"第 5 页，共 3 页", "第 6 页，共 3 页", "第 7 页，共 3 页"};
  for (int p = 0; p < 3; ++p) {
    const RenderedPage page = Render(drawer, p);
    const DrawnText footer = page.Text(footers[p]);
    EXPECT_EQ(footer.box, TextBox({0, 1075, 800, 1095}, 12));
    EXPECT_EQ(footer.format, TextFormat::kCenter);
    EXPECT_TRUE(page.Has("r" + std::to_string(12 * p) + " "));
  }
  drawer.m_noteOffsets.leftShiftOn = 1;
  drawer.m_noteOffsets.leftShift = 30;
  const RenderedPage shifted = Render(drawer, 0);
  EXPECT_EQ(shifted.Text(footers[0]).box, TextBox({-30, 1075, 770, 1095}, 12));
  EXPECT_EQ(shifted.Text("销售单").box.left, 30 + 13);
}

TEST_F(DefaultDrawer, TotalsRowAndCapitalsLineOnTheLastPage) {
  job.Mode = 2;
  job.Rows = "甲\t100\t\t;乙\t200\t\t;丙\t300\t\t;丁\t400\t\t;合计\t1234.5\t\t;";
  Prepare(drawer);
  drawer.m_page.capitalsRow = 1;
  drawer.m_page.capitalsColumn = 1;
  const RenderedPage page = Render(drawer, 0);
  // Thirteen slots: the totals row in slot 12, the capitals line in slot 13.
  EXPECT_EQ(page.Text("合计 ").box.bottom, 200 + 12 * 20 - 2);
  const DrawnText capitals = page.Text(drawer.CapitalsLineText());
  EXPECT_EQ(capitals.box, TextBox({60, 440, 780, 460}, 12));
  EXPECT_EQ(capitals.format, TextFormat::kLeft);
  // The column line stops above the capitals line; the border runs to the table's bottom.
  const auto columnLine = page.VerticalLinesAt(420);
  ASSERT_EQ(columnLine.size(), 1u);
  EXPECT_EQ(columnLine[0].to.y, 169 + 30 + 13 * 20 - 18);
  EXPECT_TRUE(page.HasHorizontalLine(169 + 30 + 13 * 20, 60, 780));

  drawer.m_page.capitalsRow = 0;
  const RenderedPage plain = Render(drawer, 0);
  EXPECT_FALSE(plain.Has(drawer.CapitalsLineText()));
  EXPECT_EQ(plain.Text("合计 ").box.bottom, 200 + 12 * 20 - 2);
}

TEST_F(DefaultDrawer, NotesAboveAndUnderTheTable) {
  job.TopNote = "客户: 东方公司";
  job.BottomNote = "谢谢惠顾";
  job.Rows = Rows(2);
  Prepare(drawer);
  const RenderedPage page = Render(drawer, 0);
  // A line of notes is as high as its text with the cell's margins: 22 units at 12.
  EXPECT_EQ(page.Text("客户: 东方公司").box, TextBox({60, 148, 780, 170}, 12));
  // The table, and all under it, stands 6 units lower than with nothing above it, clear of the
  // note's box.
  EXPECT_TRUE(page.HasHorizontalLine(169 + 6, 60, 780));
  EXPECT_FALSE(page.HasHorizontalLine(169, 60, 780));
  EXPECT_EQ(page.Text("谢谢惠顾").box, TextBox({60, 445 + 6, 780, 470 + 6}, 12));
  drawer.m_page.topNotes = 0;
  drawer.m_page.bottomNotes = 0;
  const RenderedPage off = Render(drawer, 0);
  EXPECT_FALSE(off.Has("客户: 东方公司"));
  EXPECT_FALSE(off.Has("谢谢惠顾"));
}

TEST_F(DefaultDrawer, HeaderItemsTakeTheNotesPlaces) {
  job.TopNote = "不再显示";
  job.SetHeaderItems("单号:\t;客户:\t;", "0012\t;东方\t;");
  job.Rows = Rows(2);
  Prepare(drawer);
  drawer.m_noteOffsets.headerPositionsOn = 1;
  drawer.m_noteOffsets.first = {1, 0, 3, 0, 2};
  drawer.m_noteOffsets.third = {0, 3, 0, 0, 0};
  const RenderedPage page = Render(drawer, 0);
  EXPECT_FALSE(page.Has("不再显示"));
  // The table is 720 wide: places start every 144 units and run to the table's right edge.
  const DrawnText date = page.Text("打印时间:2024-05-06");
  EXPECT_EQ(date.box, TextBox({60, 148, 780, 170}, 12));
  EXPECT_EQ(date.format, TextFormat::kLeft);
  const auto customer = page.TextsEqual("客户:东方");
  ASSERT_EQ(customer.size(), 2u);
  EXPECT_EQ(customer[0].box, TextBox({60 + 2 * 144, 148, 780, 170}, 12));
  // Under the rows of a table moved 6 units down by the items above it.
  EXPECT_EQ(customer[1].box, TextBox({60 + 144, 445 + 6, 780, 470 + 6}, 12));
  const DrawnText number = page.Text("单号:0012");
  EXPECT_EQ(number.box.left, TextBox({60 + 4 * 144, 0, 780, 0}, 12).left);
  EXPECT_EQ(number.format, TextFormat::kRight);

  drawer.m_page.timeWithMinutes = 1;
  EXPECT_TRUE(Render(drawer, 0).Has("打印时间:2024-05-06  9:05"));
  // An index that names no header item places nothing.
  drawer.m_noteOffsets.first = {9, 0, 0, 0, 0};
  EXPECT_EQ(Render(drawer, 0).TextsEqual("打印时间:2024-05-06  9:05").size(), 0u);
}

TEST_F(DefaultDrawer, NoteFileLinesThatAreShown) {
  const auto path = NoteFile::PathFor(install.folder(), job.AccountSet, job.Title);
  std::filesystem::create_directories(path.parent_path());
  ASSERT_TRUE(NoteFile::Write(path, {{"甲注", "居中", "显示"},
                                     {"乙注", "居左", "不显示"},
                                     {"丙注", "居右", "显示"},
                                     {"丁注", "别处", "显示"}}));
  job.Rows = Rows(2);
  Prepare(drawer);
  const RenderedPage page = Render(drawer, 0);
  EXPECT_EQ(page.Text("甲注").box, TextBox({60, 465, 780, 495}, 12));
  EXPECT_EQ(page.Text("甲注").format, TextFormat::kCenter);
  EXPECT_FALSE(page.Has("乙注"));  // and it takes no room
  EXPECT_EQ(page.Text("丙注").box, TextBox({60, 485, 780, 515}, 12));
  EXPECT_EQ(page.Text("丙注").format, TextFormat::kRight);
  EXPECT_EQ(page.Text("丁注").format, TextFormat::kRight);  // an unknown word keeps the last
}

TEST_F(DefaultDrawer, AMissingNoteFileMakesItsFolders) {
  job.AccountSet = 7;
  job.Rows = Rows(1);
  Prepare(drawer);
  EXPECT_EQ(drawer.m_strInstallPath, install.folder().string());
  const auto folder = NoteFile::RootFolder(install.folder()) / "7";
  ASSERT_FALSE(std::filesystem::exists(folder));
  Render(drawer, 0);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST_F(DefaultDrawer, DoubleHeadsGroupTheirColumns) {
  job.Heads = "品名\t数量\t单价\t仓库\t";
  job.DoubleHeadNames = "1-2,入库;";
  job.DoubleHeadColumns = "1,2,";
  job.Rows = Rows(1, 4);
  Prepare(drawer);
  const RenderedPage page = Render(drawer, 0);
  // Four columns of 180 from 60; the head from 169 to 199, its middle at 184.
  const DrawnText group = page.Text("入库");
  EXPECT_EQ(group.box.left, 240 + 8);
  EXPECT_EQ(group.box.right, 600 - 1);
  EXPECT_EQ(group.box.bottom, 184 - 2);
  EXPECT_TRUE(page.HasHorizontalLine(184, 240, 600));
  EXPECT_GE(page.Text("数量").box.top, 169 + 10 + 2);
  EXPECT_LE(page.Text("品名").box.top, 169 + 10);
  // Inside the group the column line starts at the middle of the head.
  const auto inside = page.VerticalLinesAt(420);
  ASSERT_FALSE(inside.empty());
  EXPECT_EQ(inside[0].from.y, 184);
  EXPECT_EQ(page.VerticalLinesAt(240)[0].from.y, 169);
}

TEST_F(DefaultDrawer, AtMostSixtyFourColumnsAndTheOperatorIsTold) {
  job.Heads.clear();
  std::string row;
  for (int c = 0; c < 70; ++c) {
    job.Heads += "列" + std::to_string(c) + "\t";
    row += std::to_string(c) + "\t";
  }
  job.Rows = row + "\t;";
  ui::MessageRecorder messages;
  Prepare(drawer);
  EXPECT_EQ(drawer.m_nColumns, 64);
  ASSERT_EQ(messages.Count(), 1u);
  EXPECT_EQ(messages.Messages()[0].caption, "销售单打印");
  EXPECT_EQ(messages.Messages()[0].text, "打印列数超过64列,只打印前64列!");
  for (int c = 0; c < 64; ++c) drawer.m_page.columnWidths[c] = 10;
  // The columns take the room their heads need and fill several sheets: the last one is on the
  // last sheet, and no 65th.
  Render(drawer, 0);
  ASSERT_GT(drawer.m_nPages, 1);
  const RenderedPage last = Render(drawer, drawer.m_nPages - 1);
  EXPECT_TRUE(last.Has("列63"));
  for (int page = 0; page < drawer.m_nPages; ++page) EXPECT_FALSE(Render(drawer, page).Has("列64"));
}

TEST_F(DefaultDrawer, ACustomTitleReplacesTheJobsTitle) {
  job.Rows = Rows(1);
  Prepare(drawer);
  drawer.m_page.customTitleOn = 1;
  drawer.m_page.SetCustomTitle("出库单");
  const RenderedPage page = Render(drawer, 0);
  EXPECT_TRUE(page.Has("出库单"));
  EXPECT_FALSE(page.Has("销售单"));
  EXPECT_EQ(drawer.m_strTitle, "出库单");
}

}  // namespace
}  // namespace koval::pressroom
