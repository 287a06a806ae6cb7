// Order tables defined on a bill type: their definition, the readers that find an order table and
// an order's state, and the fulfilment of their orders (state in l_DDTag).
#include "server/bills/CreateDD.h"

#include "common/serverframe/MethodFrame.h"
#include "platform/db/Error.h"
#include "server/base/DefinitionIndexes.h"
#include "server/base/DefinitionModifyFrame.h"
#include "server/base/DefinitionNames.h"
#include "server/base/DefinitionUses.h"
#include "server/base/DefinitionWriter.h"
#include "server/base/FrameAnswers.h"
#include "server/bills/BillChange.h"
#include "server/bills/CreateDDFulfilment.h"

namespace koval {
namespace {

using namespace fulfilment;

// An order is entered, saved and loaded in the bill window as the bill it feeds: its head takes
// the columns every bill head of the account set carries beyond those of its definition, in the
// order the delivered heads have them.
constexpr std::string_view kOrderHeadExtras[] = {"l_stopDD int",
                                                 "l_FKtag int",
                                                 "l_DDTag1 int",
                                                 "l_UNAid int",
                                                 "l_BillDateID int",
                                                 "l_savedate timestamp",
                                                 "l_pzInformation varchar(100)",
                                                 "l_DDDate timestamp"};

// Only the head table gets the extra columns. Those already present are skipped, so this can run
// again on an order that has them, as ModifyDD does.
void CompleteOrderTables(db::Connection& db, int32_t order) {
  for (std::string_view column : kOrderHeadExtras)
    db.Execute("alter table " + server::SqlName(server::DataTableName(order)) +
               " add column if not exists " + std::string(column));
  server::IndexDefinitionTables(db, server::kind::kOrder, {order});
}

db::Error IncompleteOrderTable(int32_t tableID) {
  return db::Error("订单表 " + server::DataTableName(tableID) + " 的定义不完整");
}

}  // namespace

// The definition is written first, because the id it returns names the tables that the later steps
// build, extend and index. All steps share the connection of one Act call.
Variant CreateDDDefinition::CreateDD(const std::string& NewTableName, const std::string& TableValue,
                                     int32_t tabletype, int32_t sourceid, int32_t ID, int32_t ID1,
                                     int32_t ischeck) {
  // The designer sends kind 11; any other kind is written into the two rows as it comes, and the
  // tables are an order's all the same.
  return Act([&](db::Connection& db, Variant&) {
    server::DefinitionWriter writer(db);
    const int32_t order = writer.WriteOrder({.name = NewTableName,
                                             .kind = tabletype,
                                             .module = TableValue,
                                             .sourceBill = sourceid,
                                             .itemField = ID,
                                             .quantityField = ID1,
                                             .checkQuantities = ischeck});
    // The tables have to exist before CompleteOrderTables alters and indexes them.
    writer.MaterialiseOrder(order);
    CompleteOrderTables(db, order);
    server::RecordUsesOfWritten(db);
  });
}

Variant CreateDDDefinition::ModifyDD(int32_t tableID, const std::string& NewTableName,
                                     const std::string& TableValue, int32_t sourceid, int32_t ID,
                                     int32_t ID1, int32_t ischeck, int32_t Apply,
                                     const Variant& Agreed) {
  const server::AgreedLosses agreed = server::AgreedOf(Apply, Agreed);
  return server::ModifyDefinition([&](server::DefinitionWriter& writer, db::Connection& db) {
    const server::ModifyReport report = writer.ModifyOrder(tableID,
                                                           {.name = NewTableName,
                                                            .module = TableValue,
                                                            .sourceBill = sourceid,
                                                            .itemField = ID,
                                                            .quantityField = ID1,
                                                            .checkQuantities = ischeck},
                                                           agreed);
    // The extras are completed only for an agreed change whose report does not have grew set;
    // otherwise the report goes back with no further work on the tables here.
    if (agreed && !report.grew) CompleteOrderTables(db, tableID);
    return report;
  });
}

// Reads the link backwards, from the bill type to the order table defined on it. If several kind
// 11 tables name the same bill, the lowest id wins: 310 and 305 give 305. Without one the answer
// is 0.
Variant CreateDD::CheckDD(int32_t tableID) {
  return server::frame::IntAnswer(
      "select l_id from ta_tablename where l_type = 11 and l_sourcetableid = $1 "
      "order by l_id limit 1",
      {tableID}, server::frame::kZeroWithoutInt);
}

// The kind is not tested, so the id of any definition is accepted. A NULL flag and an unknown id
// both read as 0.
Variant CreateDD::IsCheckDDTag(int32_t tableID) {
  return server::frame::IntAnswer(
      "select coalesce(l_IsCheckDDTag, 0) from ta_tablename where l_id = $1", {tableID},
      server::frame::kZeroWithoutInt);
}

// Despite the parameter's name, the id is matched with the table's own l_id and not with its
// source bill. Kinds 11 and 12 both count.
Variant CreateDD::ISDDQuery(int32_t SourceBillID) {
  return server::frame::IntAnswer(
      "select 1 from ta_tablename where l_id = $1 and l_type in (11, 12) limit 1", {SourceBillID},
      server::frame::kZeroWithoutInt);
}

// One row of three cells: item field, quantity field and check flag, with NULL read as 0. A kind
// 12 id gives no row, although ISDDQuery accepts it.
Variant CreateDD::DDColumns(int32_t tableID) {
  return server::frame::GridAnswer(
      "select coalesce(l_id1, 0), coalesce(l_id2, 0), coalesce(l_IsCheckDDTag, 0)"
      " from ta_tablename where l_id = $1 and l_type = 11",
      {tableID}, 3);
}

Variant CreateDD::CheckDDDelete(int32_t tableID, int32_t billid) {
  return StateOf(tableID, billid, SourceStateColumn(tableID));
}

// The orders come from DDID, but the head fields shown are those of its source bill's definition.
// Tag 4 gives a list here because loginDayList is set. If DDID is no order table, the answer stays
// the empty Variant it started as.
Variant CreateDD::DDRecord(int32_t DDID, int32_t tag, int32_t DDBillID, int32_t AidTag,
                           const std::string& StrBillID) {
  return ReadWithLoginDate([&](db::Connection& db, Variant& answer, const std::string& date) {
    std::optional<int32_t> bill = SourceBillOfOrder(db, DDID);
    if (!bill) return;
    answer = ListOrders(db, {.orders = DDID, .headFieldsOf = *bill, .loginDayList = true},
                        {.tag = tag,
                         .namedOrder = DDBillID,
                         .auditor = AidTag,
                         .namedList = StrBillID,
                         .loginDate = date});
  });
}

// The rows of CurBillID are left out of what was carried, so its own quantities count as still
// available. Tag 1 lists every item; any other tag drops the items carried beyond what was
// ordered.
Variant CreateDD::DDCount(int32_t tableID, int32_t billid, int32_t CurBillID, int32_t tag) {
  return server::frame::WithoutTransaction(Variant(), [&](db::Connection& db, Variant& answer) {
    std::optional<CarryChain> chain = ChainOfDefinition(db, tableID);
    if (!chain) throw IncompleteOrderTable(tableID);
    answer = RemainderGrid(db, *chain, billid, CurBillID, tag == 1);
  });
}

// A non-empty StrBillID replaces billid and does not add to it: billid 5 with a list of 7 and 8
// changes 7 and 8 alone.
Variant CreateDD::AlterDD(int32_t tableID, int32_t billid, int32_t tag,
                          const std::string& StrBillID) {
  return ActOnStates([&](db::Connection& db, const server::ChangeAuthor& author) {
    OrderStates(db, tableID, kStateColumn, author).SetAll(billid, StrBillID, tag);
  });
}

// Reports a change only if the order exists and its head or one of its rows took the new state;
// for a state it already has, StoreStates returns no id.
Variant CreateDD::AlterDDStamped(int32_t tableID, int32_t billid, int32_t tag, int32_t ReadStamp) {
  return billtable::ChangeBill(
      tableID, billid, true,
      [&](db::Connection& db, const billtable::HeldBill& bill, const server::ChangeAuthor&) {
        billtable::RequireMayChange(bill, server::SentVersion(ReadStamp),
                                    billtable::NumberedBill(billid), "");
        // The order's mark is the call's own, held first and moved once.
        return bill.exists && !StoreStates(db, tableID, kStateColumn, {billid}, tag).empty();
      });
}

// StrNumberID only selects the form of the call; its numbers are not read. With no list billid is
// recounted, with a list alone the listed orders become fully carried, and with both the listed
// orders are recounted. An incomplete definition does not throw here: the recounts are skipped,
// while a list alone still works.
Variant CreateDD::AlterDDTag(int32_t tableID, int32_t billid, const std::string& StrBillID,
                             const std::string& /*StrBillID1*/, const std::string& StrNumberID) {
  return ActOnStates([&](db::Connection& db, const server::ChangeAuthor& author) {
    const OrderLists lists = ReadOrderLists(StrBillID, StrNumberID);
    OrderStates states(db, tableID, kStateColumn, author);
    RecountAfterSave(db, states, ChainOfDefinition(db, tableID), billid, lists);
  });
}

Variant CreateDD::DeleteBillAlterDD(int32_t tableID, int32_t billid, int32_t /*tag*/,
                                    const std::string& StrBillID, const std::string& /*StrBillID1*/,
                                    const std::string& StrNumberID) {
  return ActOnStates([&](db::Connection& db, const server::ChangeAuthor& author) {
    const OrderLists lists = ReadOrderLists(StrBillID, StrNumberID);
    std::optional<OrderDefinition> definition = ReadOrderDefinition(db, tableID);
    // Only the source bill is required, since putting back asks whether bill rows still name an
    // order and compares no quantities; the item and quantity fields may be 0.
    if (!definition || definition->sourceBill == 0) throw IncompleteOrderTable(tableID);
    OrderStates states(db, tableID, kStateColumn, author);
    // A bill's rows are in the table numbered one above its head, so for source bill 200 the rows
    // of 201 are searched.
    PutBackAfterDelete(db, states, definition->sourceBill + 1, billid, lists, true);
  });
}

}  // namespace koval
