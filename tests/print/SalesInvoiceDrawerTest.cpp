// The sales-invoice drawer: bill number and double underline, the money grid of column 6, the
// totals row in capitals and figures, the fixed rows and their broken lines.
#include <gtest/gtest.h>

#include "print/CDrawAccountBook2.h"
#include "tests/print/DrawerFixture.h"

namespace koval::pressroom {
namespace {

using test::DrawerTest;
using test::RenderedPage;
using test::TextBox;

// Eight columns of 50 from 60, each widened where its texts need more, sixteen rows per form:
// the rows from 200 to 520, the table from 169 (its rows from 199) to 519.
class SalesInvoice : public DrawerTest {
 protected:
  SalesInvoice() : drawer(job) {
    job.Mode = 2;
    job.Heads = "行\t品名\t规格\t单位\t数量\t单价\t金额\t税率\t";
    job.SetAlignments("4,1,1,4,2,2,2,2");
    job.SetHeaderItems("单号:\t;付款方式:\t;运输方式:\t;运费承担:\t;录入人:\t;",
                       "0012\t;现金\t;汽运\t;买方\t;张三\t;");
    job.Rows =
        "1\t螺丝\tM4\t个\t10\t1.5\t15.00\t0\t\t;"
        "2\t螺母\tM4\t个\t20\t0.5\t10.00\t0\t\t;"
        "合计\t\t\t\t30\t\t1,234.50\t\t\t;";
  }
  void PrepareInvoice() {
    Prepare(drawer);
    drawer.m_page.rowsPerForm = drawer.m_nRowsPerForm = 16;
    drawer.m_page.capitalsColumn = 6;
    drawer.Paginate();
  }
  CDrawAccountBook2 drawer;
};

TEST_F(SalesInvoice, HeaderTextsComeFromTheHeaderItems) {
  PrepareInvoice();
  EXPECT_EQ(drawer.m_strBillNo, "NO. 0012");
  EXPECT_EQ(drawer.m_strPayment, "现金");
  EXPECT_EQ(drawer.m_strTransport, "汽运");
  EXPECT_EQ(drawer.m_strFreight, "买方");
  EXPECT_EQ(drawer.m_strEnteredBy, "张三");
  EXPECT_EQ(drawer.m_moneyColumn[6], 1);
  EXPECT_EQ(drawer.m_moneyColumn[5], 0);
}

TEST_F(SalesInvoice, TitleWithBillNumberAndDoubleUnderline) {
  PrepareInvoice();
  const RenderedPage page = Render(drawer, 0);
  const int right = drawer.m_colX[8];
  EXPECT_EQ(page.Text("销售单").box, TextBox({60 - 55, 55, right - 55, 135}, 26));
  const DrawnText number = page.Text("NO. 0012");
  EXPECT_EQ(number.box, TextBox({60 + 280, 135 - 110, right, 135 + 75}, 26));
  EXPECT_EQ(number.height, 26);
  int underlines = 0;
  for (const DrawnLine& line : page.log.lines)
    if (line.from.y == line.to.y && (line.from.y == 135 - 75 / 8 || line.from.y == 135 - 75 / 6))
      ++underlines;
  EXPECT_EQ(underlines, 2);

  job.SetHeaderItems("      单号:\t;", "0012\t;");
  CDrawAccountBook2 unnumbered(job);
  Prepare(unnumbered);
  EXPECT_EQ(unnumbered.m_strBillNo, "");
}

TEST_F(SalesInvoice, TotalsInCapitalsAndInTheMoneyGrid) {
  PrepareInvoice();
  const RenderedPage page = Render(drawer, 0);
  const int money = drawer.m_colX[6], moneyEnd = drawer.m_colX[7];
  const DrawnText totals = page.Text("合计 壹仟贰佰叁拾肆圆伍角零分");
  EXPECT_EQ(totals.box,
            TextBox({drawer.m_colX[1], 200 + 11 * 20 + 5, money, 200 + 12 * 20 + 5}, 12));
  // The totals row sits in row 11 (slot 12): only its money cell is drawn, digit by digit.
  EXPECT_FALSE(page.Has("合计 "));
  EXPECT_FALSE(page.Has("30 "));
  std::string digits;
  for (const DrawnText& text : page.log.texts)
    if (text.text != "￥" && text.box.top == 420 + 20 / 3 && text.box.right <= moneyEnd &&
        text.box.left >= money)
      digits = text.text + digits;
  EXPECT_EQ(digits, "123450");
  EXPECT_TRUE(page.Has("￥"));
  // Goods rows keep their amounts in the grid too.
  std::string first;
  for (const DrawnText& text : page.log.texts)
    if (text.box.top == 200 + 20 / 3 && text.box.left >= money && text.box.right <= moneyEnd)
      first = text.text + first;
  EXPECT_EQ(first, "1500");
}

TEST_F(SalesInvoice, AZeroTotalLeavesTheGridEmpty) {
  job.Rows = "1\t螺丝\tM4\t个\t10\t0\t0.00\t0\t\t;合计\t\t\t\t10\t\t0.00\t\t\t;";
  PrepareInvoice();
  const RenderedPage page = Render(drawer, 0);
  EXPECT_TRUE(page.Has("合计 零圆零角零分"));
  EXPECT_FALSE(page.Has("￥"));
}

TEST_F(SalesInvoice, MoneyColumnHeadAlwaysCarriesEightUnits) {
  PrepareInvoice();
  drawer.m_page.moneyDigits = 12;
  const RenderedPage page = Render(drawer, 0);
  const int money = drawer.m_colX[6], moneyEnd = drawer.m_colX[7];
  int units = 0;
  for (const DrawnText& text : page.log.texts)
    if (text.box.left >= money && text.box.right <= moneyEnd && text.box.top >= 189 &&
        text.box.bottom <= 199)
      ++units;
  EXPECT_EQ(units, 8);
  EXPECT_EQ(page.Text("金额").box.bottom, 169 + 20 - 2);
  // Finance lines run from the lower third of the head to four rows above the bottom.
  int financeLines = 0;
  for (const DrawnLine& line : page.log.lines)
    if (line.from.x > money && line.from.x < moneyEnd && line.from.y == 189 &&
        line.to.y == 519 - 80)
      ++financeLines;
  EXPECT_EQ(financeLines, 7);
}

TEST_F(SalesInvoice, FixedRowsAndTheirBrokenLines) {
  PrepareInvoice();
  const RenderedPage page = Render(drawer, 0);
  const int rowsTop = 199;
  const auto& x = drawer.m_colX;
  EXPECT_EQ(page.Text("付款方式").box.left, x[1] + 6);
  EXPECT_EQ(page.Text("付款方式").box.bottom, rowsTop + 13 * 20 - 2);
  EXPECT_EQ(page.Text("现金").box.left, x[2] + 6);
  EXPECT_EQ(page.Text("买方").box.left, x[6] + 6);
  EXPECT_EQ(page.Text("备注:").box.bottom, rowsTop + 15 * 20 - 2);
  EXPECT_EQ(page.Text("购货单位及经手人").box.bottom, rowsTop + 16 * 20 - 2);
  EXPECT_EQ(page.Text("张三").box.left, x[4] + 6);
  EXPECT_TRUE(page.Has("开票经手人"));
  EXPECT_TRUE(page.Has("经理"));
  // No row line between the two rows of the remarks cell.
  EXPECT_TRUE(page.HasHorizontalLine(200 + 13 * 20, 60, x[8]));
  EXPECT_FALSE(page.HasHorizontalLine(200 + 14 * 20, 60, x[8]));
  // A column line in three pieces; the money column's left edge also crosses the totals row.
  const auto broken = page.VerticalLinesAt(x[2]);
  ASSERT_EQ(broken.size(), 3u);
  EXPECT_EQ(broken[0].to.y, 519 - 100 + 2);
  EXPECT_EQ(broken[1].from.y, 519 - 80 + 2);
  EXPECT_EQ(broken[1].to.y, 519 - 60);
  EXPECT_EQ(broken[2].from.y, 519 - 20 + 2);
  EXPECT_EQ(page.VerticalLinesAt(x[6])[0].to.y, 519 - 80 + 2);
}

TEST_F(SalesInvoice, NoTimeOfDayBesideThePrintDate) {
  PrepareInvoice();
  drawer.m_page.timeWithMinutes = 1;
  drawer.m_noteOffsets.headerPositionsOn = 1;
  drawer.m_noteOffsets.first = {0, 0, 0, 0, 1};
  const RenderedPage page = Render(drawer, 0);
  const DrawnText date = page.Text("打印时间:2024-05-06");
  // The fifth item spans the whole table, right-aligned, on a line as high as its text with the
  // cell's margins.
  EXPECT_EQ(date.box, TextBox({60, 148, drawer.m_colX[8], 170}, 12));
  EXPECT_EQ(date.format, TextFormat::kRight);
}

}  // namespace
}  // namespace koval::pressroom
