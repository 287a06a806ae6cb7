// Editing rows of list and tree tables. The table and the column come from ids and must be a
// table and a column of the account set; the cell's text is bound, never pasted.
#include "server/billcore/AlterData.h"

#include <charconv>
#include <limits>
#include <optional>

#include "platform/db/Error.h"
#include "platform/text/Trim.h"
#include "server/base/ChangeStamp.h"
#include "server/base/CodeTableRights.h"
#include "server/base/ColumnRoom.h"
#include "server/base/DefinitionNames.h"
#include "server/base/DefinitionWriter.h"
#include "server/base/FrameAnswers.h"
#include "server/base/HeldRights.h"
#include "server/base/NextTableId.h"
#include "server/base/OwnRows.h"

namespace koval {
namespace {

using server::DataTableName;
using server::SqlName;

// The value types the callers derive from a column's SQL type.
constexpr int32_t kTextValue = 1;
constexpr int32_t kIntegerValue = 2;
constexpr int32_t kRealValue = 3;
constexpr int32_t kDateValue = 4;

constexpr int32_t kRowIdStep = 10000;

// A column of a table as the catalogue describes it, with the name its field is shown by (its
// column name when no field definition has the column's id); refused when the table has no such
// column.
struct CellColumn {
  char category;  // pg_type.typcategory: N numeric, D date and time, S string, ...
  server::ColumnRoom room;
  std::string field;
};

CellColumn ReadCellColumn(db::Connection& db, const std::string& table, const std::string& column,
                          int32_t fieldId) {
  db::Recordset rs = db.Execute(
      "select t.typcategory, t.typname::text, a.atttypmod,"
      " coalesce((select rtrim(s.L_FliedName) from ta_tablestruct s where s.l_id = $3 limit 1),"
      " $2::text)"
      " from pg_attribute a"
      " join pg_class c on c.oid = a.attrelid join pg_type t on t.oid = a.atttypid"
      " where c.relname = $1 and c.relkind in ('r', 'p')"
      "   and c.relnamespace = current_schema()::regnamespace"
      "   and a.attname = $2 and a.attnum > 0 and not a.attisdropped",
      {server::FitIdentifier(table), server::FitIdentifier(column), fieldId});
  if (rs.IsEOF()) throw db::Error("表 " + table + " 中没有列 " + column);
  const std::string category = rs.Fields(0).AsText();
  return {category.empty() ? 'X' : category[0],
          server::ColumnRoom::Of(rs.Fields(1).AsText(), rs.Fields(2).AsInt()),
          rs.Fields(3).AsText()};
}

// The figure a text reads as (a blank is 0), printed with six decimals as the original sent it to
// the database; refused, naming the field, when the text is no figure.
std::string RealText(std::string_view text, const std::string& field) {
  const double value = server::CheckedFigure(text, [&] { return field; });
  char buffer[400];
  const auto printed =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
  return std::string(buffer, printed.ptr);
}

bool IsInteger(const server::ColumnRoom& room) {
  using Kind = server::ColumnRoom::Kind;
  return room.kind == Kind::Integer || room.kind == Kind::SmallInteger ||
         room.kind == Kind::BigInteger;
}

// The bound value of a cell. An empty text became 0 in a number column and 1900-01-01 in a date
// column of the original database. A value the column cannot hold is refused, naming its field.
db::Param CellValue(int32_t type, const std::string& text, const CellColumn& column) {
  switch (type) {
    case kTextValue:
    case kDateValue:
      if (std::string misfit = server::ValueMisfit(column.room, text, column.field);
          !misfit.empty())
        throw db::Error(misfit);
      if (column.category == 'N') return server::PlainFigure(text);
      if (!text.empty()) return text;
      if (column.category == 'D') return "1900-01-01";
      return text;
    case kIntegerValue:
      return server::CheckedIntegerPart(text, [&] { return column.field; });
    case kRealValue:
      // A real sent for an integer column is taken when it is a whole figure the column holds
      // ("7"), as the column would store it; one with decimals or out of range is refused.
      if (IsInteger(column.room)) {
        if (std::string misfit = server::ValueMisfit(column.room, text, column.field);
            !misfit.empty())
          throw db::Error(misfit);
        return server::PlainFigure(text);
      }
      return RealText(text, column.field);
    default:
      throw db::Error("不能保存类型 " + std::to_string(type) + " 的数据");
  }
}

bool IsHelpCode(const std::string& tableName, int32_t type) {
  return tableName == "helpcode" && (type == kTextValue || type == kDateValue);
}

// A help code is taken when a registry entry of the table, the edited row's own included, holds
// exactly that text once its trailing blanks are cut: a code that differs from a stored one only
// in letter case or by trailing blanks of its own is another code.
bool HelpCodeTaken(db::Connection& db, int32_t tableID, const std::string& code) {
  return !db.Execute("select 1 from ta_ID where l_tablenameid = $1 and rtrim(l_name) = $2 limit 1",
                     {tableID, code})
              .IsEOF();
}

}  // namespace

namespace server {

int32_t TreeNodeId(int32_t largestId) {
  const int64_t m = largestId < 1 ? 1 : largestId;
  const int64_t id = m < kRowIdStep ? m * kRowIdStep : (m / kRowIdStep + 1) * kRowIdStep;
  if (id > std::numeric_limits<int32_t>::max()) throw db::Error("行号已用完");
  return static_cast<int32_t>(id);
}

}  // namespace server

namespace {

// One cell stored, as a window that read the row's change version `readStamp` asks; the row's
// version afterwards into `stamp`. True when the call completed.
bool AlterCell(int32_t tableID, const std::string& TableName, int32_t ColID, int32_t RowID,
               const std::string& NewStr, int32_t type, int32_t readStamp, Variant& saved,
               int32_t& stamp) {
  const server::FrameOptions writing{.transaction = true};
  const std::optional<server::HeldRights> held = server::ThisSessionRights();
  // Rights that could not be read have been told: a frame would tell its own failure again.
  if (!held) {
    saved = server::EndedUnheld(saved);
    return false;
  }
  return server::RunFrame(saved, writing, [&](db::Connection& db, Variant& answer) {
    const server::ChangeAuthor author = server::ThisSessionAuthor();
    server::RequireRowsChangeRight(db, server::Held(held), tableID, {RowID}, author);
    const std::string table = DataTableName(tableID);
    const std::string column = server::FieldColumnName(ColID);
    const db::Param value = CellValue(type, NewStr, ReadCellColumn(db, table, column, ColID));
    stamp = server::RowForChange(
                db, tableID, RowID, server::VersionKnownTo(db, author, tableID, RowID, readStamp),
                true)
                .version;
    if (IsHelpCode(TableName, type)) {
      if (!NewStr.empty() && HelpCodeTaken(db, tableID, NewStr)) {
        server::KeepNothing(db);
        answer = Variant::Int(0);
        return;
      }
      db.Execute("update ta_ID set l_name = $1 where l_id = $2 and l_tablenameid = $3",
                 {NewStr, RowID, tableID});
    }
    db.Execute("update " + SqlName(table) + " set " + SqlName(column) + " = $1 where l_id = $2",
               {value, RowID});
    stamp = server::MoveChangeMark(db, tableID, RowID, author);
    answer = Variant::Int(1);
  });
}

// A row deleted, as a window that read its version `read` asks: the version moves on, so a window
// still showing the row is told it went; a row that is not there is refused as gone.
Variant RemoveRow(int32_t tableID, int32_t RowID, int32_t read, bool stamped) {
  const std::optional<server::HeldRights> held = server::ThisSessionRights();
  if (!held) return server::EndedUnheld();
  return server::frame::Writing(Variant(), [&](db::Connection& db, Variant& answer) {
    const server::ChangeAuthor author = server::ThisSessionAuthor();
    server::RequireRowsChangeRight(db, server::Held(held), tableID, {RowID}, author);
    const int32_t version = server::RemoveMarkedRow(
        db, tableID, RowID, server::VersionKnownTo(db, author, tableID, RowID, read), author);
    if (stamped) answer = Variant::Int(version);
  });
}

}  // namespace

Variant AlterData::Alter(int32_t tableID, const std::string& TableName, int32_t ColID,
                         int32_t RowID, const std::string& NewStr, int32_t type) {
  Variant saved = Variant::Int(0);
  int32_t stamp = 0;
  AlterCell(tableID, TableName, ColID, RowID, NewStr, type, server::kNoChangeStamp, saved, stamp);
  return saved;
}

Variant AlterData::AlterStamped(int32_t tableID, const std::string& TableName, int32_t ColID,
                                int32_t RowID, const std::string& NewStr, int32_t type,
                                int32_t ReadStamp) {
  Variant saved = Variant::Int(0);
  int32_t stamp = ReadStamp;
  if (!AlterCell(tableID, TableName, ColID, RowID, NewStr, type, server::SentVersion(ReadStamp),
                 saved, stamp))
    return Variant();
  return Variant::IntList({saved.asInt(), stamp});
}

Variant AlterData::CheckRowStamp(int32_t tableID, int32_t RowID, int32_t ReadStamp) {
  return server::frame::WithTransaction(Variant::Int(0), [&](db::Connection& db, Variant& answer) {
    server::RowForChange(db, tableID, RowID, server::SentVersion(ReadStamp), false);
    answer = Variant::Int(1);
  });
}

Variant AlterData::RowStamps(int32_t tableID) {
  return server::frame::WithTransaction(Variant(), [&](db::Connection& db, Variant& answer) {
    answer = Variant::IntList(server::ReadChangeStamps(db, tableID));
  });
}

Variant AlterData::NewRow(int32_t tableID, int32_t tabletype) {
  const std::optional<server::HeldRights> held = server::ThisSessionRights();
  if (!held) return server::EndedUnheld();
  Variant answered;
  std::string database;
  server::ChangeAuthor author;
  const server::FrameOptions writing{.transaction = true};
  const bool made = server::RunFrame(answered, writing, [&](db::Connection& db, Variant& answer) {
    author = server::ThisSessionAuthor();
    database = db.DefaultDatabase();
    server::RequireCodeTableRight(db, server::Held(held), tableID, "新增");
    const std::string table = DataTableName(tableID);
    server::LockTableIds(db, table);
    // A row deleted leaves its change mark, so that a window still showing it is told it went:
    // its id is not given again, or that window's change would reach the new row.
    const int32_t id = server::TreeNodeId(
        db.Execute("select greatest(coalesce(max(l_id), 0), (select coalesce(max(l_rowid), 0)"
                   " from ta_ChangeStamp where l_tableid = $1)) from " +
                       SqlName(table),
                   {tableID})
            .Fields(0)
            .AsInt());
    db.Execute("insert into ta_ID (l_id, l_tablenameid, l_type) values ($1, $2, $3)",
               {id, tableID, tabletype});
    db.Execute("insert into " + SqlName(table) + " (l_id) values ($1)", {id});
    answer = Variant::Int(id);
  });
  // Once stored: the login may name and delete it without the right to change the table.
  if (made && answered.isInt())
    server::NoteOwnRow(database, author, tableID, answered.asInt());
  return answered;
}

Variant AlterData::DeleteRow(int32_t tableID, int32_t RowID) {
  // The answer is never written.
  return RemoveRow(tableID, RowID, server::kNoChangeStamp, false);
}

Variant AlterData::DeleteRowStamped(int32_t tableID, int32_t RowID, int32_t ReadStamp) {
  return RemoveRow(tableID, RowID, server::SentVersion(ReadStamp), true);
}

}  // namespace koval
