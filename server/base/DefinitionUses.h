#pragma once
// The account set's relation of uses: which definition (and which of its fields) is used by
// which. It is kept in ta_DefinitionUse, written from each definition's stored form in the
// transaction that writes the definition, and read by every check that asks who depends on a
// table or field before it is deleted or reshaped. This file is the one place that knows where in
// a stored definition its references to others live.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/db/Connection.h"

namespace koval::server {

// How a definition uses another.
enum class UseKind : int32_t {
  Lookup = 1,     // a field takes its values from a field of another table
  Order = 2,      // an order type on a bill type, matching and counting by its body fields
  Import = 3,     // a bill type that takes in bills of another (the set's order chains)
  TreeQuery = 4,  // a tree query's or ledger's columns and items, and its tree
  Source = 5,     // a bill query over a bill's rows, a bill of materials over a tree
  Role = 6,       // a stock or costing role: the set's stock and costing read the field
  System = 7,     // the system's own code reads the definition by its fixed number
};

// The user of a role and of a fixed number: the system itself, no definition.
inline constexpr int32_t kTheSystem = 0;
inline constexpr char kStockAndCostingName[] = "库存和成本计算";

// The relation's table, where it is missing.
void MakeUsesTable(db::Connection& db);

// The uses of the definitions written in the current transaction recorded again from their
// stored form, and those of definitions gone dropped. Every writer of definitions calls it before
// its transaction commits.
void RecordUsesOfWritten(db::Connection& db);
// Every definition's uses recorded again.
void RecordAllUses(db::Connection& db);

// A definition that uses one of some definitions, with the field of theirs it uses (0: the table
// as a whole) and how.
struct DefinitionUser {
  int32_t id = 0;
  std::string name;
  int32_t usedId = 0;
  int32_t usedField = 0;
  bool usedHead = false;  // a bill's head field (ta_billstruct), else a list or body field
  UseKind kind = UseKind::Lookup;
};
// Every use of the definitions `used` by a definition not in `except`, by the user's id.
std::vector<DefinitionUser> UsersOf(db::Connection& db, const std::vector<int32_t>& used,
                                    const std::vector<int32_t>& except);

// "'甲'、'乙'": each distinct name once, in the order given.
std::string NameList(const std::vector<std::string>& names);

}  // namespace koval::server
