// The delivery-note and material-issue drawers.
#include <gtest/gtest.h>

#include "print/CDrawAccountBook5.h"
#include "print/CDrawAccountBook6.h"
#include "tests/print/DrawerFixture.h"

namespace koval::pressroom {
namespace {

using test::DrawerTest;
using test::RenderedPage;
using test::TextBox;

// Five columns of 100 from 60; the table's rows from 200, the table from 169.
class DeliveryNote : public DrawerTest {
 protected:
  // Cells end with a tab and rows with a semicolon. The appended totals row has its label in the
  // first column, 10 in the fourth and 99 in the fifth. Mode 2 is the mode in which the remark row
  // prints.
  DeliveryNote() : drawer(job) {
    job.DaWei = 1;
    job.DaWeiText = "货到付款";
    job.Mode = 2;
    job.Heads = "品名\t高度\t柱数\t数量\t金额\t";
    job.SetAlignments("1,1,4,2,2");
    job.SetHeaderItems("部门职员:\t;单号:\t;", "李四\t;0007\t;");
    job.Rows = Rows(4, 5) + "合计\t\t\t10\t99\t\t;";
  }
  // Tests change the job before this call and the drawer's page settings after it. With these
  // widths the column lines fall at 160, 260, 360 and 460 and the table ends at 560, which the
  // expected positions below count on.
  void PrepareNote() {
    Prepare(drawer);
    for (int c = 0; c < 5; ++c) drawer.m_page.columnWidths[c] = 100;
  }
  CDrawAccountBook5 drawer;
};

TEST_F(DeliveryNote, TotalsRowThenTheRemarkRow) {
  PrepareNote();
  const RenderedPage page = Render(drawer, 0);
  // Thirteen slots on the last page: the totals row in slot 12, the remark in slot 13.
  EXPECT_EQ(page.Text("合计 ").box.bottom, 200 + 12 * 20 - 2);
  const DrawnText remark = page.Text("备    注");
  // The label sits in the second column, which starts at 160, with an inset of 6. Slots are 20
  // high, so slot 13 ends at 200 + 260 and the text box 2 above that, at 458.
  EXPECT_EQ(remark.box.left, 160 + 6);
  EXPECT_EQ(remark.box.bottom, 200 + 13 * 20 - 2);
  EXPECT_EQ(remark.format, TextFormat::kLeft);
  const DrawnText text = page.Text("货到付款");
  // The remark's text runs across the third and fourth columns, from 260 to 460.
  EXPECT_EQ(text.box.left, 260 + 6);
  EXPECT_EQ(text.box.right, 460 - 1);
  EXPECT_EQ(text.format, TextFormat::kCenter);
  // Right of the third column the lines stop above the remark row.
  const int bottom = 169 + 30 + 13 * 20;
  // The table ends at 169 + 30 + 260 = 459. The lines at 160 and 260 reach it, while those at 360
  // and 460 stop at 441, so that they do not cut through the remark's text.
  EXPECT_EQ(page.VerticalLinesAt(160)[0].to.y, bottom);
  EXPECT_EQ(page.VerticalLinesAt(260)[0].to.y, bottom);
  EXPECT_EQ(page.VerticalLinesAt(360)[0].to.y, bottom - 18);
  EXPECT_EQ(page.VerticalLinesAt(460)[0].to.y, bottom - 18);
}

TEST_F(DeliveryNote, NoRemarkOutsideTotalsModeOrWithTheCapitalsRow) {
  job.Mode = 1;
  PrepareNote();
  EXPECT_FALSE(Render(drawer, 0).Has("备    注"));
  job.Mode = 2;
  // Prepared again after the mode change. The capitals settings come after it, on the page the
  // drawer will use.
  PrepareNote();
  drawer.m_page.capitalsRow = 1;
  drawer.m_page.capitalsColumn = 4;
  const RenderedPage page = Render(drawer, 0);
  EXPECT_FALSE(page.Has("备    注"));
  EXPECT_EQ(page.Text("合计 ").box.bottom, 200 + 12 * 20 - 2);
  // The capitals line takes slot 13, where the remark would stand. The totals row keeps slot 12
  // and still ends at 438.
  EXPECT_EQ(page.Text(drawer.CapitalsLineText()).box.top, 200 + 12 * 20 + 2);
}

TEST_F(DeliveryNote, TheSecondSetupRenamesTwoHeads) {
  // Setup 1 is the control: the new words must be missing there, or finding them under setup 2
  // would prove nothing. The number is set before the drawer is prepared.
  for (int active : {1, 2}) {
    job.ActivePageSetup = active;
    PrepareNote();
    const RenderedPage page = Render(drawer, 0);
    EXPECT_EQ(page.Has("型号"), active == 2);
    EXPECT_EQ(page.Has("米数"), active == 2);
    EXPECT_EQ(page.Has("高度"), active == 1);
    EXPECT_TRUE(page.Has("品名"));
  }
}

TEST_F(DeliveryNote, SignatureLineAndPageNumberAtTheTopRight) {
  PrepareNote();
  drawer.m_page.pageNumber = 1;
  drawer.m_noteOffsets.headerPositionsOn = 1;
  const RenderedPage page = Render(drawer, 0);
  // The signature line hangs below the end of the form's rows, so its height is taken from the
  // drawer instead of being worked out here.
  const int rowsEnd = drawer.m_forms[0][3];
  const char* places[] = {
      "客户签字:", "库管签字:", "司机签字:", "门卫签字:", "部门职员:李四", "录入人:"};
  // Six places share the table's width: (560 - 60) / 6 is 83 in whole numbers, so the last one
  // starts at 60 + 5 * 83 = 475. Only 部门职员 is expected with a value, the one its header item
  // carries.
  for (int j = 0; j < 6; ++j)
    EXPECT_EQ(page.Text(places[j]).box, TextBox({60 + 83 * j, rowsEnd + 5, 560, rowsEnd + 30}, 12))
        << places[j];
  EXPECT_EQ(page.Text("第 1 页").box, TextBox({800 - 235, 15, 800 - 105, 35}, 12));
  // Neither change needs another Prepare. With the positions off, the bottom note prints and the
  // signature line does not.
  drawer.m_noteOffsets.headerPositionsOn = 0;
  job.BottomNote = "底注";
  const RenderedPage plain = Render(drawer, 0);
  EXPECT_FALSE(plain.Has("客户签字:"));
  EXPECT_TRUE(plain.Has("底注"));
}

// One wide row of eighteen columns, of which each part prints a selection. RanQi2, RanQi3 and
// RanQi4 choose the first, second and third part, and each test switches on one at a time.
class MaterialIssue : public DrawerTest {
 protected:
  MaterialIssue() : drawer(job) {
    job.MulHeadText = "领料单位: 一车间";
    job.RanQi1 = 1;
    std::string heads;
    for (int c = 0; c < 18; ++c) heads += "h" + std::to_string(c) + "\t";
    job.Heads = heads;
    std::string row;
    for (int c = 0; c < 18; ++c) row += "c" + std::to_string(c) + "\t";
    job.Rows = row + "\t;";
    job.SetHeaderItems("出库日期:\t;主管:\t;单号:\t;", "2024-05-01\t;王五\t;0009\t;");
  }
  // Body cells are drawn with a space after their text, like the totals label above, so the search
  // includes it.
  std::vector<int> BodyColumns(const RenderedPage& page) {
    std::vector<int> columns;
    for (int c = 0; c < 18; ++c)
      if (page.Has("c" + std::to_string(c) + " ")) columns.push_back(c);
    return columns;
  }
  // The columns of every sheet the row page takes (the columns that do not fit beside the others
  // print on the sheets after it), in order.
  std::vector<int> BodyColumnsOfEverySheet() {
    std::vector<int> columns;
    // The page count is read again on each pass, so a count that changes while a page is rendered
    // is still followed.
    for (int page = 0; page < drawer.m_nPages; ++page)
      for (int c : BodyColumns(Render(drawer, page))) columns.push_back(c);
    return columns;
  }
  CDrawAccountBook6 drawer;
};

TEST_F(MaterialIssue, TheFirstPartPrintsItsColumnsTitleAndReceiver) {
  job.RanQi2 = 1;
  Prepare(drawer);
  drawer.m_page.pageNumber = 1;
  drawer.m_noteOffsets.headerPositionsOn = 1;
  // The numbers are indexes into the header labels, where 2 is 出库日期, 3 is 主管 and 4 is 单号. Item 4
  // stands in both the first and the third array, so it is expected twice. This part leaves out
  // items 2 and 3 although they have places.
  drawer.m_noteOffsets.first = {2, 3, 4, 0, 0};
  drawer.m_noteOffsets.third = {4, 0, 0, 0, 0};
  // Eighteen columns of 50 take more than the paper: the last ones print on a second sheet.
  EXPECT_EQ(BodyColumnsOfEverySheet(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 16, 17}));
  EXPECT_EQ(drawer.m_nPages, 2);
  const RenderedPage page = Render(drawer, 0);
  EXPECT_TRUE(page.Has("销售单"));
  EXPECT_TRUE(page.Has("h0"));
  EXPECT_TRUE(page.Has("第 1 页"));
  EXPECT_FALSE(page.Has("出库日期:2024-05-01"));
  EXPECT_FALSE(page.Has("主管:王五"));
  EXPECT_EQ(page.TextsEqual("单号:0009").size(), 2u);
  const DrawnText receiver = page.Text("收料:      ");
  EXPECT_EQ(receiver.format, TextFormat::kRight);
  // The line below the table is divided into six equal shares between 60 and the right edge of the
  // last column, and the receiver takes the sixth.
  const int share = (drawer.m_colX[drawer.m_nEndCol] - 60) / 6;
  EXPECT_EQ(receiver.box.left, 60 + 5 * share + 6);
}

TEST_F(MaterialIssue, TheSecondPartPrintsOntoAForm) {
  job.RanQi3 = 1;
  Prepare(drawer);
  drawer.m_page.pageNumber = 1;
  drawer.m_noteOffsets.headerPositionsOn = 1;
  drawer.m_noteOffsets.first = {2, 3, 4, 0, 0};
  const RenderedPage page = Render(drawer, 0);
  // Column 17 belongs to the first part as well, while column 16 is missing here.
  EXPECT_EQ(BodyColumns(page), (std::vector<int>{7, 8, 9, 10, 11, 12, 13, 17}));
  EXPECT_FALSE(page.Has("销售单"));
  EXPECT_FALSE(page.Has("h0"));
  // Title, heads, lines and page number are all left out even though the page number is switched
  // on. Of the three placed header items only the date prints.
  EXPECT_TRUE(page.log.lines.empty());
  EXPECT_FALSE(page.Has("第 1 页"));
  EXPECT_TRUE(page.Has("出库日期:2024-05-01"));
  EXPECT_FALSE(page.Has("主管:王五"));
  EXPECT_FALSE(page.Has("单号:0009"));
}

TEST_F(MaterialIssue, TheThirdPartCarriesTheCapitalsRow) {
  job.RanQi4 = 1;
  job.Mode = 2;
  Prepare(drawer);
  drawer.m_page.capitalsRow = 1;
  drawer.m_page.capitalsColumn = 3;
  const RenderedPage page = Render(drawer, 0);
  EXPECT_EQ(BodyColumns(page), (std::vector<int>{7, 8, 9, 10, 11, 12, 13, 14, 15}));
  EXPECT_TRUE(page.Has(drawer.CapitalsLineText()));
  // The part is changed without another Prepare, so the choice is read when the page is drawn. The
  // capitals line disappears although capitalsRow is still 1.
  job.RanQi4 = 0;
  job.RanQi2 = 1;
  EXPECT_FALSE(Render(drawer, 0).Has(drawer.CapitalsLineText()));
}

// The header positions are not switched on here, so the notes print as plain text and the
// receiver's place, which belongs to the positions, does not appear.
TEST_F(MaterialIssue, WithoutPositionsTheNotesPrintUnfiltered) {
  job.TopNote = "顶注";
  job.BottomNote = "底注";
  job.RanQi2 = 1;
  Prepare(drawer);
  const RenderedPage page = Render(drawer, 0);
  EXPECT_TRUE(page.Has("顶注"));
  EXPECT_TRUE(page.Has("领料单位: 一车间"));
  EXPECT_TRUE(page.Has("底注"));
  EXPECT_FALSE(page.Has("收料:      "));
}

}  // namespace
}  // namespace koval::pressroom
