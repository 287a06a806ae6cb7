#pragma once
// The procedures an account set holds from the build that made or last upgraded it: the stock
// procedures (StockProcedures.h) and the stock detail's document list for the stock-cost query the
// set holds (server/trees/StockDocumentList.h). The set keeps a digest of this build's statements,
// so a login tells by reading alone whether this build's differ, and re-creates them only then.
// The document list follows the query whenever its layout is stored, and the stock ledger the
// stock bills whenever one is modified; the digest takes both as made for the delivered set,
// which tells one build's way of making them from another's.
#include <string>

#include "platform/db/Connection.h"

namespace koval::delivered {

// This build's digest of them.
const std::string& SetProceduresDigest();

// Creates them, with the indexes the stock ledger reads through; answers their digest. The bill
// tables of the bill set must exist already, as for CreateStockProcedures.
std::string CreateSetProcedures(db::Connection& db);

}  // namespace koval::delivered
