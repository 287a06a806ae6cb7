#pragma once
// The bill window's body grid made from the bill type's body definition (its columns, their
// formulas and lookup columns, the widths saved for the account set) into the bill state, whose
// own work on the body (the current cell, rows, formulas and totals) the parts call.
#include <cstdint>
#include <string>
#include <vector>

#include "client/bill/BillServer.h"
#include "client/bill/BillSession.h"
#include "client/bill/BillWindowState.h"

namespace koval::client {

// The grid made again from the body definition: header rows, one total row, no current cell;
// the template choice forgotten (the window closes the open editor first).
void BuildBody(BillState& bill, BillServer& server, const BillSession& session);
// The formulas as the formula list of the bill type stores them.
void LoadBodyFormulas(BillState& bill, BillServer& server);
// The widths written for the account set; the next build of this bill type takes them.
void SaveBodyColumnWidths(const BillState& bill, const BillSession& session,
                          const std::vector<int>& twips);

}  // namespace koval::client
