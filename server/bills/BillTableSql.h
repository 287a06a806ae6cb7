#pragma once
// What the files of BillTable share: the quoted names of the bill tables and their columns, the
// definitions a bill type's fields are read from, the kind of value each column of a data table
// holds, and the lookup expression that shows a stored id as the text of its source row.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "platform/com/Variant.h"
#include "platform/db/Connection.h"
#include "server/base/ColumnRoom.h"
#include "server/base/DefinitionNames.h"

namespace koval::billtable {

using server::quoted::Column;
using server::quoted::Companion;
using server::quoted::HeadColumn;
using server::quoted::Table;

// The bill type whose definitions the fields of table tableID follow: its own, or for an order
// (either of its two tables) the bill type the order was defined on. Read on the method's own
// connection, so a failed look-up fails the call instead of reading another table's fields.
int32_t DefinitionOwner(db::Connection& db, int32_t tableID);
// The same rule as an SQL expression over the integer expression tableID (a bound "$1::int").
std::string DefinitionOwnerSql(std::string_view tableID);

// What a column holds, as the original database converted values for it: an empty text becomes 0
// in a number column and 1900-01-01 in a date column.
enum class ValueKind { Text, Number, Date };

class ColumnKinds {
 public:
  // The columns of the data table ta_<tableId>, read from the catalogue.
  static ColumnKinds Of(db::Connection& db, int32_t tableId);
  // Text for a column the table does not have (its statement then fails on the column).
  ValueKind Kind(std::string_view column) const;
  // What the column holds; a column the table does not have takes anything here.
  server::ColumnRoom Room(std::string_view column) const;
  // Both at once.
  std::pair<ValueKind, server::ColumnRoom> KindAndRoom(std::string_view column) const;
  // A column of the catalogue's type category ("N" numbers, "D" dates, any other text), with its
  // type's name and modifier.
  void Add(std::string column, std::string_view category, std::string_view typeName,
           int32_t typeModifier);
  bool empty() const { return kinds_.empty(); }

 private:
  struct Column {
    ValueKind kind;
    server::ColumnRoom room;
  };
  std::map<std::string, Column> kinds_;
};

// A select of the columns of the data tables named by the text expressions first and second
// (bound table names): l_column (lower case), l_category (the catalogue's type category),
// l_typename and l_typmod (the type's name and modifier) and l_first (whether it is a column of
// the first).
std::string ColumnKindsSql(std::string_view first, std::string_view second);

// The bound value of a text for a column of that kind.
std::string ValueFor(ValueKind kind, std::string_view text);

// Refuses (db::Error) a text its column cannot hold, in words naming it by `field`.
[[noreturn]] void RefuseValue(const server::ColumnRoom& room, std::string_view text,
                              std::string_view field);

// The bound value of a text for a column of the table, refused (db::Error) in words naming the
// value when the column cannot hold it. `field` names it: called only for a refusal.
template <class FieldName>
std::string CheckedValueFor(const ColumnKinds& kinds, std::string_view column,
                            std::string_view text, const FieldName& field) {
  const auto [kind, room] = kinds.KindAndRoom(column);
  if (!server::ValueFits(room, text)) RefuseValue(room, text, field());
  return ValueFor(kind, text);
}

// The highest bill number of ta_<tableID> plus one (1 for an empty table); and the query of it.
int32_t NextBillNumber(db::Connection& db, int32_t tableID);
std::string NextBillNumberSql(int32_t tableID);
// The readers' rule for billid: 1 means the lowest number stored (0 when none).
int32_t BillOrLowest(db::Connection& db, int32_t tableID, int32_t billid);

// The value of `shown` (an expression over the source row, aliased s) in the row of table
// sourceTable that `column` of the row aliased `row` names by its l_id. A column that is not a
// number is compared as text, as the original database converted it.
std::string LookupExpression(int32_t sourceTable, std::string_view shown, std::string_view row,
                             std::string_view column, ValueKind kind);
// The same for the single field sourceField of the source row.
std::string LookupField(int32_t sourceTable, int32_t sourceField, std::string_view row,
                        std::string_view column, ValueKind kind);

}  // namespace koval::billtable
