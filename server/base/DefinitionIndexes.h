#pragma once
// The indexes the generated tables are read by. A bill or order type's head by bill number (a
// bill's load, save and delete, the stock procedures' joins) and in the bill query's order (date,
// the date's serial with none first, number), its detail table by bill number and line; a tree's
// nodes and rows, and a basic table's rows, by id (every lookup of a bill line or a head field
// reads one row by its id), and a tree's rows by their node. The creators make them with the
// tables; the login upgrade gives them to tables made before.
#include <cstdint>
#include <vector>

#include "platform/db/Connection.h"

namespace koval::server {

// Makes the missing indexes of the definitions `ids`, all of kind `kind` (a bill, an order, a
// tree, a simple tree or a basic table; another kind has none): the tables of a bill, an order
// or a tree are the definition's own and the one after it. A table that is not there, or that
// lacks a column an index is made on, is passed over. An index already there is not asked for
// again: creating one, even one that exists, locks its table against writes until the
// transaction ends.
void IndexDefinitionTables(db::Connection& db, int32_t kind, const std::vector<int32_t>& ids);

}  // namespace koval::server
