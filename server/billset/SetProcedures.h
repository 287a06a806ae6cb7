#pragma once
// The procedures an account set holds from the build that made or last upgraded it: the stock
// procedures (StockProcedures.h) and the stock detail's document list for the stock-cost query the
// set holds (DeliveredQueries.h). The set keeps a digest of the statements that made them, so a
// login tells by reading alone whether this build's differ, and re-creates them only then.
#include <string>

#include "platform/db/Connection.h"

namespace koval::delivered {

// This build's digest of them for the set on the connection; it only reads the set.
std::string SetProceduresDigest(db::Connection& db);
// The same for a set whose stock-cost query is the delivered one or not (IsDeliveredCostQuery).
const std::string& SetProceduresDigest(bool deliveredCostQuery);

// Creates them, with the indexes the stock ledger reads through; answers their digest. The bill
// tables of the bill set must exist already, as for CreateStockProcedures.
std::string CreateSetProcedures(db::Connection& db);

}  // namespace koval::delivered
