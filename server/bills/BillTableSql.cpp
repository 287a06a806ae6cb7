#include "server/bills/BillTableSql.h"

#include <cmath>
#include <cstdlib>

#include "platform/text/Trim.h"
#include "server/base/DefinitionWriter.h"
#include "server/base/MethodFrame.h"

namespace koval::billtable {

int32_t DefinitionOwner(db::Connection& db, int32_t tableID) {
  db::Recordset rs = db.Execute(
      "select l_type, coalesce(l_sourcetableid, 0) from ta_tablename where l_id = $1", {tableID});
  if (rs.IsEOF()) return tableID;
  const int32_t kind = rs.Fields(0).AsInt();
  if (kind == server::kind::kOrder || kind == server::kind::kOrderDetail)
    return rs.Fields(1).AsInt();
  return tableID;
}

ColumnKinds ColumnKinds::Of(db::Connection& db, int32_t tableId) {
  db::Recordset rs = db.Execute(
      "select lower(a.attname), t.typcategory from pg_attribute as a"
      " join pg_type as t on t.oid = a.atttypid "
      "where a.attrelid = to_regclass($1) and a.attnum > 0 and not a.attisdropped",
      {server::DataTableName(tableId)});
  ColumnKinds columns;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const std::string category = rs.Fields(1).AsText();
    columns.kinds_[rs.Fields(0).AsText()] = category == "N"   ? ValueKind::Number
                                            : category == "D" ? ValueKind::Date
                                                              : ValueKind::Text;
  }
  return columns;
}

double LeadingReal(std::string_view text) {
  const std::string copy(text);
  const double value = std::strtod(copy.c_str(), nullptr);
  return std::isfinite(value) ? value : 0;
}

ValueKind ColumnKinds::Kind(std::string_view column) const {
  auto found = kinds_.find(text::AsciiLower(column));
  return found == kinds_.end() ? ValueKind::Text : found->second;
}

std::string ValueFor(ValueKind kind, std::string_view text) {
  if (kind == ValueKind::Text || !text::Trim(text).empty()) return std::string(text);
  return kind == ValueKind::Number ? "0" : "1900-01-01";
}

std::string DateArgument(std::string_view text) {
  return ValueFor(ValueKind::Date, text);
}

int32_t NextBillNumber(db::Connection& db, int32_t tableID) {
  return db.Execute("select coalesce(max(l_billid), 0) + 1 from " + Table(tableID))
      .Fields(0)
      .AsInt();
}

int32_t BillOrLowest(db::Connection& db, int32_t tableID, int32_t billid) {
  if (billid != 1) return billid;
  return db.Execute("select coalesce(min(l_billid), 0) from " + Table(tableID)).Fields(0).AsInt();
}

std::string LookupExpression(int32_t sourceTable, std::string_view shown, std::string_view row,
                             std::string_view column, ValueKind kind) {
  const std::string own = std::string(row) + "." + server::SqlName(column);
  const std::string match =
      kind == ValueKind::Number ? "s.l_id = " + own : "s.l_id::text = trim(" + own + "::text)";
  return "(select " + std::string(shown) + " from " + Table(sourceTable) + " as s where " + match +
         " limit 1)";
}

std::string LookupField(int32_t sourceTable, int32_t sourceField, std::string_view row,
                        std::string_view column, ValueKind kind) {
  return LookupExpression(sourceTable, "s." + Column(sourceField), row, column, kind);
}

Variant FirstInt(Variant preset, const std::string& sql, const db::Params& params) {
  return server::frame::WithTransaction(std::move(preset),
                                        [&](db::Connection& db, Variant& answer) {
                                          db::Recordset rs = db.Execute(sql, params);
                                          if (!rs.IsEOF())
                                            answer = Variant::Int(rs.Fields(0).AsInt());
                                        });
}

}  // namespace koval::billtable
