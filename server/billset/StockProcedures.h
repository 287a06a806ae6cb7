#pragma once
// The stock procedures of the delivered account set that the quantity checks before a save call:
// p_CPKC, p_YLKC, p_CPKC_rk, p_YLKC_rk, p_CPKC_rk1, p_YLKC_rk1 and p_checkxmcount; and those of
// the tree pickers: p_CPTreeKC, p_YLTreeKC and p_ckTreeKC. The stock-detail dialog's document list
// reads their ledger (DeliveredQueries.h).
#include <string>
#include <vector>

#include "platform/db/Connection.h"

namespace koval::delivered {

// Creates them, with the stock ledger they read (every movement, p_stock_moves; one item's,
// p_item_moves; several items', p_items_moves) and the indexes it reads through, on the
// connection's database, from the stock bills' definitions there; the bill tables of the bill set
// must exist already. Procedures already there are replaced and indexes already there kept, so an
// account set made by an earlier build is brought to what a new one has, and running it again
// changes nothing.
void CreateStockProcedures(db::Connection& db);

// The stock ledger made again from the stock bills' definitions, as each writer of one leaves
// them: what a bill's rows move follows what its definition holds.
void RemakeStockLedger(db::Connection& db);

// The statements that create the procedures and the ledger, in order, without the indexes, for
// the stock bills as the bill set delivers them.
std::vector<std::string> StockProcedureStatements();

}  // namespace koval::delivered
