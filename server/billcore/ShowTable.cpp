// Grid heads, table contents, the formulas of a bill body, and the small look-ups of the tree
// windows and designers.
#include "server/billcore/ShowTable.h"

#include <vector>

#include "common/CellText.h"
#include "common/serverframe/MethodFrame.h"
#include "platform/db/Error.h"
#include "platform/text/Trim.h"
#include "server/base/DefinitionWriter.h"
#include "server/bills/BillChange.h"
#include "server/trees/ShowTableSql.h"

namespace koval {
namespace {

using showtable::Statement;
using showtable::TableName;

// The definition whose fields a table shows: its own, or for an order (either of its tables)
// those of the detail table of the bill type it was defined on. Read on the method's own
// connection, so a failed look-up fails the call instead of answering another table's fields.
int32_t FieldListOwner(db::Connection& db, int32_t tableID) {
  db::Recordset rs = db.Execute(
      "select l_type, coalesce(l_sourcetableid, 0) from ta_tablename where l_id = $1", {tableID});
  if (rs.IsEOF()) return tableID;
  const int32_t kind = rs.Fields(0).AsInt();
  if (kind == server::kind::kOrder || kind == server::kind::kOrderDetail)
    return rs.Fields(1).AsInt() + 1;
  return tableID;
}

constexpr int kGridHeadColumns = 30;

// The fields of a table in their order, each shown by its value (a lookup by its source's).
std::vector<showtable::ShownField> ReadGridFields(db::Connection& db, int32_t tableID) {
  db::Recordset rs = db.Execute(
      "select L_FliedDataName, L_FliedDataType, l_tableSouceID, l_FliedID "
      "from ta_tablestruct where L_tablenameID = $1 order by l_number",
      {tableID});
  return showtable::ReadShownFields(rs);
}

std::string FieldItems(const std::vector<showtable::ShownField>& fields) {
  std::string items;
  for (const showtable::ShownField& field : fields) items += ", " + showtable::ShownValue(field);
  return items;
}

// The rows of a table of kind tabletype, its fixed columns first and then the field items;
// answers the number of fixed columns.
int DataStatement(Statement& statement, int32_t tableID, int32_t tabletype, int32_t firstID,
                  const std::string& items) {
  switch (tabletype) {
    case server::kind::kBasic:
      statement << "select b.l_id" << items << " from " << TableName(tableID)
                << " as b order by b.l_id";
      return 1;
    case server::kind::kTree:
      // A node without code sends a blank, which the cell rule leaves empty.
      statement << "select b.l_ID, b.l_Grade, b.l_First, b.l_Second, b.l_Third, b.l_Fourth,"
                   " b.l_Fifth, b.l_Sixth, b.l_Struct, b.l_IsDetail, coalesce(b.l_type, 0),"
                   " coalesce(b.l_code, ' ')"
                << items << " from " << TableName(tableID)
                << " as b order by b.l_code nulls first, b.l_id";
      return 12;
    case server::kind::kTreeDetail:
      statement << "select b.l_ID, b.l_firstid, b.l_number" << items << " from "
                << TableName(tableID) << " as b ";
      if (firstID != 0)
        statement << "where b.l_firstid = " << statement.Bind(firstID)
                  << " order by b.l_number nulls first, b.l_id";
      else  // every node's rows, by the node's code (none: first), then in node order
        statement << "order by coalesce((select n.l_code from " << TableName(tableID - 1)
                  << " as n where n.l_id = b.l_firstid limit 1), ''),"
                     " b.l_number nulls first, b.l_id";
      return 3;
    default:
      throw db::Error("无法按类型 " + std::to_string(tabletype) + " 填充表格");
  }
}

}  // namespace

Variant ShowTable::GridHead(int32_t tableID, int32_t /*tabletype*/) {
  return server::frame::WithTransaction(Variant(), [&](db::Connection& db, Variant& answer) {
    const int32_t owner = FieldListOwner(db, tableID);
    db::Recordset rs = db.Execute(
        "select b.l_id, b.l_tablename, b.l_tabletype, b.L_tableCols, b.L_tablenameID,"
        " b.L_FliedName, b.L_FliedDataType, b.L_FliedDataName, b.l_Width, b.l_Align,"
        " (select t.l_name from ta_tablename as t where t.l_id = $1 limit 1),"
        " coalesce(b.l_tableSouceID, 0), coalesce(b.l_FliedID, 0), coalesce(b.l_istotal, 0),"
        " coalesce(b.l_isbit, 0), coalesce(b.l_Formula, ''), coalesce(b.l_isDerive, 0),"
        " coalesce(b.L_Tree, 0),"
        " coalesce((select t.l_name from ta_tablename as t"
        "           where t.l_id = b.l_tableSouceID limit 1), ''),"
        " (select s.L_FliedName from ta_tablestruct as s"
        "  where s.L_tablenameID = b.l_tableSouceID and s.l_id = b.l_FliedID limit 1),"
        " coalesce(b.l_isTreeShow, 0), coalesce(b.l_isnull, 0), coalesce(b.l_isVar, 0),"
        " coalesce(b.l_IsDiscount, 0), coalesce(b.DoubleGridHeadeName, ''),"
        " coalesce(b.l_isAlter, 0), coalesce(b.l_Bit, 2), coalesce(b.l_FliedProperty, 0),"
        " coalesce((select t.l_TreeID from ta_tablename as t where t.l_id = $1 limit 1), 0),"
        " coalesce(b.l_TBtype, 0) "
        "from ta_tablestruct as b where b.L_tablenameID = $2 order by b.l_number",
        {tableID, owner});
    answer = GridFromRecordset(rs, kGridHeadColumns, CellRule::Billcore);
  });
}

Variant ShowTable::DefinitionStamp(int32_t tableID) {
  return server::frame::WithTransaction(Variant(), [&](db::Connection& db, Variant& answer) {
    static const std::string sql =
        "select coalesce(" + server::DefinitionVersionSql("$1::int") + "::text, '')";
    db::Recordset rs = db.Execute(sql, {tableID});
    answer = Variant::Text(rs.IsEOF() ? std::string() : rs.Fields(0).AsText());
  });
}

Variant ShowTable::FillGrid(int32_t tableID, int32_t tabletype, int32_t firstID) {
  return server::frame::WithoutTransaction(Variant(), [&](db::Connection& db, Variant& answer) {
    const std::vector<showtable::ShownField> fields = ReadGridFields(db, tableID);
    Statement statement;
    const int fixed = DataStatement(statement, tableID, tabletype, firstID, FieldItems(fields));
    db::Recordset rs = statement.Run(db);
    answer = GridFromRecordset(rs, fixed + static_cast<int>(fields.size()), CellRule::Billcore);
  });
}

// The bill by its number, as the bill window deletes it: a row id would name the head of one bill
// and the rows of another.
Variant ShowTable::DeleteBill(int32_t tableID, int32_t billid) {
  return billtable::DeleteStoredBill(tableID, billid, server::kAsItStands, false);
}

Variant ShowTable::ISUse(int32_t ID, int32_t tableID) {
  return server::frame::WithTransaction(Variant(), [&](db::Connection& db, Variant& answer) {
    db::Recordset rs = db.Execute(
        "select 1 from " + TableName(tableID + 1) + " where l_firstid = $1 limit 1", {ID});
    answer = Variant::Int(rs.IsEOF() ? 0 : 1);
  });
}

Variant ShowTable::TableInfo(const std::string& TableName) {
  return server::frame::WithTransaction(Variant(), [&](db::Connection& db, Variant& answer) {
    db::Recordset rs = db.Execute(
        "select l_id, l_type, l_name from ta_tablename "
        "where lower(rtrim(l_name)) = lower(rtrim($1)) order by l_id",
        {TableName});
    answer = GridFromRecordset(rs, 3, CellRule::Billcore);
  });
}

Variant ShowTable::FillFormula(int32_t tableID) {
  return server::frame::WithTransaction(Variant(), [&](db::Connection& db, Variant& answer) {
    const int32_t owner = FieldListOwner(db, tableID);
    db::Recordset rs = db.Execute(
        "select coalesce(l_formula, '') from ta_tablestruct where L_tablenameID = $1 "
        "order by l_number",
        {owner});
    answer = GridFromRecordset(rs, 1, CellRule::Billcore);
  });
}

}  // namespace koval
