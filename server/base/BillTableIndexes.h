#pragma once
// The indexes a bill or order type's two tables are read by: the head by bill number (a bill's
// load, save and delete, the stock procedures' joins) and in the bill query's order (date, the
// date's serial with none first, number), the detail table by bill number and line. The
// creators make them with the tables; the login upgrade gives them to tables made before.
#include <cstdint>
#include <vector>

#include "platform/db/Connection.h"

namespace koval::server {

// Makes those of the heads `heads` and of their detail tables (head + 1) that are missing. A
// table that is not there, or that lacks a column an index is made on, is passed over. An index
// already there is not asked for again: creating one, even one that exists, locks its table
// against writes until the transaction ends.
void IndexBillTables(db::Connection& db, const std::vector<int32_t>& heads);

}  // namespace koval::server
