// Bill numbers and existence, the head-field definitions of a bill type and its name. Each runs
// one or two statements on the bill head table or the definitions and answers a number, a text
// or a PackedGrid.
#include "server/bills/BillTable.h"

#include "common/CellText.h"
#include "common/DateParam.h"
#include "common/serverframe/MethodFrame.h"
#include "platform/text/Trim.h"
#include "server/base/ChangeStamp.h"
#include "server/base/ColumnRoom.h"
#include "server/base/FrameAnswers.h"
#include "server/base/NextTableId.h"
#include "server/bills/BillTableSql.h"

namespace koval {
namespace {

using billtable::Table;
using server::frame::IntAnswer;
using server::frame::kZeroWithoutInt;
using server::frame::WithTransaction;

constexpr std::string_view kEditBox = "编辑框";

}  // namespace

Variant BillTable::billid(int32_t tableID) {
  return WithTransaction(Variant(), [&](db::Connection& db, Variant& answer) {
    answer = Variant::Int(billtable::NextBillNumber(db, tableID));
  });
}

Variant BillTable::BillCounts(int32_t tableID) {
  return billid(tableID);
}

Variant BillTable::ReturnCheckRecord(int32_t tableID, int32_t billid) {
  return WithTransaction(Variant::Int(0), [&](db::Connection& db, Variant& answer) {
    db::Recordset rs =
        db.Execute("select 1 from " + Table(tableID) + " where l_billid = $1 limit 1", {billid});
    answer = Variant::Int(rs.IsEOF() ? 0 : 1);
  });
}

// A bill that is not stored leaves the answer as the caller passed it (empty reads as 0).
Variant BillTable::BillTableID(int32_t tableID, int32_t billid) {
  return IntAnswer("select l_billid from " + Table(tableID) + " where l_billid = $1 limit 1",
                   {billid}, {.noRow = Variant()});
}

Variant BillTable::MaxMinNumber(int32_t tableID, int32_t Flag, const std::string& Date) {
  return IntAnswer(std::string("select coalesce(") + (Flag != 0 ? "max" : "min") +
                       "(l_billid), 0) from " + Table(tableID) + " where l_date <= $1",
                   {DateParam(Date)}, kZeroWithoutInt);
}

Variant BillTable::CurBilllDateID(int32_t tableID, int32_t billid) {
  return IntAnswer(
      "select coalesce(l_BillDateID, 0) from " + Table(tableID) + " where l_billid = $1 limit 1",
      {billid}, kZeroWithoutInt);
}

// tag 1 gives the next serial of the date (and stores it on the bill when billid is above 0),
// taken under the table's serial lock so two bills of one date never share one; any other tag
// stores CurBillID. The serial is a change of the bill: a window that read the bill before is told
// instead of saving the old serial back; the serial the bill holds already changes nothing.
Variant BillTable::BilllDateID(int32_t tableID, const std::string& Date, int32_t billid,
                               int32_t tag, int32_t CurBillID) {
  return WithTransaction(Variant::Int(0), [&](db::Connection& db, Variant& answer) {
    const std::string table = Table(tableID);
    const bool stores = tag != 1 || billid > 0;
    const server::ChangeAuthor author =
        stores ? server::ThisSessionAuthor() : server::ChangeAuthor{};
    // The bill's mark before the serial lock, as every change of a bill holds its mark first.
    if (stores) server::HoldChangeMarks(db, tableID, {billid});
    int32_t serial = CurBillID;
    if (tag == 1) {
      server::LockTableIds(db, server::DataTableName(tableID) + ".l_BillDateID");
      serial = db.Execute("select coalesce(max(coalesce(l_BillDateID, 0)), 0) + 1 from " + table +
                              " where l_date = $1",
                          {server::CheckedDate(Date, "单据日期")})
                   .Fields(0)
                   .AsInt();
    }
    int64_t stored = 0;
    if (stores)
      db.Execute(
          "update " + table +
              " set l_BillDateID = $1 where l_billid = $2 and l_BillDateID is distinct from $1",
          {serial, billid}, &stored);
    if (stored > 0) server::MoveChangeMarks(db, tableID, {billid}, author);
    answer = Variant::Int(serial);
  });
}

Variant BillTable::BillHead(int32_t tableID) {
  return WithTransaction(Variant(), [&](db::Connection& db, Variant& answer) {
    db::Recordset rs = db.Execute(
        "select b.l_id, coalesce(b.l_State, 0), coalesce(b.l_Name, ''),"
        " coalesce(b.l_property, ''), coalesce(b.l_tableSouceID, 0), coalesce(b.l_FliedID, 0),"
        " coalesce(b.l_tablename, '0'), coalesce(b.L_FliedDataName, ''),"
        " coalesce(b.L_tablenameID, 0),"
        " coalesce((select t.l_name from ta_tablename as t"
        "           where t.l_id = b.l_tableSouceID limit 1), ''),"
        " (select s.L_FliedName from ta_tablestruct as s"
        "  where s.L_tablenameID = b.l_tableSouceID and s.l_id = b.l_FliedID limit 1),"
        " coalesce(b.l_isnull, 0), coalesce(b.L_FliedDataType, '') "
        "from ta_billstruct as b where b.L_tablenameID = $1 order by b.l_number",
        {billtable::DefinitionOwner(db, tableID)});
    answer = GridFromRecordset(rs, 13, CellRule::Billcore);
  });
}

Variant BillTable::SourceTableID(int32_t FieldID) {
  return IntAnswer(
      "select coalesce(l_tableSouceID, 0) from ta_billstruct where l_id = $1 "
      "order by l_number limit 1",
      {FieldID}, kZeroWithoutInt);
}

Variant BillTable::Property(int32_t FieldID) {
  return WithTransaction(Variant::Int(0), [&](db::Connection& db, Variant& answer) {
    db::Recordset rs =
        db.Execute("select l_property from ta_billstruct where l_id = $1 order by l_number limit 1",
                   {FieldID});
    if (rs.IsEOF()) return;
    answer = Variant::Int(text::TrimRight(rs.Fields(0).AsText()) == kEditBox ? 1 : 2);
  });
}

Variant BillTable::BillName(int32_t tableID) {
  return WithTransaction(Variant::Text(""), [&](db::Connection& db, Variant& answer) {
    db::Recordset rs = db.Execute("select l_name from ta_tablename where l_id = $1", {tableID});
    if (!rs.IsEOF()) answer = Variant::Text(std::string(text::TrimRight(rs.Fields(0).AsText())));
  });
}

}  // namespace koval
