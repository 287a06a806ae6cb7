// The definition lookups: one statement each, answered as a PackedGrid of every row or as one
// value of the first row. Names compare as the original collation compared them: without regard
// to letter case and to trailing blanks.
#include "common/CellText.h"
#include "common/serverframe/MethodFrame.h"
#include "platform/db/Error.h"
#include "platform/text/Trim.h"
#include "server/base/FrameAnswers.h"
#include "server/base/IntListText.h"
#include "server/base/MyClass.h"
#include "server/billcore/CreateTable.h"

namespace koval {
namespace {

using server::frame::GridAnswer;
using server::frame::IntAnswer;
using server::frame::kZeroWithoutInt;

}  // namespace

// Type 7 has to be caught first: the general condition would take it as a ceiling, letting kind 6
// in and leaving kind 11 out. For other values the type is that ceiling, with kind 7 always added,
// so 4 lists the kinds up to 4 and kind 7.
Variant CreateTable::TableName(int32_t type) {
  if (type == 7)
    return GridAnswer(
        "select l_id, l_name, l_type from ta_tablename where l_type not in (6, 8, 9, 10) "
        "order by l_id, l_type",
        {}, 3);
  // Selects the same rows as the general case but groups them by kind before id.
  if (type == 2)
    return GridAnswer(
        "select l_id, l_name, l_type from ta_tablename where l_type <= $1 or l_type = 7 "
        "order by l_type, l_id",
        {type}, 3);
  return GridAnswer(
      "select l_id, l_name, l_type from ta_tablename where l_type <= $1 or l_type = 7 "
      "order by l_id, l_type",
      {type}, 3);
}

Variant CreateTable::tableFiledName(int32_t tableID) {
  int32_t kind = 0;
  int32_t sourceTable = 0;
  // An order lists the fields of the detail table of the bill type it is defined on.
  const int32_t owner =
      MyClass().GetTableType(tableID, kind, sourceTable) ? sourceTable + 1 : tableID;
  // For an order defined on bill type 40 the owner is 41, since a detail table's id is its head's
  // plus one. The fields come in l_number order, not id order.
  return GridAnswer(
      "select l_id, L_FliedName, L_tablenameID from ta_tablestruct where L_tablenameID = $1 "
      "order by l_number",
      {owner}, 3);
}

// A missing definition and a NULL module name are kept apart: the first answers an empty text, the
// second fails the call.
Variant CreateTable::GetExternName(int32_t tableID) {
  return server::frame::WithTransaction(Variant(), [&](db::Connection& db, Variant& answer) {
    db::Recordset rs = db.Execute(
        "select l_extern from ta_tablename where l_id = $1 order by l_number", {tableID});
    // This test must come before the field is read, as an empty recordset has no row to read from.
    if (rs.IsEOF()) {
      answer = Variant::Text("");
      return;
    }
    if (rs.Fields(0).IsNull()) throw db::Error("定义的模块名称为空值");
    answer = Variant::Text(std::string(text::TrimRight(rs.Fields(0).AsText())));
  });
}

// A name counts as taken when it matches either the definition's own name or its module name, so
// the one parameter is compared with both columns. The limit keeps the answer to a single 1
// however many rows match.
Variant CreateTable::CheckTableName(const std::string& TableName) {
  return IntAnswer(
      "select 1 from ta_tablename "
      "where lower(rtrim(l_name)) = lower(rtrim($1)) or lower(rtrim(l_extern)) = lower(rtrim($1)) "
      "limit 1",
      {TableName}, kZeroWithoutInt);
}

// Kind 11 matches whatever type is asked for, and the lowest id wins. Asked for type 4, a kind 11
// definition with id 30 is answered before a kind 4 definition of the same name with id 52.
Variant CreateTable::tableID(const std::string& TableName, int32_t type) {
  return IntAnswer(
      "select l_id from ta_tablename "
      "where lower(rtrim(l_name)) = lower(rtrim($1)) and (l_type = $2 or l_type = 11) "
      "order by l_id limit 1",
      {TableName, type}, kZeroWithoutInt);
}

// The list of kinds is parsed to integers and bound as one array, so its text never becomes part
// of the statement. An empty array matches no row.
Variant CreateTable::TableNameByType(const std::string& type) {
  return server::frame::WithTransaction(Variant(), [&](db::Connection& db, Variant& answer) {
    std::vector<int32_t> kinds = server::ParseIntListText(type);
    db::Recordset rs = db.Execute(
        "select l_id, l_name, l_type from ta_tablename where l_type = any($1) "
        "order by l_id, l_type",
        {db::Param::IntArray(kinds)});
    answer = GridFromRecordset(rs, 3, CellRule::Billcore);
  });
}

Variant CreateTable::TableNameType(int32_t tableID) {
  return IntAnswer("select l_type from ta_tablename where l_id = $1", {tableID}, kZeroWithoutInt);
}

// A NULL setting is read as empty text, so a definition without settings still gives one row of
// two empty cells, while an unknown id gives no row.
Variant CreateTable::TableNameDoublePrint(int32_t tableID) {
  return GridAnswer(
      "select coalesce(IsDoublePrint, ''), coalesce(IsDoublePrintData, '') from ta_tablename "
      "where l_id = $1",
      {tableID}, 2);
}

}  // namespace koval
