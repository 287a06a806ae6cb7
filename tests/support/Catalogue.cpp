/*
 * Turns query results into text a test can compare: each row becomes one string, and two catalogue
 * queries list a relation's columns and the relations of one kind. Both queries go through Rows,
 * which does the formatting, and look in the public schema alone. Cells undoes the joining.
 */
#include "tests/support/Catalogue.h"

namespace koval::test {

std::vector<std::string> Columns(db::Connection& db, const std::string& relation) {
  return Rows(db,
              "select a.attname || ' ' || format_type(a.atttypid, a.atttypmod) "
              "from pg_attribute a join pg_class c on c.oid = a.attrelid "
              "where c.relname = $1 and c.relnamespace = 'public'::regnamespace "
              "  and a.attnum > 0 and not a.attisdropped "
              "order by a.attnum",
              {relation});
}

std::vector<std::string> Relations(db::Connection& db, const std::string& kind,
                                   const std::string& prefix) {
  return Rows(db,
              "select relname from pg_class "
              "where relkind = $1 and relnamespace = 'public'::regnamespace "
              "  and starts_with(relname, $2) "
              "order by relname",
              {kind, prefix});
}

std::vector<std::string> Rows(db::Connection& db, const std::string& sql,
                              const db::Params& params) {
  std::vector<std::string> rows;
  for (db::Recordset rs = db.Execute(sql, params); !rs.IsEOF(); rs.MoveNext()) {
    std::string row;
    for (int i = 0; i < rs.FieldCount(); ++i) {
      if (i) row += "|";
      row += rs.Fields(i).IsNull() ? "null" : rs.Fields(i).AsText();
    }
    rows.push_back(row);
  }
  return rows;
}

// Splits at every bar, so a cell's own text must hold none if the cells are to come back as they
// were. "5||null" gives "5", "" and "null". What follows the last bar is added after the loop, so
// an empty row gives one empty cell.
std::vector<std::string> Cells(const std::string& row) {
  std::vector<std::string> cells;
  size_t start = 0;
  for (size_t bar = row.find('|'); bar != std::string::npos; bar = row.find('|', start)) {
    cells.push_back(row.substr(start, bar - start));
    start = bar + 1;
  }
  cells.push_back(row.substr(start));
  return cells;
}

}  // namespace koval::test
