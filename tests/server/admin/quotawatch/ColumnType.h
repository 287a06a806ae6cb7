#pragma once
// The type of one column as the catalogue writes it, or "missing".
#include <string>

#include "platform/db/Connection.h"
#include "tests/support/Catalogue.h"

namespace koval::test {

inline std::string ColumnType(db::Connection& db, const std::string& table,
                              const std::string& column) {
  std::vector<std::string> type =
      Rows(db,
           "select format_type(a.atttypid, a.atttypmod) from pg_attribute a"
           " where a.attrelid = to_regclass($1) and a.attname = $2 and not a.attisdropped",
           {table, column});
  return type.empty() ? "missing" : type.front();
}

}  // namespace koval::test
