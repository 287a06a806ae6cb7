/*
 * Pins the decisions behind the print dialog and its preview with plain numbers, opening no window
 * or printer: the drawer of a job, the hints, the button places, the page range and the page's
 * place. A preview layout holds logical units and becomes pixels only through the mapping for the
 * same zoom, so the placement tests ask for both and combine them as units * viewport / window.
 */
#include "print/PrintDialogModel.h"

#include <gtest/gtest.h>

#include "print/PreviewGeometry.h"

namespace koval::pressroom {
namespace {

// The first two rows differ only in taoDa, which shows that 1 wins over the other conditions. With
// a head text and daWei 0, ranQi1 chooses between AccountBook6 and AccountBook4; without one,
// AccountBook1 is taken though ranQi1 is 1.
TEST(PrintDialogModel, TheFirstRuleThatHoldsChoosesTheDrawer) {
  const struct {
    int taoDa;
    int daWei;
    const char* mulHead;
    int ranQi1;
    DrawerKind expected;
  } cases[] = {
      {1, 1, "多表头", 1, DrawerKind::AccountBook31},
      {-1, 1, "多表头", 1, DrawerKind::AccountBook5},
      {0, 0, "", 1, DrawerKind::AccountBook1},
      {0, 0, "多表头", 1, DrawerKind::AccountBook6},
      {0, 0, "多表头", 0, DrawerKind::AccountBook4},
      {0, 2, "多表头", 2, DrawerKind::AccountBook4},
  };
  for (const auto& c : cases) {
    PrintJob job;
    job.TaoDa = c.taoDa;
    job.DaWei = c.daWei;
    job.MulHeadText = c.mulHead;
    job.RanQi1 = c.ranQi1;
    EXPECT_EQ(PrintDialogModel::ChooseDrawer(job), c.expected)
        << c.taoDa << " " << c.daWei << " " << c.mulHead << " " << c.ranQi1;
  }
}

TEST(PrintDialogModel, HintsByControlWithThePreviewsOwnLine) {
  // Page 1 counts from 0 and reads as 第 2 页; 29750 hundredths is exactly 297.5 mm and rounds down.
  const std::string pageLine = PreviewGeometry::PageLine(1, 3, 21000, 29750);
  EXPECT_EQ(pageLine,
            "                      第 2 页，共 3 页                打印纸尺寸：210 mm * 297 mm");
  // Ids without a hint of their own, here 1023, 2 and 0, fall back to the greeting.
  const std::pair<int, std::string> cases[] = {
      {1003, "设定打印范围、打印份数，并将表格输出到打印纸上。"},
      {1017, "一式几份"},
      {1020, "保存当前设置"},
      {1111, pageLine},
      {1023, "祝您使用愉快"},
      {2, "祝您使用愉快"},
      {0, "祝您使用愉快"},
  };
  for (const auto& [id, text] : cases)
    EXPECT_EQ(PrintDialogModel::StatusText(id, pageLine), text) << id;
}

TEST(PrintDialogModel, PaperSizesRoundUpOnlyAboveHalf) {
  const std::pair<int, int> cases[] = {{21000, 210}, {21050, 210}, {21051, 211}, {29699, 297}};
  for (auto [hundredths, millimetres] : cases)
    EXPECT_EQ(PreviewGeometry::Millimetres(hundredths), millimetres) << hundredths;
}

TEST(PrintDialogModel, ButtonsSpreadOverTheBar) {
  const auto places = PrintDialogModel::ButtonBar(1006);  // gap 32
  // Buttons 76 wide with a gap of 32 step by 108: 140 + 7 * 108 = 896.
  EXPECT_EQ(places[0], (Rect{140, 12, 216, 35}));
  EXPECT_EQ(places[7], (Rect{896, 12, 972, 35}));
  EXPECT_EQ(PrintDialogModel::ZoomEntries().size(), 16u);
  EXPECT_EQ(PrintDialogModel::ZoomEntries().front(), "50%");
  EXPECT_EQ(PrintDialogModel::ZoomEntries().back(), "200%");
}

TEST(PrintDialogModel, RangeChoicesGiveZeroBasedPages) {
  // Only the choice changes between these calls: 0 takes all 5 pages, 2 takes the entered pages 2
  // to 3, each lowered by one.
  EXPECT_EQ(PrintDialogModel::RangeOf(0, 2, 3, 1, 5), (PageRange{0, 4}));
  EXPECT_EQ(PrintDialogModel::RangeOf(1, 2, 3, 1, 5), (PageRange{1, 1}));
  EXPECT_EQ(PrintDialogModel::RangeOf(2, 2, 3, 1, 5), (PageRange{1, 2}));
}

TEST(PreviewGeometry, ThePrinterPageInLogicalUnitsAndItsZoom) {
  // A4 at 600 dpi on a 96 dpi screen.
  DeviceMeasures m{4960, 7016, 600, 600, 96, 96};
  // Fractions are cut, not rounded: 4960 * 96 / 600 = 793.6 gives 793.
  EXPECT_EQ(m.PageWidth(), 793);
  EXPECT_EQ(m.PageHeight(), 1122);

  // A window narrower than the page puts it 5 pixels in and scrolls over it and 100 more.
  const PreviewLayout at100 = PreviewGeometry::Normal(m, 100, 600, 400);
  EXPECT_EQ(at100.page, (Rect{5, 5, 5 + 793, 5 + 1122}));
  EXPECT_EQ(at100.horizontalRange, 793 - 600 + 100);
  EXPECT_EQ(at100.verticalRange, 1122 - 400 + 100);

  // At 50 % the logical page is twice as large and maps back at half size.
  const PreviewLayout at50 = PreviewGeometry::Normal(m, 50, 600, 400);
  // The cut width is what doubles, 2 * 793; working from 4960 dots again would give 1587.
  EXPECT_EQ(at50.page.Width(), 1586);
  EXPECT_EQ(at50.page.Height(), 2244);
  // The window extent stays at the screen's 96 and the zoom scales the viewport: 96 * 50 / 100 =
  // 48, and 600 * 50 / 100 = 300 for the printer.
  EXPECT_EQ(PreviewGeometry::NormalMapping(m, 50), (Mapping{96, 96, 48, 48}));
  EXPECT_EQ(PreviewGeometry::PrinterMapping(m, 50), (Mapping{96, 96, 300, 300}));

  // A window larger than the page scrolls not at all.
  const PreviewLayout wide = PreviewGeometry::Normal(m, 100, 2000, 2000);
  // The 100 extra must not leak in here: 793 - 2000 + 100 is negative and has to end as 0.
  EXPECT_EQ(wide.horizontalRange, 0);
  EXPECT_EQ(wide.verticalRange, 0);
}

// The page stands in the middle of the window's width at every zoom: its logical left edge,
// mapped at the zoom, leaves as much room on its left as on its right.
TEST(PreviewGeometry, ThePageStandsInTheMiddleOfTheWindowAtEveryZoom) {
  const DeviceMeasures m{4960, 7016, 600, 600, 96, 96};
  for (const int client : {1000, 1569}) {
    for (const int zoom : {50, 100, 150, 200}) {
      const PreviewLayout layout = PreviewGeometry::Normal(m, zoom, client, 700);
      const Mapping map = PreviewGeometry::NormalMapping(m, zoom);
      // Multiply before dividing: at 50 % the integer quotient 48 / 96 would be 0.
      const int left = layout.page.left * map.viewportX / map.windowX;
      const int right = client - layout.page.right * map.viewportX / map.windowX;
      EXPECT_LE(std::abs(left - right), 3) << client << " at " << zoom << "%";
      EXPECT_GT(left, 5) << client << " at " << zoom << "%";
    }
  }
}

TEST(PreviewGeometry, TheWholePageFitsTheWindowInItsMiddle) {
  const DeviceMeasures m{4960, 7016, 600, 600, 96, 96};
  struct Case {
    int width, height, zoom;
  };
  // The page is about 0.71 as wide as it is high, so the height limits the fit in three cases and
  // the width in 600 x 1200.
  for (const Case c :
       {Case{800, 600, 100}, Case{800, 600, 150}, Case{600, 1200, 100}, Case{1583, 939, 50}}) {
    const std::optional<PreviewLayout> whole =
        PreviewGeometry::WholePage(m, c.zoom, c.width, c.height);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->horizontalRange, 0);
    EXPECT_EQ(whole->verticalRange, 0);
    const Mapping map = PreviewGeometry::WholePageMapping(m, c.zoom, c.width, c.height);
    // Cross products compare the two scales without rounding.
    EXPECT_EQ(map.windowX * map.viewportY, map.windowY * map.viewportX);  // not distorted
    auto device = [&](int units) { return units * map.viewportX / map.windowX; };
    const Rect& p = whole->page;
    const std::string seen = std::to_string(c.width) + "x" + std::to_string(c.height);
    // Inside the window, 5 pixels from its nearer sides, and as far from both sides of a pair.
    EXPECT_GE(device(p.left), 4) << seen;
    EXPECT_GE(device(p.top), 4) << seen;
    EXPECT_LE(device(p.right), c.width - 4) << seen;
    EXPECT_LE(device(p.bottom), c.height - 4) << seen;
    EXPECT_LE(std::abs(device(p.left) - (c.width - device(p.right))), 2) << seen;
    EXPECT_LE(std::abs(device(p.top) - (c.height - device(p.bottom))), 2) << seen;
    // Without this upper limit a page shrunk far too small would still pass the checks above.
    EXPECT_TRUE(std::min(device(p.left), device(p.top)) <= 6) << seen;
  }
  // A window without height yields no layout, so the result must be tested before it is
  // dereferenced.
  EXPECT_FALSE(PreviewGeometry::WholePage(m, 100, 800, 0));
  // Scroll positions are pixels, the rectangle logical: at 50 % 30 and 40 become 60 and 80 units,
  // so left is 10 - 60 = -50 and top 5 - 80 = -75.
  EXPECT_EQ(PreviewGeometry::Scrolled({10, 5, 110, 205}, 30, 40, 50), (Rect{-50, -75, 50, 125}));
  EXPECT_EQ(PreviewGeometry::ToLogical({30, 40}, 50), (Point{60, 80}));
}

}  // namespace
}  // namespace koval::pressroom
