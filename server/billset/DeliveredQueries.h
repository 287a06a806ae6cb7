#pragma once
// The query the account-set template carries beside the bill set's definitions: the tree query of
// stock costs (definition 82), made by the tree-query designer's generator and written as
// Billcore's tree-query creator writes one, and the list of the documents behind one of its
// figures (p_DW_KC_ShowDJ, the stock detail). Run after the bill set's tables exist.
#include <string>

#include "platform/db/Connection.h"

namespace koval::delivered {

void CreateDeliveredQueries(db::Connection& db);

// The stock-cost query as earlier builds delivered it, valued at the products' price: leaving out
// the arrival and the sales issue (when they moved the contracts' and orders' items), or counting
// them. What a set of such a build holds, for the upgrade to recognise.
enum class EarlierCostQuery { PricedWithoutArrivalAndIssue, Priced };
void CreateEarlierCostQuery(db::Connection& db, EarlierCostQuery which);

// A set whose stock-cost query is still one an earlier build delivered gets the query as it is
// delivered now, once its arrival and sales issue move products and its outbound bills have
// their cost fields; a query the implementer has changed since is left as it is. The document
// list is made anew for the query the set holds.
void UpgradeDeliveredQueries(db::Connection& db);

// The stock detail's document list: for the stock-cost query as delivered, the movements behind
// the figure of the column asked about (its quantity; an amount column, the quantity it values),
// each with the sign the column counts it by; for any other column, or a query that is not the
// delivered one, every movement in the period. Warehouse 0 lists every warehouse's.
void CreateDocumentList(db::Connection& db);
// Whether the stock-cost query the set holds is the one delivered (one read), and the statement
// that creates the document list for it (true) or for any other query (false).
bool HoldsDeliveredCostQuery(db::Connection& db);
// The same of the query's two stored grids (l_grid, l_grid1 of billstorage::kStockCostQuery),
// read by the caller.
bool IsDeliveredCostQuery(const std::string& headGrid, const std::string& itemGrid);
const std::string& DocumentListStatement(bool deliveredQuery);

}  // namespace koval::delivered
