// The definition lookups: one statement each, answered as a PackedGrid of every row or as one
// value of the first row. Names compare as the original collation compared them: without regard
// to letter case and to trailing blanks.
#include "common/CellText.h"
#include "common/serverframe/MethodFrame.h"
#include "platform/db/Error.h"
#include "platform/text/Trim.h"
#include "server/base/CreateTable.h"
#include "server/base/IntListText.h"
#include "server/base/MyClass.h"

namespace koval {
namespace {

// The rows are packed while the connection is still in hand. `columns` has to agree with the
// select list of the statement, as it does in the callers below.
Variant Grid(std::string_view sql, const db::Params& params, int columns) {
  return server::frame::WithTransaction(Variant(), [&](db::Connection& db, Variant& answer) {
    db::Recordset rs = db.Execute(sql, params);
    answer = GridFromRecordset(rs, columns, CellRule::Billcore);
  });
}

// The integer of the first row's first column; 0 when there is no row.
Variant FirstInt(std::string_view sql, const db::Params& params) {
  return server::frame::WithTransaction(Variant::Int(0), [&](db::Connection& db, Variant& answer) {
    db::Recordset rs = db.Execute(sql, params);
    // Without a row the 0 handed to WithTransaction stands, so a stored 0 and a missing row look
    // the same to the caller.
    if (!rs.IsEOF()) answer = Variant::Int(rs.Fields(0).AsInt());
  });
}

}  // namespace

Variant CreateTable::TableName(int32_t type) {
  // 7 is no upper bound here but a filter of its own: every kind except 6, 8, 9 and 10.
  if (type == 7)
    return Grid(
        "select l_id, l_name, l_type from ta_tablename where l_type not in (6, 8, 9, 10) "
        "order by l_id, l_type",
        {}, 3);
  // Selects as the general case below does and differs in the order alone: by kind first, then by
  // id.
  if (type == 2)
    return Grid(
        "select l_id, l_name, l_type from ta_tablename where l_type <= $1 or l_type = 7 "
        "order by l_type, l_id",
        {type}, 3);
  // `type` is an upper bound with kind 7 added: 3 lists the kinds up to 3, and 7.
  return Grid(
      "select l_id, l_name, l_type from ta_tablename where l_type <= $1 or l_type = 7 "
      "order by l_id, l_type",
      {type}, 3);
}

Variant CreateTable::tableFiledName(int32_t tableID) {
  int32_t kind = 0;
  // Read only when GetTableType answers true. The detail table's id is the source's plus 1, so a
  // source of 120 lists the fields of table 121.
  int32_t sourceTable = 0;
  // An order lists the fields of the detail table of the bill type it is defined on.
  const int32_t owner =
      MyClass().GetTableType(tableID, kind, sourceTable) ? sourceTable + 1 : tableID;
  return Grid(
      "select l_id, L_FliedName, L_tablenameID from ta_tablestruct where L_tablenameID = $1 "
      "order by l_number",
      {owner}, 3);
}

Variant CreateTable::GetExternName(int32_t tableID) {
  return server::frame::WithTransaction(Variant(), [&](db::Connection& db, Variant& answer) {
    db::Recordset rs = db.Execute(
        "select l_extern from ta_tablename where l_id = $1 order by l_number", {tableID});
    // A table that is not there answers an empty text, while one whose l_extern is NULL is an
    // error.
    if (rs.IsEOF()) {
      answer = Variant::Text("");
      return;
    }
    if (rs.Fields(0).IsNull()) throw db::Error("定义的模块名称为空值");
    answer = Variant::Text(std::string(text::TrimRight(rs.Fields(0).AsText())));
  });
}

Variant CreateTable::CheckTableName(const std::string& TableName) {
  // Answers 1 when the name is taken and 0 when it is free. It counts as taken if either l_name or
  // l_extern has it; blanks in front of a name do count as a difference.
  return FirstInt(
      "select 1 from ta_tablename "
      "where lower(rtrim(l_name)) = lower(rtrim($1)) or lower(rtrim(l_extern)) = lower(rtrim($1)) "
      "limit 1",
      {TableName});
}

Variant CreateTable::tableID(const std::string& TableName, int32_t type) {
  // A table of kind 11 matches whatever `type` asks for. When several tables share the name the
  // lowest id is answered, so the result does not depend on the order the database finds them in.
  return FirstInt(
      "select l_id from ta_tablename "
      "where lower(rtrim(l_name)) = lower(rtrim($1)) and (l_type = $2 or l_type = 11) "
      "order by l_id limit 1",
      {TableName, type});
}

Variant CreateTable::TableNameByType(const std::string& type) {
  return server::frame::WithTransaction(Variant(), [&](db::Connection& db, Variant& answer) {
    // The kinds are bound as one array parameter, so a list of any length runs the same statement;
    // an empty array matches no row.
    std::vector<int32_t> kinds = server::ParseIntListText(type);
    db::Recordset rs = db.Execute(
        "select l_id, l_name, l_type from ta_tablename where l_type = any($1) "
        "order by l_id, l_type",
        {db::Param::IntArray(kinds)});
    answer = GridFromRecordset(rs, 3, CellRule::Billcore);
  });
}

Variant CreateTable::TableNameType(int32_t tableID) {
  return FirstInt("select l_type from ta_tablename where l_id = $1", {tableID});
}

Variant CreateTable::TableNameDoublePrint(int32_t tableID) {
  // NULL goes out as an empty text, so an unset flag reads like a blank one.
  return Grid(
      "select coalesce(IsDoublePrint, ''), coalesce(IsDoublePrintData, '') from ta_tablename "
      "where l_id = $1",
      {tableID}, 2);
}

}  // namespace koval
