/*
 * Works out in one query which of the indexes listed in kIndexes are absent for the given heads,
 * then creates just those. The list drives both halves: its rows are turned into the query's
 * branches, and the position of a row comes back as `spec` to pick the columns for the statement.
 */
#include "server/base/BillTableIndexes.h"

#include <string>

#include "server/base/DefinitionNames.h"

namespace koval::server {
namespace {

struct IndexSpec {
  int32_t tableOffset;  // 0 the head, 1 its detail table
  std::string_view suffix;
  std::string_view columns;  // as CREATE INDEX takes them
  std::string_view needs;    // the columns they read, lower case, as an SQL array
};

// An index is looked for by name only, so a changed column list under an old suffix would not be
// rebuilt. PostgreSQL uses an expression index only for queries that write the same expression,
// here the coalesce of the date's serial.
constexpr IndexSpec kIndexes[] = {
    {0, "_billid", "l_billid", "array['l_billid']"},
    {0, "_date", "l_date, (coalesce(l_BillDateID, '-2147483648'::int)), l_billid",
     "array['l_date', 'l_billdateid', 'l_billid']"},
    {1, "_billid", "l_billid, l_id", "array['l_billid', 'l_id']"},
};

}  // namespace

void IndexBillTables(db::Connection& db, const std::vector<int32_t>& heads) {
  if (heads.empty()) return;
  std::string wanted;
  // One branch per spec, each run over all heads: for head 100, spec 2 gives table ta_101 and
  // index ta_101_billid.
  for (size_t i = 0; i < std::size(kIndexes); ++i)
    wanted += std::string(i ? " union all " : "") + "select " + std::to_string(i) +
              " as spec, h, 'ta_' || (h + " + std::to_string(kIndexes[i].tableOffset) +
              ") as tbl, 'ta_' || (h + " + std::to_string(kIndexes[i].tableOffset) + ") || '" +
              std::string(kIndexes[i].suffix) + "' as idx, " + std::string(kIndexes[i].needs) +
              " as needs from unnest($1::int[]) as h";
  db::Recordset missing = db.Execute(
      "select w.spec, w.h from (" + wanted +
          ") as w where to_regclass(w.tbl) is not null and to_regclass(w.idx) is null"
          " and (select count(*) from pg_attribute as a where a.attrelid = to_regclass(w.tbl)"
          " and a.attname = any(w.needs) and a.attnum > 0 and not a.attisdropped)"
          " = cardinality(w.needs) order by w.h, w.spec",
      {db::Param::IntArray(heads)});
  // The recordset is read to its end before the first index is created.
  std::vector<std::string> statements;
  for (; !missing.IsEOF(); missing.MoveNext()) {
    const IndexSpec& spec = kIndexes[missing.Fields(0).AsInt()];
    const std::string table = DataTableName(missing.Fields(1).AsInt() + spec.tableOffset);
    statements.push_back("create index if not exists " + SqlName(table + std::string(spec.suffix)) +
                         " on " + SqlName(table) + " (" + std::string(spec.columns) + ")");
  }
  for (const std::string& statement : statements) db.Execute(statement);
}

}  // namespace koval::server
