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

}  // namespace koval::ui
