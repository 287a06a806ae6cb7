#pragma once
// Shows a QueryGrid on the windows' FlexGrid and reads back what the operator changed there (the
// column widths). Twips become pixels at 15 twips a pixel.
#include <vector>

#include "client/query/QueryGrid.h"
#include "platform/ui/qt/FlexGrid.h"

namespace koval::client::query {

void ShowGrid(const QueryGrid& grid, ui::FlexGrid& view);
// Every column's width in twips, from column 0.
std::vector<int> ViewWidths(const ui::FlexGrid& view);
// The view's widths into the grid (before it is shown again).
void TakeWidths(QueryGrid& grid, const ui::FlexGrid& view);

}  // namespace koval::client::query
