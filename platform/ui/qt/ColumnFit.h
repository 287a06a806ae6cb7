#pragma once
// How wide a column of a grid or list must be to show its texts whole, the one rule every view
// of the client widens its columns by: never narrower than it was set, wide enough for its
// longest text (any line of it) and the room a cell keeps beside its text, so a date keeps its
// audit mark, an amount never reads "1,…" and a name is never cut. A hidden column (width 0)
// stays hidden.
//
//   grid.setColumnWidth(c, ui::FittedWidth(grid.columnWidth(c), grid.fontMetrics(), texts));
#include <QFontMetrics>
#include <QStringList>
#include <vector>

namespace koval::ui {

// The room a cell keeps beside its text, in pixels.
inline constexpr int kCellPadding = 10;
// The rows a fit looks at: the first ones and the last (a totals row); a view of many rows
// measures no more.
inline constexpr int kFittedRows = 1000;

int FittedWidth(int width, const QFontMetrics& metrics, const QStringList& texts);

// The widths of a view's columns with the room they leave of `room` shared out over the shown
// ones, each in proportion to its width (the rounding's rest to the last), so no part of the view
// stays empty beside them; as they were when they fill the room or more.
std::vector<int> SharedOutWidths(std::vector<int> widths, int room);

}  // namespace koval::ui
