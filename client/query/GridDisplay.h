#pragma once
// Shows a QueryGrid on the windows' FlexGrid and reads back what the operator changed there (the
// column widths). Twips become pixels at 15 twips a pixel.
#include <QFontMetrics>
#include <QStringList>
#include <vector>

#include "client/query/QueryGrid.h"
#include "platform/ui/qt/FlexGrid.h"

namespace koval::client::query {

void ShowGrid(const QueryGrid& grid, ui::FlexGrid& view);
// Only the colours of one row (a marked row that moved), leaving the rest of the view as it is:
// a grid built anew under the pointer would swallow the click that makes a double click.
void ShowRowColours(const QueryGrid& grid, ui::FlexGrid& view, int row);
// The width (pixels) a shown column needs for its texts: at least `width`, wider when a text
// would not fit, so a date keeps its audit mark and an amount never reads "1,…". A hidden column
// (width 0) stays hidden. Texts may hold several lines.
int FittedWidth(int width, const QFontMetrics& metrics, const QStringList& texts);
// The rows a fit looks at: the first ones and the last (the totals row).
constexpr int kFittedRows = 1000;

// Every column's width in twips, from column 0.
std::vector<int> ViewWidths(const ui::FlexGrid& view);
// The view's widths into the grid (before it is shown again).
void TakeWidths(QueryGrid& grid, const ui::FlexGrid& view);

}  // namespace koval::client::query
