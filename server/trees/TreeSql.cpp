/*
 * Shared SQL helpers for trees: reading a node record, conditions on a node's path, renumbering
 * rows, building codes and asking for column types. A renumbering goes in three steps: pick the
 * rows whose number would change, hold their change marks, then update and move the marks of the
 * rows really changed. RenumberMarked does all of it in one go, while the separate functions let a
 * caller hold the marks earlier or together with another row's. The helpers work on the connection
 * or statement handed in and keep no state.
 */
#include "server/trees/TreeSql.h"

#include <algorithm>
#include <cstdio>

#include "platform/db/Error.h"
#include "platform/text/Trim.h"
#include "server/base/DefinitionNames.h"

namespace koval::trees {

TreeNodeRecord ReadNodeRecord(const Variant& para, bool needCategory) {
  std::optional<TreeNodeRecord> record =
      para.isString() ? TreeNodeRecord::FromBytes(para.str()) : std::nullopt;
  if (!record || (needCategory && !record->category)) throw db::Error("树节点记录不完整");
  // The grade counts levels from 1 and may be used as a bound on the level arrays, so it is
  // checked before a record is handed out.
  if (record->grade < 1 || record->grade > TreeNodeRecord::kLevels)
    throw db::Error("树节点的级次超出范围: " + std::to_string(record->grade));
  return *record;
}

// The alias must bring its own dot, as in "a.", and upTo must not exceed the number of levels,
// since the arrays are indexed unchecked. An upTo of 0 gives "true", so the text can stand after
// "where" or "and".
std::string PathCondition(showtable::Statement& statement, const Levels& path, int upTo,
                          std::string_view alias) {
  if (upTo <= 0) return "true";
  std::string condition;
  for (int k = 0; k < upTo; ++k) {
    if (k > 0) condition += " and ";
    condition +=
        std::string(alias) + std::string(kLevelColumns[k]) + " = " + statement.Bind(path[k]);
  }
  return condition;
}

namespace {

// Shared by the pick and the update, so both judge rows alike. "is distinct from" also counts a
// null number as different, where "<>" would skip it.
std::string RenumberedSql(const Renumbering& r) {
  return " where " + r.which + " and d." + r.column + " is distinct from " + r.number;
}

}  // namespace

// The ascending order is relied on by HoldRenumbered, which searches the list by halves.
std::vector<int32_t> RowsRenumbered(db::Connection& db, int32_t table, const Renumbering& r) {
  std::vector<int32_t> ids;
  for (db::Recordset rs = db.Execute("select d.l_id from " + showtable::TableName(table) +
                                         " as d" + (r.source.empty() ? "" : ", " + r.source) +
                                         RenumberedSql(r) + " order by d.l_id",
                                     r.bound.Params());
       !rs.IsEOF(); rs.MoveNext())
    ids.push_back(rs.Fields(0).AsInt());
  return ids;
}

// Adds one more row to the held ones at its sorted place: 3, 9 with also 5 becomes 3, 5, 9. A 0
// adds nothing, nor does an id already listed.
void HoldRenumbered(db::Connection& db, int32_t table, std::vector<int32_t> ids, int32_t also) {
  if (also != 0 && !std::binary_search(ids.begin(), ids.end(), also))
    ids.insert(std::lower_bound(ids.begin(), ids.end(), also), also);
  server::HoldChangeMarks(db, table, ids);
}

std::vector<int32_t> WriteRenumbered(db::Connection& db, int32_t table, const Renumbering& r,
                                     const std::vector<int32_t>& ids,
                                     const server::ChangeAuthor& author) {
  if (ids.empty()) return {};
  server::HoldChangeMarks(db, table, ids);
  db::Params params = r.bound.Params();
  // The ids go last, behind the renumbering's own parameters, so with two of those they are $3 and
  // the earlier numbers stay valid.
  params.push_back(db::Param::IntArray(ids));
  // Only the rows whose marks are held: one added since they were picked is left as it is.
  std::vector<int32_t> changed;
  for (db::Recordset rs = db.Execute(
           "update " + showtable::TableName(table) + " as d set " + r.column + " = " + r.number +
               (r.source.empty() ? "" : " from " + r.source) + RenumberedSql(r) +
               " and d.l_id = any($" + std::to_string(params.size()) + ") returning d.l_id",
           params);
       !rs.IsEOF(); rs.MoveNext())
    changed.push_back(rs.Fields(0).AsInt());
  return server::MoveChangeMarks(db, table, changed, author);
}

std::vector<int32_t> RenumberMarked(db::Connection& db, int32_t table, const Renumbering& r,
                                    const server::ChangeAuthor& author) {
  return WriteRenumbered(db, table, r, RowsRenumbered(db, table, r), author);
}

// Each digit of widths is the code width of one level: path 1, 12 with grade 2 and widths "23"
// gives "01" and "012", so "01012". A level without a digit in widths adds nothing.
std::string TreeCode(const Levels& path, int grade, std::string_view widths) {
  std::string code;
  for (int k = 0; k < grade && k < TreeNodeRecord::kLevels; ++k) {
    if (static_cast<size_t>(k) >= widths.size() || widths[k] < '0' || widths[k] > '9') continue;
    char digits[24];
    const int length = std::snprintf(digits, sizeof digits, "%010d", path[k]);
    const int width = std::min(widths[k] - '0', length);
    // Takes the last digits of the zero-padded number.
    code.append(digits + length - width, width);
  }
  return code;
}

// Empty for a missing column and for a missing table alike, as to_regclass answers null for an
// unknown name. The column is lowered because the catalog compares names exactly.
std::optional<std::string> ColumnType(db::Connection& db, int32_t table, std::string_view column) {
  db::Recordset rs = db.Execute(
      "select format_type(a.atttypid, a.atttypmod) from pg_attribute as a "
      "where a.attrelid = to_regclass($1) and a.attname = $2 and not a.attisdropped",
      {server::SqlName(server::DataTableName(table)), text::AsciiLower(column)});
  if (rs.IsEOF()) return std::nullopt;
  return rs.Fields(0).AsText();
}

bool IsIntegerType(const std::optional<std::string>& type) {
  return type && (*type == "integer" || *type == "smallint" || *type == "bigint");
}

std::string SixDecimals(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

// The backslash is the default escape of LIKE, so "A_1" becomes "A\_1%" and its underscore matches
// only itself. An empty prefix gives "%", which matches any text.
std::string PrefixPattern(std::string_view prefix) {
  std::string pattern;
  for (char c : prefix) {
    if (c == '\\' || c == '%' || c == '_') pattern += '\\';
    pattern += c;
  }
  return pattern + "%";
}

}  // namespace koval::trees
