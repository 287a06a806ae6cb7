#pragma once
// How one field value becomes a grid cell's text. Billcore and Gatehouse differ, and a few
// Gatehouse readers differ again; each reader names its rule.
#include <string>
#include <string_view>

#include "platform/com/Variant.h"
#include "platform/db/Recordset.h"

namespace koval {

enum class CellRule {
  // Integers "%d", reals "%.8f", dates "%4d-%02d-%02d" with 1900-01-01 empty, texts without
  // trailing blanks, everything else empty.
  Billcore,
  // Integers "%d", dates without the 1900-01-01 rule, texts trimmed at both ends, reals empty.
  GatehouseTrimBoth,
  // As GatehouseTrimBoth, texts losing trailing blanks only.
  GatehouseTrimRight,
  // As GatehouseTrimBoth, texts kept as they are.
  GatehouseAsIs,
  // Every value as "%d".
  IntegerAll,
};

std::string CellText(const db::Field& field, CellRule rule);
// The same without a copy: a view of the field's own text where the rule keeps it as the server
// sent it (an integer that fits 32 bits, a text), else of `scratch`, which it writes.
std::string_view CellTextView(const db::Field& field, CellRule rule, std::string& scratch);

// "%4d-%02d-%02d"
std::string DateText(const db::DateTime& date);

// Reads the recordset to its end, C cells per row in select-list order, into a PackedGrid.
Variant GridFromRecordset(db::Recordset& rs, int columns, CellRule rule);

}  // namespace koval
