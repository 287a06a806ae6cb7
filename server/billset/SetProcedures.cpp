#include "server/billset/SetProcedures.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "server/billset/DeliveredQueries.h"
#include "server/billset/StockProcedures.h"
#include "server/trees/StockDocumentList.h"

namespace koval::delivered {
namespace {

std::vector<std::string> Statements() {
  std::vector<std::string> statements = StockProcedureStatements();
  statements.push_back(DeliveredDocumentListStatement());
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

// This build's statements are the same at every login: their digest is made once.
const std::string& SetProceduresDigest() {
  static const std::string digest = Digest(Statements());
  return digest;
}

std::string CreateSetProcedures(db::Connection& db) {
  CreateStockProcedures(db);
  // The document list, after the ledger it reads.
  treequery::CreateDocumentList(db);
  return SetProceduresDigest();
}

}  // namespace koval::delivered
