/*
 * Describes the public schema of a database as lines of text and compares two such descriptions.
 * DatabaseSnapshot writes a column line and a row digest line for each table, then the views,
 * routines and sequences. SnapshotChanges compares those lines as whole strings, and
 * DefinitionsSnapshot gives a separate list for the definitions, where a view or routine stands as
 * a digest of its text.
 */
#include "tests/support/DatabaseSnapshot.h"

#include <algorithm>

#include "tests/support/Catalogue.h"

namespace koval::test {

std::vector<std::string> DatabaseSnapshot(db::Connection& db,
                                          const std::set<std::string>& ignored) {
  // Every table's columns in one statement, and every table's rows in one more: two statements
  // per table made a snapshot some 400 round trips.
  std::vector<std::pair<std::string, std::string>> tables;  // name, columns
  // The left join keeps a table that has no columns, with an empty column list. Ignored names must
  // match the catalogue's spelling exactly.
  for (db::Recordset rs = db.Execute(
           "select c.relname, coalesce(string_agg(a.attname || ' ' ||"
           " format_type(a.atttypid, a.atttypmod), ', ' order by a.attnum), '')"
           " from pg_class c left join pg_attribute a on a.attrelid = c.oid and a.attnum > 0"
           " and not a.attisdropped"
           " where c.relkind = 'r' and c.relnamespace = 'public'::regnamespace"
           " group by c.relname order by c.relname",
           {});
       !rs.IsEOF(); rs.MoveNext())
    if (!ignored.count(rs.Fields(0).AsText()))
      tables.emplace_back(rs.Fields(0).AsText(), rs.Fields(1).AsText());
  std::string digests;
  // Builds one select per table, joined by "union all", each starting with the table's index. SQL
  // promises no order for the combined rows, so that index, not the position, puts each digest in
  // its place: the row starting with 1 belongs to tables[1]. Rows are sorted by their text before
  // hashing, so where they lie in the table does not matter, and an empty table gives "0 " and the
  // digest of the empty string.
  for (size_t i = 0; i < tables.size(); ++i)
    digests += (i ? " union all " : "") + std::string("select ") + std::to_string(i) +
               ", count(*) || ' ' || md5(coalesce(string_agg(t::text, chr(10) order by t::text),"
               " '')) from " +
               db::Connection::QuoteIdentifier(tables[i].first) + " t";
  std::vector<std::string> rows(tables.size());
  // With every table ignored, or none present, there is no statement to run.
  if (!tables.empty())
    for (db::Recordset rs = db.Execute(digests, {}); !rs.IsEOF(); rs.MoveNext())
      rows.at(rs.Fields(0).AsInt()) = rs.Fields(1).AsText();

  std::vector<std::string> lines;
  for (size_t i = 0; i < tables.size(); ++i) {
    lines.push_back("table " + tables[i].first + ": " + tables[i].second);
    lines.push_back("rows " + tables[i].first + ": " + rows[i]);
  }
  for (const std::string& view : Relations(db, "v", "")) lines.push_back("view " + view);
  // The argument types keep overloaded routines apart, and the digest shows a changed body under
  // an unchanged name.
  for (const std::string& routine :
       Rows(db,
            "select p.proname || '(' || pg_get_function_identity_arguments(p.oid) || ') ' ||"
            " md5(p.prosrc) from pg_proc p where p.pronamespace = 'public'::regnamespace"
            " order by 1"))
    lines.push_back("routine " + routine);
  // A sequence that has not been drawn from has a null last_value, shown as "unused".
  for (const std::string& sequence :
       Rows(db,
            "select sequencename || ' ' || coalesce(last_value::text, 'unused') from pg_sequences"
            " where schemaname = 'public' order by 1"))
    lines.push_back("sequence " + sequence);
  return lines;
}

std::vector<std::string> SnapshotChanges(const std::vector<std::string>& before,
                                         const std::vector<std::string>& now) {
  auto counts = [](const std::string& line) { return !line.starts_with("sequence "); };
  std::vector<std::string> changes;
  // A changed table appears on both sides: a row added to a table of two gives "+ rows t: 3 ..."
  // here and "- rows t: 2 ..." from the loop below, each with its own digest.
  for (const std::string& line : now)
    if (counts(line) && std::find(before.begin(), before.end(), line) == before.end())
      changes.push_back("+ " + line);
  for (const std::string& line : before)
    if (counts(line) && std::find(now.begin(), now.end(), line) == now.end())
      changes.push_back("- " + line);
  return changes;
}

std::vector<std::string> DefinitionsSnapshot(db::Connection& db) {
  // Aggregates (prokind 'a') are left out because pg_get_functiondef raises an error for them,
  // which would fail the whole query. Internal triggers are skipped too: PostgreSQL makes them
  // itself to enforce constraints, which have lines of their own.
  return Rows(db,
              "select 'index ' || tablename || ' ' || indexname || ': ' || indexdef"
              " from pg_indexes where schemaname = 'public'"
              " union all select 'constraint ' || c.conrelid::regclass || ' ' || c.conname || ': '"
              " || pg_get_constraintdef(c.oid) from pg_constraint c"
              " where c.connamespace = 'public'::regnamespace"
              " union all select 'trigger ' || t.tgrelid::regclass || ' ' || t.tgname || ': '"
              " || pg_get_triggerdef(t.oid) from pg_trigger t where not t.tgisinternal"
              " union all select 'view ' || viewname || ': ' || md5(definition) from pg_views"
              " where schemaname = 'public'"
              " union all select 'routine ' || p.oid::regprocedure || ': '"
              " || md5(pg_get_functiondef(p.oid)) from pg_proc p"
              " where p.pronamespace = 'public'::regnamespace and p.prokind <> 'a'"
              " order by 1");
}

}  // namespace koval::test
