#pragma once
// Where the console's buttons go in the main view, computed without widgets. The left panel is
// 250 pixels wide and the top band 40 high; group buttons stand in the panel, the function
// buttons of the chosen group to its right. Divisions truncate toward zero and come before the
// multiplications, as the layout has always placed them.
#include <QRect>
#include <vector>

namespace koval::client {

class ConsoleLayout {
 public:
  static constexpr int kPanelWidth = 250;
  static constexpr int kTopBand = 40;
  static constexpr int kMaxFunctionButtons = 8;

  // The rectangles (100 by 90 around each centre) of `count` function buttons, 1 to 8, in a
  // client area of width by height; none for another count.
  static std::vector<QRect> FunctionButtonRects(int width, int height, int count);
  // The centres of those buttons.
  static std::vector<QPoint> FunctionButtonCentres(int width, int height, int count);

  // Group button `index` as the view first creates it: 55 to 195 across, 25 high, 45 apart
  // from y 75.
  static QRect GroupButtonRect(int index);
  // Group button `index` of `groups` re-spaced evenly down a client area `height` high.
  static QRect SpacedGroupButtonRect(int index, int groups, int height);
};

}  // namespace koval::client
