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

std::vector<int> SharedOut(std::vector<int> widths, int first, int room) {
  long long shown = 0;
  int last = -1;
  for (int c = std::max(0, first); c < static_cast<int>(widths.size()); ++c)
    if (widths[c] > 0) {
      shown += widths[c];
      last = c;
    }
  if (room <= 0 || last < 0) return widths;
  int given = 0;
  for (int c = std::max(0, first); c < last; ++c) {
    if (widths[c] <= 0) continue;
    const int share = static_cast<int>(room * static_cast<long long>(widths[c]) / shown);
    widths[c] += share;
    given += share;
  }
  // What rounding left goes to the last shown column.
  widths[last] += room - given;
  return widths;
}

}  // namespace koval::ui
