/*
 * Works out button positions from plain integers and keeps no state between calls. For function
 * buttons, FunctionButtonCentres picks the columns and rows by count, and FunctionButtonRects puts
 * a rectangle around each centre it returns. Group buttons have two independent placements with
 * the same left and right edges: one at a fixed pitch, one spread over a given height.
 */
#include "client/shell/ConsoleLayout.h"

#include <cmath>

namespace koval::client {
namespace {

constexpr int kGroupLeft = 55;
constexpr int kGroupRight = 195;
constexpr int kGroupTop = 75;
constexpr int kGroupHeight = 25;
constexpr int kGroupSpacing = 45;

QRect FromEdges(int left, int top, int right, int bottom) {
  return QRect(left, top, right - left, bottom - top);
}

}  // namespace

std::vector<QPoint> ConsoleLayout::FunctionButtonCentres(int width, int height, int count) {
  // The right-hand columns of three and four are measured from 200, not 250. At width 1050, a is
  // 100 and d is 106, so four columns stand at 350, 550, 730 and 942.
  const int a = (width - 250) / 8, b = (width - 250) / 6, c = (width - 200) / 6,
            d = (width - 200) / 8;
  const int y = height / 2;
  // At height 840 the two rows are centred at 340 and 540.
  const int y1 = 40 + 3 * ((height - 40) / 8), y2 = 40 + 5 * ((height - 40) / 8);
  const std::vector<int> two = {250 + 3 * a, 250 + 5 * a};
  const std::vector<int> three = {250 + b, 250 + 3 * b, 200 + 5 * c};
  const std::vector<int> four = {250 + a, 250 + 3 * a, 200 + 5 * d, 200 + 7 * d};
  auto rows = [](std::vector<int> first, int firstY, std::vector<int> second, int secondY) {
    std::vector<QPoint> centres;
    for (int x : first) centres.emplace_back(x, firstY);
    for (int x : second) centres.emplace_back(x, secondY);
    return centres;
  };
  switch (count) {
    case 1:
      return {QPoint(250 + (width - 250) / 2, y)};
    case 2:
      return rows(two, y, {}, 0);
    case 3:
      return rows(three, y, {}, 0);
    case 4:
      return rows(two, y1, two, y2);
    case 5:
      return rows(two, y1, three, y2);
    case 6:
      return rows(three, y1, three, y2);
    case 7:
      return rows(three, y1, four, y2);
    case 8:
      return rows(four, y1, four, y2);
    default:
      return {};
  }
}

std::vector<QRect> ConsoleLayout::FunctionButtonRects(int width, int height, int count) {
  std::vector<QRect> rects;
  for (const QPoint& centre : FunctionButtonCentres(width, height, count))
    rects.push_back(FromEdges(centre.x() - 50, centre.y() - 45, centre.x() + 50, centre.y() + 45));
  return rects;
}

QRect ConsoleLayout::GroupButtonRect(int index) {
  const int top = kGroupTop + kGroupSpacing * index;
  return FromEdges(kGroupLeft, top, kGroupRight, top + kGroupHeight);
}

QRect ConsoleLayout::SpacedGroupButtonRect(int index, int groups, int height) {
  // With height 675 and 5 groups the step is 600 / 6 = 100, so index 0 is centred at 175 and runs
  // from 162 to 187.
  const int centre = kGroupTop + ((height - kGroupTop) / (groups + 1)) * (index + 1);
  const int top = static_cast<int>(std::trunc(centre - 12.5));
  const int bottom = static_cast<int>(std::trunc(centre + 12.5));
  return FromEdges(kGroupLeft, top, kGroupRight, bottom);
}

}  // namespace koval::client
