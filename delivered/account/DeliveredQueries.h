#pragma once
// The queries the account-set template carries beside the bill set's definitions: the tree
// query of stock costs (definition 82), made by the tree-query designer's generator and written
// as Billcore's tree-query creator writes one, and the document list of the stock-detail dialog
// (p_DW_KC_ShowDJ). Run after the bill set's tables and stock procedures exist.
#include "platform/db/Connection.h"

namespace koval::delivered {

void CreateDeliveredQueries(db::Connection& db);

}  // namespace koval::delivered
