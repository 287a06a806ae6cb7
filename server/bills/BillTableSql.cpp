/*
 * Builds the SQL text and small queries that the bill code shares for finding a type's
 * definitions, binding values and showing looked-up ids. A ColumnKinds is filled from one
 * catalogue query, and its answers then choose both how a text is bound (ValueFor) and how a
 * lookup compares ids (LookupExpression). Functions returning SQL touch no database, so their text
 * can be embedded in a larger statement.
 */
#include "server/bills/BillTableSql.h"

#include "common/DateParam.h"
#include "common/serverframe/MethodFrame.h"
#include "platform/db/Error.h"
#include "platform/text/Trim.h"
#include "server/base/DefinitionWriter.h"

namespace koval::billtable {

std::string DefinitionOwnerSql(std::string_view tableID) {
  const std::string id(tableID);
  // For table 12, an order defined on 7 gives 7 and an order with a null source gives 0. The outer
  // coalesce answers 12 itself when no definition row exists.
  return "coalesce((select case when l_type in (" + std::to_string(server::kind::kOrder) + ", " +
         std::to_string(server::kind::kOrderDetail) + ") then coalesce(l_sourcetableid, 0) else " +
         id + " end from ta_tablename where l_id = " + id + " limit 1), " + id + ")";
}

int32_t DefinitionOwner(db::Connection& db, int32_t tableID) {
  return db.Execute("select " + DefinitionOwnerSql("$1::int"), {tableID}).Fields(0).AsInt();
}

std::string ColumnKindsSql(std::string_view first, std::string_view second) {
  // to_regclass gives null for an unknown table, so a missing table contributes no columns instead
  // of failing the query.
  const std::string a = "to_regclass(" + std::string(first) + ")";
  const std::string b = "to_regclass(" + std::string(second) + ")";
  return "select lower(a.attname)::text as l_column, t.typcategory::text as l_category,"
         " t.typname::text as l_typename, a.atttypmod as l_typmod, a.attrelid = " +
         a +
         " as l_first from pg_attribute as a join pg_type as t on t.oid = a.atttypid"
         " where a.attrelid in (" +
         a + ", " + b + ") and a.attnum > 0 and not a.attisdropped";
}

void ColumnKinds::Add(std::string column, std::string_view category, std::string_view typeName,
                      int32_t typeModifier) {
  const ValueKind kind = category == "N"   ? ValueKind::Number
                         : category == "D" ? ValueKind::Date
                                           : ValueKind::Text;
  // Keys must arrive in lower case, because KindAndRoom folds the name it looks up.
  kinds_[std::move(column)] = {kind, server::ColumnRoom::Of(typeName, typeModifier)};
}

ColumnKinds ColumnKinds::Of(db::Connection& db, int32_t tableId) {
  ColumnKinds kinds;
  // One name serves as both tables; the "in" test still returns each column once.
  for (db::Recordset rs =
           db.Execute(ColumnKindsSql("$1::text", "$1::text"), {server::DataTableName(tableId)});
       !rs.IsEOF(); rs.MoveNext())
    kinds.Add(rs.Fields(0).AsText(), rs.Fields(1).AsText(), rs.Fields(2).AsText(),
              rs.Fields(3).AsInt());
  return kinds;
}

ValueKind ColumnKinds::Kind(std::string_view column) const {
  return KindAndRoom(column).first;
}

server::ColumnRoom ColumnKinds::Room(std::string_view column) const {
  return KindAndRoom(column).second;
}

std::pair<ValueKind, server::ColumnRoom> ColumnKinds::KindAndRoom(std::string_view column) const {
  auto found = kinds_.find(text::AsciiLower(column));
  if (found == kinds_.end()) return {ValueKind::Text, server::ColumnRoom{}};
  return {found->second.kind, found->second.room};
}

void RefuseValue(const server::ColumnRoom& room, std::string_view text, std::string_view field) {
  throw db::Error(server::ValueMisfit(room, text, field));
}

std::string ValueFor(ValueKind kind, std::string_view text) {
  if (kind == ValueKind::Number) return server::PlainFigure(text);
  // Only a blank date is replaced; other text, including a blank for a text column, is passed on
  // untrimmed.
  if (kind == ValueKind::Text || !text::Trim(text).empty()) return std::string(text);
  return std::string(kEmptyDate);
}

std::string NextBillNumberSql(int32_t tableID) {
  // Bills 1, 2 and 5 give 6, so gaps are not refilled. Nothing is reserved, so the type's lock
  // must be held until the bill is inserted.
  return "select coalesce(max(l_billid), 0) + 1 from " + Table(tableID);
}

int32_t NextBillNumber(db::Connection& db, int32_t tableID) {
  return db.Execute(NextBillNumberSql(tableID)).Fields(0).AsInt();
}

int32_t BillOrLowest(db::Connection& db, int32_t tableID, int32_t billid) {
  // With bills 4 and 9 stored, 1 becomes 4, while 6 is returned unchecked.
  if (billid != 1) return billid;
  return db.Execute("select coalesce(min(l_billid), 0) from " + Table(tableID)).Fields(0).AsInt();
}

std::string LookupExpression(int32_t sourceTable, std::string_view shown, std::string_view row,
                             std::string_view column, ValueKind kind) {
  const std::string own = std::string(row) + "." + server::SqlName(column);
  // Casting l_id to text lets a non-numeric stored value match nothing instead of failing a
  // conversion.
  const std::string match =
      kind == ValueKind::Number ? "s.l_id = " + own : "s.l_id::text = trim(" + own + "::text)";
  // The limit keeps the subselect to a single value; without a match it is null.
  return "(select " + std::string(shown) + " from " + Table(sourceTable) + " as s where " + match +
         " limit 1)";
}

std::string LookupField(int32_t sourceTable, int32_t sourceField, std::string_view row,
                        std::string_view column, ValueKind kind) {
  return LookupExpression(sourceTable, "s." + Column(sourceField), row, column, kind);
}

}  // namespace koval::billtable
