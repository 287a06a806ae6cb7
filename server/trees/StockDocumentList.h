#pragma once
// The stock detail's document list (p_DW_KC_ShowDJ), asked with a grid column (tag) of the
// stock-cost tree query (billstorage::kStockCostQuery): the movements of the stock bills whose
// rows the figure of that column sums, each with the sign its item counts them by, in the
// item's window of dates. A figure made by a formula lists the documents of the columns it is
// made of; a column that sums nothing (the name) lists every movement in the period. The list
// is made from the query's stored layout whenever that layout is written (StoreLayout), so it
// follows the query a designer confirmed.
#include <string>

#include "platform/db/Connection.h"

namespace koval::treequery {

// The statement that creates the list for a layout of the query (its l_grid and l_grid1).
std::string DocumentListStatement(const std::string& headGrid, const std::string& itemGrid);

// Creates the list for the layout the set holds; without one every column lists every movement.
// The stock ledger it reads (p_item_moves) must exist.
void CreateDocumentList(db::Connection& db);

}  // namespace koval::treequery
