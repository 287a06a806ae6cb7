#pragma once
// The query the account-set template carries beside the bill set's definitions: the tree query of
// stock costs (definition 82), made by the tree-query designer's generator and written as
// Billcore's tree-query creator writes one. Run after the bill set's tables exist.
#include <cstdint>
#include <span>

#include "platform/db/Connection.h"

namespace koval::delivered {

// The bills left out are counted in no column of the query (as the last build's sets have it
// when given BillsLeftOutBefore()).
void CreateDeliveredQueries(db::Connection& db, std::span<const int32_t> leftOut = {});
std::span<const int32_t> BillsLeftOutBefore();

// A set made by the last build, whose query left out the arrival and the sales issue when they
// moved the contracts' and orders' items: once both move products, the query counts them too.
// A query the implementer has changed since is left as it is.
void UpgradeDeliveredQueries(db::Connection& db);

}  // namespace koval::delivered
