/*
 * Finds with one catalogue query which indexes the given definitions still lack, then creates just
 * those. The kind picks a constant list that gives each index's table, suffix and columns. The
 * query returns positions in that list, and the second half turns them back into entries, so both
 * must use the same span. Table and index names are built twice, in SQL for the check and in C++
 * for the creation, and have to agree.
 */
#include "server/base/DefinitionIndexes.h"

#include <span>
#include <string>

#include "server/base/DefinitionNames.h"
#include "server/base/DefinitionWriter.h"

namespace koval::server {
namespace {

struct IndexSpec {
  int32_t tableOffset;  // 0 the definition's table, 1 the one after it
  std::string_view suffix;
  std::string_view columns;  // as CREATE INDEX takes them
  std::string_view needs;    // the columns they read, lower case, as an SQL array
};

// The coalesce sorts bills without a date serial, as the lowest integer, ahead of the others of
// the same date. A query can take its order from this index only if it sorts by the same
// expression.
constexpr IndexSpec kBillIndexes[] = {
    {0, "_billid", "l_billid", "array['l_billid']"},
    {0, "_date", "l_date, (coalesce(l_BillDateID, '-2147483648'::int)), l_billid",
     "array['l_date', 'l_billdateid', 'l_billid']"},
    {1, "_billid", "l_billid, l_id", "array['l_billid', 'l_id']"},
};
constexpr IndexSpec kTreeIndexes[] = {
    {0, "_id", "l_id", "array['l_id']"},
    {1, "_id", "l_id", "array['l_id']"},
    {1, "_firstid", "l_firstid", "array['l_firstid']"},
};
constexpr IndexSpec kRowIndexes[] = {{0, "_id", "l_id", "array['l_id']"}};

std::span<const IndexSpec> IndexesOf(int32_t definitionKind) {
  switch (definitionKind) {
    case kind::kBill:
    case kind::kOrder:
      return kBillIndexes;
    case kind::kTree:
      return kTreeIndexes;
    case kind::kBasic:
    case kind::kSimpleTree:
      return kRowIndexes;
    default:
      return {};
  }
}

}  // namespace

void IndexDefinitionTables(db::Connection& db, int32_t kind, const std::vector<int32_t>& ids) {
  const std::span<const IndexSpec> specs = IndexesOf(kind);
  if (ids.empty() || specs.empty()) return;
  std::string wanted;
  for (size_t i = 0; i < specs.size(); ++i) {
    const std::string table = "'ta_' || (d + " + std::to_string(specs[i].tableOffset) + ")";
    wanted += std::string(i ? " union all " : "") + "select " + std::to_string(i) +
              " as spec, d, " + table + " as tbl, " + table + " || '" +
              std::string(specs[i].suffix) + "' as idx, " + std::string(specs[i].needs) +
              " as needs from unnest($1::int[]) as d";
  }
  // Only live columns are counted, so a table lacking one of them falls short of
  // cardinality(needs) and is skipped. attname is compared as stored, hence the lower-case names
  // in needs.
  db::Recordset missing = db.Execute(
      "select w.spec, w.d from (" + wanted +
          ") as w where to_regclass(w.tbl) is not null and to_regclass(w.idx) is null"
          " and (select count(*) from pg_attribute as a where a.attrelid = to_regclass(w.tbl)"
          " and a.attname = any(w.needs) and a.attnum > 0 and not a.attisdropped)"
          " = cardinality(w.needs) order by w.d, w.spec",
      {db::Param::IntArray(ids)});
  std::vector<std::string> statements;
  for (; !missing.IsEOF(); missing.MoveNext()) {
    // For bill type 12, spec 2 gives the index ta_13_billid on ta_13 (l_billid, l_id).
    const IndexSpec& spec = specs[static_cast<size_t>(missing.Fields(0).AsInt())];
    const std::string table = DataTableName(missing.Fields(1).AsInt() + spec.tableOffset);
    statements.push_back("create index if not exists " + SqlName(table + std::string(spec.suffix)) +
                         " on " + SqlName(table) + " (" + std::string(spec.columns) + ")");
  }
  for (const std::string& statement : statements) db.Execute(statement);
}

}  // namespace koval::server
