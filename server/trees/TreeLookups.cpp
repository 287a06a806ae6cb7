// Turning what an operator types or picks into ids and shown values: the help codes of the
// registry ta_ID (compared without regard to case or trailing blanks, as the original database
// compared them) and the shown value of a lookup field, followed one or two steps.
#include <cmath>
#include <cstdio>
#include <string>

#include "common/CellText.h"
#include "platform/db/Error.h"
#include "platform/text/Trim.h"
#include "server/base/DefinitionWriter.h"
#include "server/base/FrameAnswers.h"
#include "server/base/MyClass.h"
#include "server/trees/Tree.h"
#include "server/trees/TreeSql.h"

namespace koval {
namespace {

using showtable::ColumnName;
using showtable::TableName;

// A field as a lookup: its source table and the source field it shows (0 when it has none), the
// decimals of a number field, and its own data column.
struct LookupField {
  int32_t table = 0;
  int32_t field = 0;
  int32_t decimals = 2;
};

LookupField ReadLookupField(db::Connection& db, int32_t fieldId) {
  db::Recordset rs = db.Execute(
      "select coalesce(l_tableSouceID, 0), coalesce(l_FliedID, 0), coalesce(l_bit, 2) "
      "from ta_tablestruct where l_id = $1 order by l_number limit 1",
      {fieldId});
  if (rs.IsEOF()) return {};
  return {rs.Fields(0).AsInt(), rs.Fields(1).AsInt(), rs.Fields(2).AsInt()};
}

// The text a column shows for a help code: as the value reads, dates as year-month-day.
std::string ShownText(const db::Field& value) {
  switch (value.Kind()) {
    case db::FieldKind::Null:
      return {};
    case db::FieldKind::Date:
      return DateText(value.AsDate());
    default:
      return std::string(text::TrimRight(value.AsText()));
  }
}

// 1 for a row with children no longer (or a table without the column, or a missing row).
int32_t LeafFlag(db::Connection& db, int32_t table, int32_t id) {
  if (!trees::ColumnType(db, table, "l_IsDetail")) return 1;
  db::Recordset rs = db.Execute(
      "select coalesce(l_IsDetail, 0) from " + TableName(table) + " where l_id = $1 limit 1", {id});
  return rs.IsEOF() ? 1 : rs.Fields(0).AsInt();
}

// A derived value as the bill window shows it: integers (emptied when 0 unless keepZero), reals
// with the field's decimals and thousands separators (empty below 1e-9), dates year-month-day
// (1900-01-01 empty), texts as they are; trailing blanks removed.
std::string DerivedText(const db::Field& value, int32_t decimals, bool keepZero) {
  switch (value.Kind()) {
    case db::FieldKind::Int:
      return value.AsInt() == 0 && !keepZero ? std::string() : std::to_string(value.AsInt());
    case db::FieldKind::Double: {
      return MyClass().FormatFigure(value.AsDouble(), decimals);
    }
    case db::FieldKind::Date:
      return CellText(value, CellRule::Billcore);
    case db::FieldKind::Text:
      return std::string(text::TrimRight(value.AsText()));
    default:
      return {};
  }
}

// The stored value of an integer column that is NULL reads 0, as the original's isnull(..., '')
// read it.
std::string SecondStepText(db::Connection& db, const LookupField& step, int32_t id,
                           int32_t decimals) {
  const std::string column = ColumnName(step.field);
  db::Recordset rs = db.Execute(
      "select " + column + " from " + TableName(step.table) + " where l_id = $1 limit 1", {id});
  if (rs.IsEOF()) return {};
  if (rs.Fields(0).IsNull())
    return trees::IsIntegerType(
               trees::ColumnType(db, step.table, server::FieldColumnName(step.field)))
               ? "0"
               : "";
  return DerivedText(rs.Fields(0), decimals, true);
}

// The id a column holds: an integer, or a text that begins with one.
int32_t StoredId(const db::Field& value) {
  if (value.Kind() == db::FieldKind::Int) return value.AsInt();
  return value.IsNull() ? 0 : text::LeadingInt(value.AsText());
}

// The first row's id a statement answers; 0 when it answers none.
int32_t FirstId(db::Connection& db, const std::string& sql, const db::Params& params) {
  db::Recordset rs = db.Execute(sql, params);
  return rs.IsEOF() ? 0 : rs.Fields(0).AsInt();
}

// The condition that `value` reads as the typed text $1 without regard to case or trailing
// blanks, and the order that puts rows of the same case first.
std::string ReadsAsTyped(const std::string& value) {
  return "lower(rtrim(" + value + ")) = lower(rtrim($1::text)) order by (rtrim(" + value +
         ") = rtrim($1::text)) desc, ";
}

// The item a typed text names, as the lists offer items: by its code (a node's own; a detail
// row's is its node's code and its number, three digits at least), else by its help code, else by
// the value the column shows (a tree's leaves only). 0 when no item is named so.
int32_t NamedItem(db::Connection& db, int32_t table, int32_t column, const std::string& text) {
  const std::string byCode = ReadsAsTyped("a.l_code");
  if (const int32_t id = FirstId(db,
                                 "select a.l_id from ta_ID as a where a.l_tablenameid = $2 and " +
                                     byCode + "a.l_id limit 1",
                                 {text, table}))
    return id;
  if (showtable::IsTreeDetail(db, table)) {
    if (const int32_t id =
            FirstId(db,
                    "select b.l_id from " + TableName(table) + " as b join " +
                        TableName(table - 1) + " as n on n.l_id = b.l_firstid where " +
                        ReadsAsTyped(showtable::DetailCode("n", "b")) + "b.l_id limit 1",
                    {text}))
      return id;
  }
  if (const int32_t id = FirstId(db,
                                 "select a.l_id from ta_ID as a where a.l_tablenameid = $2 and " +
                                     ReadsAsTyped("a.l_name") + "a.l_id limit 1",
                                 {text, table}))
    return id;
  const std::string leaves =
      trees::ColumnType(db, table, "l_IsDetail") ? "coalesce(b.l_IsDetail, 1) = 1 and " : "";
  return FirstId(db,
                 "select b.l_id from " + TableName(table) + " as b where " + leaves +
                     ReadsAsTyped("b." + ColumnName(column) + "::text") + "b.l_id limit 1",
                 {text});
}

}  // namespace

Variant Tree::HelpCodeNew(int32_t tableID, const std::string& NewStr, int32_t ColID) {
  return server::frame::Run(
      Variant(), {.transaction = true}, [&](db::Connection& db, Variant& answer) {
        answer = Variant::Text("");
        if (NewStr.empty()) return;
        db::Recordset rs = db.Execute(
            "select coalesce(l_tableSouceID, 0), coalesce(l_FliedID, 0) from ta_tablestruct "
            "where l_tablenameid = $1 and l_id = $2 order by l_number limit 1",
            {tableID, ColID});
        int32_t table = tableID, column = ColID;
        if (!rs.IsEOF() && rs.Fields(0).AsInt() != 0) {
          table = rs.Fields(0).AsInt();
          column = rs.Fields(1).AsInt();
        }
        // A field id that names no column of the table is the caller's to correct.
        if (!trees::ColumnType(db, table, server::FieldColumnName(column)))
          throw db::Error("表" + std::to_string(tableID) + "中没有编号为" + std::to_string(ColID) +
                          "的字段!");
        const int32_t id = NamedItem(db, table, column, NewStr);
        if (id == 0) return;
        rs = db.Execute("select t." + ColumnName(column) + " from " + TableName(table) +
                            " as t where t.l_id = $1 limit 1",
                        {id});
        answer = Variant::Text(std::to_string(id) + "\t" +
                               (rs.IsEOF() ? std::string() : ShownText(rs.Fields(0))) + "\t" +
                               std::to_string(LeafFlag(db, table, id)));
      });
}

// A code in another letter case is found too; one in the same case is preferred.
Variant Tree::HelpCode(int32_t tableID, const std::string& NewStr) {
  return server::frame::IntAnswer(
      "select a.l_id from ta_ID as a where a.l_tablenameid = $2 "
      "and lower(rtrim(a.l_name)) = lower(rtrim($1::text)) "
      "order by (rtrim(a.l_name) = rtrim($1::text)) desc, a.l_id limit 1",
      {NewStr, tableID});
}

// One step when the field's source field is plain: its value for row ID. Two steps when that
// source field is itself a lookup: the id it holds for row ID, and the value its own source
// shows for that id. A field without a source shows nothing.
Variant Tree::DeriveData(int32_t tableID, int32_t fliedid, int32_t ID) {
  return server::frame::Run(
      Variant(), {.transaction = true}, [&](db::Connection& db, Variant& answer) {
        const LookupField first = ReadLookupField(db, fliedid);
        if (first.table == 0 || first.field == 0) {
          answer = Variant::Text("\t" + std::to_string(ID));
          return;
        }
        const LookupField second = ReadLookupField(db, first.field);
        db::Recordset rs = db.Execute("select " + ColumnName(first.field) + " from " +
                                          TableName(first.table) + " where l_id = $1 limit 1",
                                      {ID});
        if (second.table == 0) {
          const std::string value =
              rs.IsEOF() ? std::string() : DerivedText(rs.Fields(0), second.decimals, false);
          answer = Variant::Text(value + "\t" + std::to_string(ID));
          return;
        }
        const int32_t id = rs.IsEOF() ? 0 : StoredId(rs.Fields(0));
        answer = Variant::Text(SecondStepText(db, second, id, second.decimals) + "\t" +
                               std::to_string(id));
      });
}

Variant Tree::NameToID(int32_t tableID, const std::string& NewStr, int32_t ColID) {
  return Variant();
}

}  // namespace koval
