#pragma once
// A bill's templates hold their cells and lookup ids by the place of the grid's columns; a
// modification that inserts, removes or moves a body field moves them along with their fields.
#include <cstdint>
#include <vector>

#include "platform/db/Connection.h"

namespace koval::server {

// One column of a bill's grid: its body field and the table it looks values up in (0: none).
struct TemplateColumn {
  int32_t field = 0;
  int32_t source = 0;
  bool operator==(const TemplateColumn&) const = default;
};

// The body's fields in the order the grid shows them.
std::vector<TemplateColumn> TemplateColumnsOf(db::Connection& db, int32_t body);

// The templates of bill type `bill`, stored for the columns `before`, moved to the columns its
// body has now: each cell, lookup id and the accumulate column go with their field; a removed
// field's go, and so do the cells and ids of a field that looks values up in another table.
void MoveBillTemplates(db::Connection& db, int32_t bill, const std::vector<TemplateColumn>& before);

}  // namespace koval::server
