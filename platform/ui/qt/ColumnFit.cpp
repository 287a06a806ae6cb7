/*
 * Works out pixel widths for columns, which may grow but do not shrink and which stay hidden when
 * they are 0.
 */
#include "platform/ui/qt/ColumnFit.h"

#include <algorithm>

namespace koval::ui {

int FittedWidth(int width, const QFontMetrics& metrics, const QStringList& texts) {
  if (width <= 0) return width;
  int widest = 0;
  for (const QString& text : texts)
    for (const QString& line : text.split(u'\n'))
      widest = std::max(widest, metrics.horizontalAdvance(line));
  return std::max(width, widest + kCellPadding);
}

// Widths {100, 0, 50} in a room of 200 leave 50 spare: the shares round down to 33 and 16, and the
// last shown column takes the remaining 1, giving {133, 0, 67}.
std::vector<int> SharedOutWidths(std::vector<int> widths, int room) {
  long long total = 0;
  int last = -1;
  for (size_t i = 0; i < widths.size(); ++i)
    if (widths[i] > 0) {
      total += widths[i];
      last = static_cast<int>(i);
    }
  if (last < 0 || total >= room) return widths;
  const long long spare = room - total;
  long long given = 0;
  for (int& width : widths) {
    if (width <= 0) continue;
    const long long share = spare * width / total;
    width += static_cast<int>(share);
    given += share;
  }
  widths[static_cast<size_t>(last)] += static_cast<int>(spare - given);
  return widths;
}

}  // namespace koval::ui
