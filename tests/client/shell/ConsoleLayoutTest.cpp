// Where the console's function and group buttons go.
#include <gtest/gtest.h>

#include "client/shell/ConsoleLayout.h"

namespace koval::client {
namespace {

// The coordinates keep the order of the centres, so comparing them also checks which button stands
// where.
std::vector<int> Xs(const std::vector<QPoint>& centres) {
  std::vector<int> xs;
  for (const QPoint& p : centres) xs.push_back(p.x());
  return xs;
}

std::vector<int> Ys(const std::vector<QPoint>& centres) {
  std::vector<int> ys;
  for (const QPoint& p : centres) ys.push_back(p.y());
  return ys;
}

TEST(ConsoleLayout, FunctionButtonsStandInTheArrangementOfTheirCount) {
  // Up to three buttons share one row at half the height. From four on there are two rows, listed
  // top row first, and an odd count gives its extra button to the lower row: 7 is 3 above and 4
  // below. Counts of 0 and 9 give no centres.
  struct Case {
    int width, height, count;
    std::vector<int> xs, ys;
  } cases[] = {
      {1024, 700, 1, {637}, {350}},
      {1024, 700, 2, {538, 730}, {350, 350}},
      {1024, 700, 3, {379, 637, 885}, {350, 350, 350}},
      {1024, 700, 4, {538, 730, 538, 730}, {286, 286, 450, 450}},
      {1024, 700, 5, {538, 730, 379, 637, 885}, {286, 286, 450, 450, 450}},
      {1024, 700, 6, {379, 637, 885, 379, 637, 885}, {286, 286, 286, 450, 450, 450}},
      {1024, 700, 7, {379, 637, 885, 346, 538, 715, 921}, {286, 286, 286, 450, 450, 450, 450}},
      {1024,
       700,
       8,
       {346, 538, 715, 921, 346, 538, 715, 921},
       {286, 286, 286, 286, 450, 450, 450, 450}},
      // Each division truncates before it is multiplied.
      {1040,
       707,
       8,
       {348, 544, 725, 935, 348, 544, 725, 935},
       {289, 289, 289, 289, 455, 455, 455, 455}},
      {1024, 700, 0, {}, {}},
      {1024, 700, 9, {}, {}},
  };
  for (const Case& c : cases) {
    const auto centres = ConsoleLayout::FunctionButtonCentres(c.width, c.height, c.count);
    EXPECT_EQ(Xs(centres), c.xs) << c.width << "x" << c.height << " n=" << c.count;
    EXPECT_EQ(Ys(centres), c.ys) << c.width << "x" << c.height << " n=" << c.count;
  }
  // A button is 100 by 90 around its centre: 637 - 50 = 587 and 350 - 45 = 305.
  const auto rects = ConsoleLayout::FunctionButtonRects(1024, 700, 1);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0], QRect(587, 305, 100, 90));
}

TEST(ConsoleLayout, GroupButtonsStackFromY75AndReSpaceEvenly) {
  EXPECT_EQ(ConsoleLayout::GroupButtonRect(0), QRect(55, 75, 140, 25));
  // The tops lie 45 apart: 75 + 14 * 45 = 705.
  EXPECT_EQ(ConsoleLayout::GroupButtonRect(14), QRect(55, 705, 140, 25));  // down to y 730
  // The height below y 75 is split into groups + 1 parts. For 3 groups at height 675 a part is
  // (675 - 75) / 4 = 150, so index 2 is centred at 75 + 3 * 150 = 525 and runs from 512 to 537.
  struct Case {
    int index, groups, height, top, bottom;
  } cases[] = {
      {0, 3, 675, 212, 237},  // centre 225: 12.5 either side, truncated
      {2, 3, 675, 512, 537},
      {0, 1, 75, 62, 87},  // centre 75
      {0, 2, 40, 51, 76},  // a view lower than the first centre: (40 - 75) / 3 is -11
  };
  for (const Case& c : cases) {
    const QRect r = ConsoleLayout::SpacedGroupButtonRect(c.index, c.groups, c.height);
    EXPECT_EQ(r.left(), 55);
    // QRect::right() is x + width - 1, so the far edge is taken as a sum instead.
    EXPECT_EQ(r.x() + r.width(), 195);
    EXPECT_EQ(r.y(), c.top) << c.index << "/" << c.groups << " h " << c.height;
    EXPECT_EQ(r.y() + r.height(), c.bottom) << c.index << "/" << c.groups << " h " << c.height;
  }
}

}  // namespace
}  // namespace koval::client
