#pragma once
// The query the account-set template carries beside the bill set's definitions: the tree query of
// stock costs (definition 82), made by the tree-query designer's generator and written as
// Billcore's tree-query creator writes one. Run after the bill set's tables exist.
#include "platform/db/Connection.h"

namespace koval::delivered {

void CreateDeliveredQueries(db::Connection& db);

}  // namespace koval::delivered
