#pragma once
// The columns generated for fields, as the definition writer makes them and as a modification
// finds them again in the catalogue: the column type of a field's type word or head control, the
// kind of value a column holds, which change of kind keeps the values, and which stored values
// count as data.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/db/Connection.h"

namespace koval::server {

// The column type of a field's stored type word ("varchar", "int", "float", "datetime");
// another word is refused (db::Error).
std::string ColumnType(std::string_view dataType);

// A head control's column: text for an edit box that looks nothing up, an integer for
// everything else (lookups, numbers, combos, dates).
std::string HeadColumnType(std::string_view controlWord, int32_t lookup);

enum class ColumnKind { Text, Integer, Real, Time, Other };

// The kind of a column type, as written here or as the catalogue formats it.
ColumnKind KindOfColumnType(std::string_view type);

// Whether every value of the one kind is kept when the column becomes the other.
bool KeepsValues(ColumnKind from, ColumnKind to);

// The SQL of a column's value (`quotedColumn`, of kind `from`) as the column type `type` holds
// it: NULL where the value does not fit (a fraction or a figure out of range made a whole number,
// a text that is no number made one, any value made a time from another kind).
std::string FittedValue(ColumnKind from, const std::string& type, const std::string& quotedColumn);

// The rows whose column holds data that FittedValue cannot carry into `type`; 0 when table or
// column does not exist.
int64_t RowsNotFitting(db::Connection& db, const std::string& table, const std::string& column,
                       const std::string& type);

// The condition true for a row whose column holds data: a text not blank, a number not 0, a
// time not the empty date 1900-01-01.
std::string HoldsDataCondition(ColumnKind kind, const std::string& quotedColumn);

// The columns of a table as the catalogue has them: name (lower case) to formatted type; none
// when there is no such table.
std::map<std::string, std::string> CatalogColumns(db::Connection& db, const std::string& table);

// The rows of the table whose column holds data; 0 when table or column does not exist.
int64_t RowsHoldingData(db::Connection& db, const std::string& table, const std::string& column);

}  // namespace koval::server
