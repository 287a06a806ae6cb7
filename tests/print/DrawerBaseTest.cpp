// What every drawer shares: text fitting, box lines, the page loop's guides and separators, the
// money grid and the one mapping from logical units to the device.
#include <gtest/gtest.h>

#include <QPainter>

#include "print/CDrawAccountBook1.h"
#include "tests/print/DrawerFixture.h"

namespace koval::pressroom {
namespace {

using test::DrawerTest;
using test::RenderedPage;
using test::TextBox;

// Adds a drawer on the shared fixture's job, and a way to call single drawing helpers without
// rendering a page.
class DrawerBase : public DrawerTest {
 protected:
  DrawerBase() : drawer(job) {}

  // Draws through the drawer's helpers straight onto an image.
  template <class Draw>
  PaintLog Paint(Draw draw) {
    // The recorder holds a pointer to the log, so the log is declared before the device context
    // and outlives it. The image likewise has to outlive its painter.
    PaintLog log;
    QImage image(400, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DeviceContext dc(painter);
    dc.SetRecorder(&log);
    draw(dc);
    return log;
  }

  CDrawAccountBook1 drawer;
};

TEST_F(DrawerBase, ShrinkingTextFitsItsCellByteCount) {
  Prepare(drawer);
  FontRecord font = drawer.m_fontNote;  // shrink mode, height -12
  const Rect cell{0, 0, 120, 40};
  const PaintLog log = Paint([&](DeviceContext& dc) {
    // The call returns the lower right corner of the cell, whatever size the text was shrunk to.
    const Point corner = drawer.DrawCellText(dc, "一二三四五六七八九十", cell, font, true);
    EXPECT_EQ(corner, (Point{120, 40}));
    drawer.DrawCellText(dc, "短", cell, font, true);
    // With false as its last argument the text is not drawn, which is why only two texts are
    // logged.
    drawer.DrawCellText(dc, "不画", cell, font, false);
  });
  ASSERT_EQ(log.texts.size(), 2u);
  // 20 bytes at half the height each fit 120 - 6 - 1 units at height 11.
  EXPECT_EQ(log.texts[0].height, 11);
  EXPECT_EQ(log.texts[0].box, TextBox(cell, 12));
  EXPECT_EQ(log.texts[1].height, 12);
  // A low cell shrinks the font to its height.
  const PaintLog low = Paint([&](DeviceContext& dc) {
    drawer.DrawCellText(dc, "低", {0, 0, 200, 14}, font, true);
  });
  EXPECT_EQ(low.texts[0].height, 10);
}

// A text too wide for its box is broken into lines, and the block is centred by its estimated
// height. The estimate is the whole boxes its width fills, plus one: a text 2.4 boxes wide counts
// as 3 lines. A text that fits keeps its own alignment.
TEST_F(DrawerBase, AFixedSizeTextWiderThanItsCellWrapsAndIsCentred) {
  Prepare(drawer);
  FontRecord font = drawer.m_fontBody;  // fixed size, height -12
  font.format = TextFormat::kRight;
  const std::string text = "一段很长很长的备注文字需要换行才能放下";
  const Rect cell{0, 0, 100, 120};
  int lineHeight = 0, textWidth = 0;
  const PaintLog log = Paint([&](DeviceContext& dc) {
    // Measured on the same device context, because the figures depend on the font in use.
    lineHeight = dc.LineHeight(font.font);
    textWidth = dc.TextWidth(text, font.font);
    drawer.DrawCellText(dc, text, cell, font, true);
    drawer.DrawCellText(dc, "短", cell, font, true);
  });
  ASSERT_EQ(log.texts.size(), 2u);
  const Rect inner = TextBox(cell, 12);
  const int lines = textWidth / inner.Width() + 1;
  // Makes sure the text really is too wide here; otherwise the checks below would not concern
  // wrapping.
  ASSERT_GT(lines, 1);
  EXPECT_EQ(log.texts[0].format, TextFormat::kWordBreak | TextFormat::kExternalLeading);
  EXPECT_EQ(log.texts[0].box.top, inner.top + (inner.Height() - lines * lineHeight) / 2);
  EXPECT_EQ(log.texts[0].height, 12);
  EXPECT_EQ(log.texts[1].format, TextFormat::kRight);
  EXPECT_EQ(log.texts[1].box.top, inner.top + (inner.Height() - lineHeight) / 2);
}

// Each side has its own flag, and each line drawn carries the pen asked for.
TEST_F(DrawerBase, BoxLinesDrawTheSidesAskedFor) {
  struct Case {
    bool left, top, right, bottom;
    size_t lines;
  };
  for (const Case& c : {Case{true, true, true, true, 4}, Case{true, true, true, false, 3},
                        Case{false, true, false, false, 1}, Case{false, false, false, false, 0}}) {
    const PaintLog log = Paint([&](DeviceContext& dc) {
      drawer.DrawBoxLines(dc, {10, 20, 110, 70}, {-1, -1}, 0x0000FF, 2, c.left, c.top, c.right,
                          c.bottom);
    });
    ASSERT_EQ(log.lines.size(), c.lines);
    for (const DrawnLine& line : log.lines) EXPECT_EQ(line.pen, (Pen{0x0000FF, 2}));
  }
  // A corner other than {-1, -1} replaces the box's right and bottom: the right side now stands at
  // x 50 and ends at y 40, where the bottom side runs.
  const PaintLog corner = Paint([&](DeviceContext& dc) {
    drawer.DrawBoxLines(dc, {10, 20, 110, 70}, {50, 40}, 0, 1, false, false, true, true);
  });
  ASSERT_EQ(corner.lines.size(), 2u);
  EXPECT_EQ(corner.lines[0].from, (Point{50, 20}));
  EXPECT_EQ(corner.lines[0].to, (Point{50, 40}));
  EXPECT_EQ(corner.lines[1].from, (Point{10, 40}));
}

TEST_F(DrawerBase, SeparatorLinesOnlyBetweenSeveralFormsOfAPage) {
  job.Rows = Rows(30);
  for (int formsPerPage : {1, 2}) {
    Prepare(drawer);
    drawer.m_page.formsPerPage = formsPerPage;
    drawer.m_page.separatorLines = 1;
    // Prepare has already paginated with the old forms per page, so the pages are counted again
    // after the change.
    drawer.Paginate();
    const RenderedPage page = Render(drawer, 0);
    const auto separators = page.LinesWithColour(0xFF00FF);
    if (formsPerPage == 1) {
      EXPECT_TRUE(separators.empty());
      continue;
    }
    ASSERT_EQ(separators.size(), 2u);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(separators[i].from, (Point{0, drawer.m_forms[i][6]}));
      EXPECT_EQ(separators[i].to, (Point{800, drawer.m_forms[i][6]}));
      EXPECT_EQ(separators[i].pen.style, PenStyle::Dot);
    }
  }
}

// Records given values out of range by other ways than the checked files and pages still lay
// out in bounds: at most five forms a page and fifty rows a form.
TEST_F(DrawerBase, ValuesOutOfRangeStillLayOutInBounds) {
  job.Rows = Rows(120);
  Prepare(drawer);
  drawer.m_page.formsPerPage = 0x7FFFFFFF;
  drawer.m_page.rowsPerForm = drawer.m_nRowsPerForm = 2000000000;
  // Held to 50 rows a form, 120 rows make 3 forms, and held to five forms a page these fit on one
  // page.
  drawer.Paginate();
  EXPECT_EQ(drawer.m_nForms, 3);
  EXPECT_EQ(drawer.m_nPages, 1);
  const RenderedPage page = Render(drawer, 0);
  // All five places on the page are laid out, though only three have rows.
  EXPECT_EQ(drawer.m_forms.size(), 5u);
  EXPECT_TRUE(page.Has("r119 "));
}

TEST_F(DrawerBase, GuidesAndHandlesOnlyInTheActualSizePreview) {
  job.Rows = Rows(30);
  Prepare(drawer);
  drawer.m_page.formsPerPage = 2;
  drawer.Paginate();
  const RenderedPage plain = Render(drawer, 0, false);
  EXPECT_TRUE(plain.LinesWithColour(0xDCDCDC).empty());
  EXPECT_TRUE(plain.log.shapes.empty());

  const RenderedPage guided = Render(drawer, 0, true);
  const auto guides = guided.LinesWithColour(0xDCDCDC);
  ASSERT_EQ(guides.size(), 2u);
  EXPECT_EQ(guides[0].from.y, 0);
  // Two forms share the height of 1100, so the second guide stands at 550.
  EXPECT_EQ(guides[1].from.y, 550);
  bool frame = false;
  int columnHandles = 0;
  for (const DrawnShape& shape : guided.log.shapes) {
    if (shape.kind == DrawnShape::Kind::Frame && shape.colour == 0x061B85 && shape.width == 2)
      frame = shape.box == Rect{0, 0, 800, 1100};
    // The handles of the column edges are told from the other shapes by their top, one unit above
    // the page.
    if (shape.kind == DrawnShape::Kind::Ellipse && shape.box.top == -1) ++columnHandles;
  }
  EXPECT_TRUE(frame);
  EXPECT_EQ(columnHandles, 2 * 3);  // three column edges, once per form drawn
}

// A page number out of range is reported through known, but the first page is still drawn. Without
// rows there are no pages at all, so even page 0 is unknown and nothing is painted.
TEST_F(DrawerBase, APageBeyondTheLastDrawsTheFirst) {
  job.Rows = Rows(3);
  Prepare(drawer);
  const RenderedPage beyond = Render(drawer, 5);
  EXPECT_FALSE(beyond.known);
  EXPECT_TRUE(beyond.Has("r0 "));
  EXPECT_TRUE(Render(drawer, 0).known);
  job.Rows = "";
  Prepare(drawer);
  const RenderedPage empty = Render(drawer, 0);
  EXPECT_FALSE(empty.known);
  EXPECT_TRUE(empty.log.texts.empty());
  EXPECT_TRUE(empty.log.lines.empty());
}

// The amount becomes the currency sign and 123450, drawn from the last digit leftwards, one text
// per position. With positions of 20 the first box spans 141 to 159, a unit clear of the rules on
// both sides; the sign takes the place after the sixth digit.
TEST_F(DrawerBase, MoneyDigitsStandOnePerPositionFromTheRight) {
  Prepare(drawer);
  const Rect cell{0, 0, 160, 30};  // 8 positions of 20
  const PaintLog log = Paint([&](DeviceContext& dc) {
    drawer.DrawMoneyCell(dc, 8, cell, drawer.m_fontBody, "C1234.5 ", false, true);
  });
  ASSERT_EQ(log.texts.size(), 7u);
  const char* digits[] = {"0", "5", "4", "3", "2", "1"};
  for (int j = 0; j < 6; ++j) {
    EXPECT_EQ(log.texts[j].text, digits[j]);
    EXPECT_EQ(log.texts[j].box, (Rect{160 - j * 20 - 20 + 1, 10, 160 - j * 20 - 1, 30}));
    EXPECT_EQ(log.texts[j].format, 38);
    EXPECT_EQ(log.texts[j].height, 16);  // an amount is drawn four units taller
  }
  EXPECT_EQ(log.texts[6].text, "￥");
  EXPECT_EQ(log.texts[6].box.right, 160 - 6 * 20 - 1);

  drawer.m_page.pageNumber = 1;
  const PaintLog negative = Paint([&](DeviceContext& dc) {
    drawer.DrawMoneyCell(dc, 8, cell, drawer.m_fontBody, "-12.3", false, false);
  });
  // The minus gets no position of its own; the colour of the digits stands for it.
  ASSERT_EQ(negative.texts.size(), 4u);  // 1230 without its sign
  for (const DrawnText& text : negative.texts) EXPECT_EQ(text.colour, 0x0000FFu);

  const PaintLog head = Paint([&](DeviceContext& dc) {
    drawer.DrawMoneyCell(dc, 8, {0, 0, 80, 30}, drawer.m_fontHead, "", true, false);
  });
  // Captions are placed from the right as well, so the smallest unit comes first in the log.
  ASSERT_EQ(head.texts.size(), 8u);
  EXPECT_EQ(head.texts[0].text, "分");
  EXPECT_EQ(head.texts[7].text, "十");
  EXPECT_EQ(head.texts[0].format, 37);
  EXPECT_EQ(head.texts[0].height, 10);  // positions of 10 are lower than the head font
}

// Eight positions have seven inner lines. d counts positions from the right edge: the line at x
// 120 is d = 2, between yuan and jiao, and the one at x 60 is d = 5, three digits further left.
TEST_F(DrawerBase, FinanceLinesMarkThePointAndTheThousands) {
  Prepare(drawer);
  const PaintLog log =
      Paint([&](DeviceContext& dc) { drawer.DrawFinanceLines(dc, 8, 0, 0, 160, 200); });
  ASSERT_EQ(log.lines.size(), 7u);
  for (const DrawnLine& line : log.lines) {
    const int d = (160 - line.from.x) / 20;
    EXPECT_EQ(line.to.y, 200 - 4 * 20);
    const uint32_t colour = d == 2 ? 0x000000 : d == 5 ? 0xFF0000 : 0xC9C9C9;
    EXPECT_EQ(line.pen.colour, colour) << d;
  }
}

// With unit captions on, a money column's head cell of height 40 is halved at 20: the caption
// stands above and the eight units below. The other column has its caption alone.
TEST_F(DrawerBase, HeadCellOfAMoneyColumnSplitsCaptionAndUnits) {
  Prepare(drawer);
  drawer.m_page.unitCaptions = 1;
  const PaintLog log = Paint([&](DeviceContext& dc) {
    drawer.DrawHeadCell(dc, {0, 0, 160, 40}, "金额", true);
    drawer.DrawHeadCell(dc, {200, 0, 300, 40}, "品名", false);
  });
  ASSERT_EQ(log.texts.size(), 1u + 8u + 1u);
  EXPECT_EQ(log.texts[0].text, "金额");
  EXPECT_EQ(log.texts[0].box.bottom, 20 - 2);
  EXPECT_EQ(log.texts[1].text, "分");
  EXPECT_GE(log.texts[1].box.top, 20);
  EXPECT_EQ(log.lines.size(), 4u + 3u + 3u);
}

// Going from 96 to 192 doubles both axes, so the line runs from x 20 to 300 at y 200. The pixels
// checked lie on it, at its unscaled height, and beyond its right end.
TEST_F(DrawerBase, LogicalUnitsAreMappedToTheDeviceInOnePlace) {
  QImage image(400, 400, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    // The painter ends with this block, so drawing is complete before any pixel is read.
    QPainter painter(&image);
    DeviceContext dc(painter);
    dc.SetMapping(96, 96, 192, 192);  // a device of twice the resolution
    dc.Line({10, 100}, {150, 100}, Pen{0, 1});
  }
  EXPECT_LT(qGray(image.pixel(200, 200)), 100);
  EXPECT_EQ(qGray(image.pixel(200, 100)), 255);
  EXPECT_EQ(qGray(image.pixel(350, 200)), 255);
}

TEST_F(DrawerBase, ThePaintedPageCarriesTheTable) {
  job.Rows = Rows(3);
  Prepare(drawer);
  const RenderedPage page = Render(drawer, 0);
  // The row line under the head, drawn in black across the table.
  const int y = drawer.m_forms[0][2];
  for (int x : {100, 400, 700}) EXPECT_LT(qGray(page.image.pixel(x, y)), 100) << x;
  // x 30 lies left of the table's margin, where the line must not reach.
  EXPECT_EQ(qGray(page.image.pixel(30, y)), 255);
  // Some text was really painted inside the first body cell.
  bool inked = false;
  // Searches the cell just inside its rules, so that a rule is not taken for text. One dark pixel
  // is enough, since glyph shapes vary with the font.
  for (int x = 62; x < 418 && !inked; ++x)
    for (int yy = y + 2; yy < y + 18 && !inked; ++yy) inked = qGray(page.image.pixel(x, yy)) < 128;
  EXPECT_TRUE(inked);
}

}  // namespace
}  // namespace koval::pressroom
