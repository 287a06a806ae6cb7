#pragma once
// Shows a QueryGrid on the windows' FlexGrid and reads back what the operator changed there (the
// column widths). Twips become pixels at 15 twips a pixel.
#include <vector>

#include "client/query/QueryGrid.h"
#include "client/widgets/PinnedTotals.h"
#include "platform/ui/qt/FlexGrid.h"

namespace koval::client::query {

void ShowGrid(const QueryGrid& grid, ui::FlexGrid& view);
// Only the colours of one row (a marked row that moved), leaving the rest of the view as it is:
// a grid built anew under the pointer would swallow the click that makes a double click.
void ShowRowColours(const QueryGrid& grid, ui::FlexGrid& view, int row);

// Pins the view's totals row under its rows while its last row is one ("合计" heads it).
PinnedTotals& PinTotals(ui::FlexGrid& view);
bool EndsWithTotals(const ui::FlexGrid& view);

// Every column's width in twips, from column 0.
std::vector<int> ViewWidths(const ui::FlexGrid& view);
// The view's widths into the grid (before it is shown again).
void TakeWidths(QueryGrid& grid, const ui::FlexGrid& view);

}  // namespace koval::client::query
