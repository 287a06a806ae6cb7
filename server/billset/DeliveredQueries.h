#pragma once
// The query the account-set template carries beside the bill set's definitions: the tree query of
// stock costs (definition 82), made by the tree-query designer's generator and written as
// Billcore's tree-query creator writes one, and the list of the documents behind one of its
// figures (p_DW_KC_ShowDJ, the stock detail), which storing its layout makes. Run after the bill
// set's tables and the stock procedures exist.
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
// list follows the query it stores.
void UpgradeDeliveredQueries(db::Connection& db);

// The stock detail's document list made for the stock-cost query as delivered: the list follows
// the stored query (treequery::DocumentListStatement), and this one stands for the build's way of
// making it in the procedures' digest.
const std::string& DeliveredDocumentListStatement();

}  // namespace koval::delivered
