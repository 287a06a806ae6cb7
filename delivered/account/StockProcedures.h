#pragma once
// The stock procedures of the delivered account set that the quantity checks before a save call:
// p_CPKC, p_YLKC, p_CPKC_rk, p_YLKC_rk, p_CPKC_rk1, p_YLKC_rk1 and p_checkxmcount; and those of
// the tree pickers: p_CPTreeKC, p_YLTreeKC and p_ckTreeKC.
#include "platform/db/Connection.h"

namespace koval::delivered {

// Creates them, with the stock ledger they read, on the connection's database; the bill tables
// of the bill set must exist already.
void CreateStockProcedures(db::Connection& db);

}  // namespace koval::delivered
