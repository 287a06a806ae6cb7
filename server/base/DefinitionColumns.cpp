/*
 * Maps the designers' type words to PostgreSQL column types and writes the SQL that tells which
 * stored values survive a change of type. KindOfColumnType reduces a type to a kind, FittedValue
 * writes the conversion between kinds and HoldsDataCondition tells what counts as data.
 * RowsHoldingData and RowsNotFitting join these into counts, after looking the column up in the
 * catalogue; a column not found there counts 0.
 */
#include "server/base/DefinitionColumns.h"

#include "common/FieldDefText.h"
#include "platform/db/Error.h"
#include "platform/text/Trim.h"
#include "server/base/DefinitionNames.h"

namespace koval::server {

std::string ColumnType(std::string_view dataType) {
  std::string word = text::AsciiLower(text::TrimRight(dataType));
  if (word == "varchar") return "varchar(200)";
  if (word == "int") return "int";
  if (word == "float") return "double precision";
  if (word == "datetime") return "timestamp";
  throw db::Error("字段类型不正确: " + std::string(dataType));
}

std::string HeadColumnType(std::string_view controlWord, int32_t lookup) {
  // A control with a lookup gets an int column whatever its word; only a varchar control without
  // one gets text.
  return ControlTypeToSql(text::TrimRight(controlWord)) == "varchar" && lookup == 0 ? "varchar(200)"
                                                                                    : "int";
}

ColumnKind KindOfColumnType(std::string_view type) {
  // Types are matched by their start because the catalogue writes them out, as in "character
  // varying(200)" or "timestamp without time zone". "int" is compared whole, since as a start it
  // would also take "interval" for an integer.
  const std::string word = text::AsciiLower(text::Trim(type));
  const auto starts = [&](std::string_view start) { return word.rfind(start, 0) == 0; };
  if (starts("varchar") || starts("character") || starts("text")) return ColumnKind::Text;
  if (word == "int" || starts("integer") || starts("smallint") || starts("bigint"))
    return ColumnKind::Integer;
  if (starts("double") || starts("real") || starts("numeric") || starts("float"))
    return ColumnKind::Real;
  if (starts("timestamp") || starts("date")) return ColumnKind::Time;
  return ColumnKind::Other;
}

// Not symmetric: an integer goes into a real column, but 2.5 has no place in an integer one.
bool KeepsValues(ColumnKind from, ColumnKind to) {
  return from == to || to == ColumnKind::Text ||
         (from == ColumnKind::Integer && to == ColumnKind::Real);
}

namespace {

// A text that reads as a figure, blanks around it allowed.
constexpr std::string_view kNumberPattern =
    "'^[[:space:]]*[+-]?([0-9]+[.]?[0-9]*|[.][0-9]+)"
    "([eE][+-]?[0-9]{1,3})?[[:space:]]*$'";

}  // namespace

std::string FittedValue(ColumnKind from, const std::string& type, const std::string& quotedColumn) {
  const ColumnKind to = KindOfColumnType(type);
  // A plain cast turns no stored value into null, so RowsNotFitting counts 0 for these pairs.
  if (KeepsValues(from, to)) return quotedColumn + "::" + type;
  // Kinds with no conversion, such as a time to an integer or a text to a time, give null for
  // every row, so each row holding data counts as not fitting.
  if ((from != ColumnKind::Real && from != ColumnKind::Text) ||
      (to != ColumnKind::Integer && to != ColumnKind::Real))
    return "null::" + type;
  // Through numeric, which holds any figure the pattern lets through, so the range is checked
  // before the cast that could fail. No subquery: an ALTER COLUMN's USING takes none.
  const std::string f = from == ColumnKind::Real ? quotedColumn + "::numeric"
                                                 : "btrim(" + quotedColumn + ")::numeric";
  // Neither CASE has an ELSE, so a figure that fails the test becomes null instead of an error. To
  // an integer, 12.0 gives 12, while 12.5 and 3000000000 give null.
  const std::string fitted =
      to == ColumnKind::Integer
          ? "case when " + f + " = trunc(" + f + ") and " + f +
                " between -2147483648 and 2147483647 then " + f + "::int end"
          : "case when abs(" + f + ") < 1e300 then " + f + "::double precision end";
  // A real column needs no pattern test, as its cast to numeric reads no text.
  if (from == ColumnKind::Real) return "(" + fitted + ")";
  // CASE alone fixes the order: the cast only once the pattern matched.
  return "(case when " + quotedColumn + " ~ " + std::string(kNumberPattern) + " then " + fitted +
         " end)";
}

int64_t RowsNotFitting(db::Connection& db, const std::string& table, const std::string& column,
                       const std::string& type) {
  const std::map<std::string, std::string> columns = CatalogColumns(db, table);
  // The map is keyed by the names as the catalogue has them, so the name is fitted and lower-cased
  // before the search.
  const auto found = columns.find(text::AsciiLower(FitIdentifier(column)));
  if (found == columns.end()) return 0;
  const ColumnKind kind = KindOfColumnType(found->second);
  const std::string quoted = SqlName(column);
  // Rows without data are left out first, so a blank that becomes null is no loss: of '12', 'abc'
  // and '' going to int, one row is counted.
  return db
      .Execute("select count(*)::int from " + SqlName(table) + " where " +
               HoldsDataCondition(kind, quoted) + " and " + FittedValue(kind, type, quoted) +
               " is null")
      .Fields(0)
      .AsInt();
}

// NULL, a blank text, 0 and 1900-01-01 count as no data. For kinds without such an empty value,
// anything but NULL is data.
std::string HoldsDataCondition(ColumnKind kind, const std::string& quotedColumn) {
  switch (kind) {
    case ColumnKind::Text:
      return "nullif(btrim(" + quotedColumn + "::text), '') is not null";
    case ColumnKind::Integer:
    case ColumnKind::Real:
      return "coalesce(" + quotedColumn + ", 0) <> 0";
    case ColumnKind::Time:
      return "coalesce(" + quotedColumn + ", '1900-01-01') <> '1900-01-01'";
    case ColumnKind::Other:
      break;
  }
  return quotedColumn + " is not null";
}

std::map<std::string, std::string> CatalogColumns(db::Connection& db, const std::string& table) {
  std::map<std::string, std::string> columns;
  // to_regclass gives NULL for a table that is not there, so the map comes back empty instead of
  // the query failing. The other conditions leave out system columns and dropped ones, which
  // pg_attribute still lists.
  for (db::Recordset rs = db.Execute(
           "select a.attname::text, format_type(a.atttypid, a.atttypmod) from pg_attribute as a"
           " where a.attrelid = to_regclass($1) and a.attnum > 0 and not a.attisdropped",
           {SqlName(table)});
       !rs.IsEOF(); rs.MoveNext())
    columns[rs.Fields(0).AsText()] = rs.Fields(1).AsText();
  return columns;
}

int64_t RowsHoldingData(db::Connection& db, const std::string& table, const std::string& column) {
  const std::map<std::string, std::string> columns = CatalogColumns(db, table);
  const auto found = columns.find(text::AsciiLower(FitIdentifier(column)));
  if (found == columns.end()) return 0;
  // The kind is taken from the column as it stands in the database, so the condition compares with
  // a value of the right type.
  const std::string condition =
      HoldsDataCondition(KindOfColumnType(found->second), SqlName(column));
  return db.Execute("select count(*)::int from " + SqlName(table) + " where " + condition)
      .Fields(0)
      .AsInt();
}

}  // namespace koval::server
