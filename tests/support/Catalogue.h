#pragma once
// What PostgreSQL's catalogue says about the tables and views of a database, in forms a test can
// compare whole: "name type" per column in table order.
#include <string>
#include <vector>

#include "platform/db/Connection.h"

namespace koval::test {

// The columns of a table or view, each "name type" (types as format_type writes them), in order;
// empty when there is no such relation.
std::vector<std::string> Columns(db::Connection& db, const std::string& relation);

// The relations of one kind ("r" tables, "v" views) whose names start with the prefix, sorted.
std::vector<std::string> Relations(db::Connection& db, const std::string& kind,
                                   const std::string& prefix);

// The rows of a query, each row its cells joined by "|" (NULL as "null").
std::vector<std::string> Rows(db::Connection& db, const std::string& sql,
                              const db::Params& params = {});

// The cells of such a row.
std::vector<std::string> Cells(const std::string& row);

}  // namespace koval::test
