#pragma once
// The warehouse a stock bill's rows move stock in or out of: a bill with rows is stored only with
// the warehouse its stock role reads, in its head or in each row, so no stock is counted in no
// warehouse. Other empty fields stay as the definitions allow.
#include <cstdint>
#include <string>
#include <vector>

#include "common/BillDataText.h"

namespace koval::billtable {

// The values as a save sends them, beside the columns (ll_<id>, l_<id>) and the names the bill
// shows them by. Throws db::Error naming the first warehouse left empty.
void RequireStockWarehouse(int32_t tableID, const std::vector<std::string>& headColumns,
                           const std::vector<std::string>& headNames, const BillDataRow& head,
                           const std::vector<std::string>& bodyColumns,
                           const std::vector<std::string>& bodyNames,
                           const std::vector<BillDataRow>& rows);

}  // namespace koval::billtable
