/*
 * Reads the catalogue at most once per table into a cache, decides from it whether a column or
 * table has to be made, and keeps that cache in step with its own changes. The marks of past
 * upgrades are read from and written to TA_Version. LockForRun belongs before the first catalogue
 * read, since columns cached earlier could predate what another run has just committed.
 */
#include "server/admin/quotawatch/SchemaChanges.h"

#include "platform/text/Trim.h"
#include "server/base/DefinitionNames.h"

namespace koval::quotawatch {
namespace {

constexpr std::string_view kCounterTable = "TA_Version";
constexpr std::string_view kCounterColumn = "schema_edition";

}  // namespace

void SchemaChanges::LockForRun() {
  // The key is a hash of a fixed text, so each run in this database asks for the same lock and
  // waits its turn. Being advisory, it holds back only sessions that ask for it too.
  db_.Execute("select pg_advisory_xact_lock(hashtextextended($1, 0))", {"koval.schema-upgrade"});
}

const std::optional<std::set<std::string>>& SchemaChanges::ColumnsOf(std::string_view table) {
  const std::string key = text::AsciiLower(table);
  auto known = columns_.find(key);
  if (known != columns_.end()) return known->second;

  // A table without columns still gives its one row, with no name.
  db::Recordset rs = db_.Execute(
      "select a.attname from pg_class c"
      " left join pg_attribute a on a.attrelid = c.oid and a.attnum > 0 and not a.attisdropped"
      " where c.oid = to_regclass($1) and c.relkind in ('r', 'p')",
      {key});
  // Stays nullopt when the query gives no row, which is how a missing table differs from one with
  // an empty set of columns.
  std::optional<std::set<std::string>> columns;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    if (!columns) columns.emplace();
    if (!rs.Fields(0).IsNull()) columns->insert(rs.Fields(0).AsText());
  }
  // Absence is cached as well, so a table created later stays missing here until its entry is
  // erased.
  return columns_[key] = std::move(columns);
}

bool SchemaChanges::TableExists(std::string_view table) {
  return ColumnsOf(table).has_value();
}

bool SchemaChanges::AddColumn(std::string_view table, std::string_view column,
                              std::string_view type) {
  const auto& columns = ColumnsOf(table);
  const std::string name = text::AsciiLower(column);
  if (columns && columns->count(name)) return false;
  // Without the table this fails with the server's own words, as it should.
  db_.Execute("alter table " + server::SqlName(table) + " add column " + server::SqlName(name) +
              " " + std::string(type));
  // Keeps the cache true, so a later step naming the same column skips the alter instead of
  // failing on a duplicate.
  columns_[text::AsciiLower(table)]->insert(name);
  return true;
}

void SchemaChanges::AddColumns(std::span<const ColumnStep> steps) {
  for (const ColumnStep& step : steps) AddColumn(step.table, step.column, step.type);
}

void SchemaChanges::CreateTable(std::string_view table, std::string_view columns) {
  if (TableExists(table)) return;
  db_.Execute("create table " + server::SqlName(table) + " (" + std::string(columns) + ")");
  // The check above has cached this table as missing; dropping the entry makes the next question
  // read its new columns.
  columns_.erase(text::AsciiLower(table));
}

void SchemaChanges::WidenText(std::string_view table, std::string_view column, int width) {
  const std::string type = "varchar(" + std::to_string(width) + ")";
  // A column added just now already has the full width.
  if (AddColumn(table, column, type)) return;
  db::Recordset rs = db_.Execute(
      "select data_type, coalesce(character_maximum_length, 0) from information_schema.columns"
      " where table_schema = current_schema() and table_name = $1 and column_name = $2",
      {text::AsciiLower(table), text::AsciiLower(column)});
  if (rs.IsEOF()) return;
  const std::string dataType = rs.Fields(0).AsText();
  const bool bounded = dataType == "character varying" || dataType == "character";
  // For width 40, varchar(20) goes on to be altered while varchar(50) stays. An unbounded text
  // column reports length 0, which would pass for too narrow without the test on its type.
  if (!bounded || rs.Fields(1).AsInt() >= width) return;
  const std::string name = server::SqlName(text::AsciiLower(column));
  db_.Execute("alter table " + server::SqlName(table) + " alter column " + name + " type " + type +
              " using rtrim(coalesce(" + name + ", ''))");
}

std::vector<int32_t> SchemaChanges::DefinitionIds(std::initializer_list<int32_t> kinds) {
  db::Recordset rs =
      db_.Execute("select l_id from ta_tablename where l_type = any($1) order by l_id",
                  {db::Param::IntArray(std::vector<int32_t>(kinds))});
  std::vector<int32_t> ids;
  for (; !rs.IsEOF(); rs.MoveNext()) ids.push_back(rs.Fields(0).AsInt());
  return ids;
}

// Unlike ReadMarks this may alter the table, because its select names the column outright and
// would fail without it.
int32_t SchemaChanges::SchemaEdition() {
  // A database made before the counter existed gets it here; it then reads as never written.
  AddColumn(kCounterTable, kCounterColumn, "integer");
  db::Recordset rs = db_.Execute("select coalesce(schema_edition, 0) from TA_Version limit 1");
  return rs.IsEOF() ? 0 : rs.Fields(0).AsInt();
}

SchemaChanges::Marks SchemaChanges::ReadMarks() {
  // A row as one value holds the columns it has, whichever they are.
  db::Recordset rs = db_.Execute(
      "select coalesce((v->>'schema_edition')::int, 0), coalesce(v->>'procedures_digest', ''),"
      " coalesce((v->>'delivered_edition')::int, 0)"
      " from (select to_jsonb(t) as v from TA_Version as t limit 1) as r");
  // Without a version row the marks keep their defaults, 0 and empty, the same as for a set never
  // marked.
  if (rs.IsEOF()) return {};
  return {rs.Fields(0).AsInt(), rs.Fields(1).AsText(), rs.Fields(2).AsInt()};
}

// "is distinct from" also matches a NULL digest, which "<>" would pass over, and leaves a row
// alone that already holds this value, so repeating the call writes nothing.
void SchemaChanges::SetProceduresDigest(const std::string& digest) {
  db_.Execute(
      "update TA_Version set procedures_digest = $1 where procedures_digest is distinct from $1",
      {digest});
}

void SchemaChanges::SetDeliveredEdition(int32_t edition) {
  db_.Execute(
      "update TA_Version set delivered_edition = $1 where delivered_edition is distinct from $1",
      {edition});
}

void SchemaChanges::SetSchemaEdition(int32_t edition) {
  // No row, no counter: the run repeats in full next time, as it always did.
  db_.Execute("update TA_Version set schema_edition = $1 where schema_edition is distinct from $1",
              {edition});
}

}  // namespace koval::quotawatch
