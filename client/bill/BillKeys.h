#pragma once
// The keys that move between the cells of the bill window's grid and its template list: a key
// pressed in the grid, or one the in-place editor hands on after its commit.
#include "client/bill/BillWindowState.h"
#include "client/widgets/InPlaceEditor.h"

namespace koval::client {

BillKey BillKeyOf(int qtKey);
BillKey BillKeyOf(EditorEvent event);

}  // namespace koval::client
