#include "server/billset/SetProcedures.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "server/billset/DeliveredQueries.h"
#include "server/billset/StockProcedures.h"

namespace koval::delivered {
namespace {

std::vector<std::string> Statements(bool deliveredQuery) {
  std::vector<std::string> statements = StockProcedureStatements();
  statements.push_back(DocumentListStatement(deliveredQuery));
  return statements;
}

// FNV-1a over 64 bits: the same for the same text in every build, which a hash of the standard
// library is not bound to be.
std::string Digest(const std::vector<std::string>& statements) {
  uint64_t hash = 14695981039346656037ULL;
  const auto add = [&](unsigned char byte) {
    hash ^= byte;
    hash *= 1099511628211ULL;
  };
  for (const std::string& statement : statements) {
    for (char c : statement) add(static_cast<unsigned char>(c));
    add(0);  // so that moving text from one statement to the next changes the digest
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace

// This build's statements are the same at every login: their digests are made once.
const std::string& SetProceduresDigest(bool deliveredCostQuery) {
  static const std::string digests[] = {Digest(Statements(false)), Digest(Statements(true))};
  return digests[deliveredCostQuery ? 1 : 0];
}

std::string SetProceduresDigest(db::Connection& db) {
  return SetProceduresDigest(HoldsDeliveredCostQuery(db));
}

std::string CreateSetProcedures(db::Connection& db) {
  CreateStockProcedures(db);
  const bool deliveredQuery = HoldsDeliveredCostQuery(db);
  // The document list, after the ledger it reads.
  db.Execute(DocumentListStatement(deliveredQuery));
  return SetProceduresDigest(deliveredQuery);
}

}  // namespace koval::delivered
