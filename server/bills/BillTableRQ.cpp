// The RQ bill set's own services: a bill filled from a purchase contract or an order (the source's
// head and rows laid out as the head and rows of the bill that takes it over), the check that a
// contract number is not used twice, and the quantities the settlement bills settle. Tables and
// columns are the bill set's fixed numbers; contract numbers compare as the original collation
// compared them, without regard to case and trailing blanks.
#include <string>
#include <vector>

#include "common/CellText.h"
#include "platform/db/Error.h"
#include "server/base/BillSetNumbers.h"
#include "server/base/ChangeStamp.h"
#include "server/base/FrameAnswers.h"
#include "server/base/IntListText.h"
#include "server/bills/BillTable.h"
#include "server/bills/BillTableRQCells.h"
#include "server/bills/BillTableSql.h"
#include "server/bills/CreateDDFulfilment.h"

namespace koval {
namespace {

namespace chains = billset::orderchains;
namespace rq = billset::rqservices;
using billtable::Table;
using server::frame::AnswerIfCompleted;

// Cells of the filled head and rows, over the source row aliased a.
std::string Field(int32_t field) {
  return "a." + billtable::Column(field);
}
std::string Control(int32_t control) {
  return "a." + billtable::HeadColumn(control);
}
std::string Kept(int32_t field) {
  return "a." + billtable::Companion(field);
}
std::string ShownBy(rq::Shown shown, const std::string& column) {
  return billtable::LookupField(shown.table, shown.field, "a", column,
                                billtable::ValueKind::Number);
}
std::string ShownByControl(rq::Shown shown, int32_t control) {
  return ShownBy(shown, server::HeadColumnName(control));
}
std::string ShownByField(rq::Shown shown, int32_t field) {
  return ShownBy(shown, server::FieldColumnName(field));
}
// What the four item columns of a contract's or an order's rows show: each what its field's
// definition looks up; a field the set does not define as a lookup, the item-category column the
// bill set's services name.
class ItemColumns {
 public:
  ItemColumns(db::Connection& db, int32_t rows, const int32_t (&fields)[4]) : fields_(fields) {
    db::Recordset rs = db.Execute(
        "select l_id, coalesce(l_tableSouceID, 0), coalesce(l_FliedID, 0) from ta_tablestruct"
        " where L_tablenameID = $1 and l_id = any($2)",
        {rows, db::Param::IntArray({fields[0], fields[1], fields[2], fields[3]})});
    for (; !rs.IsEOF(); rs.MoveNext())
      for (int i = 0; i < 4; ++i)
        if (fields[i] == rs.Fields(0).AsInt() && rs.Fields(1).AsInt() != 0)
          shown_[i] = {rs.Fields(1).AsInt(), rs.Fields(2).AsInt()};
  }
  std::string Shown(int index) const { return ShownByField(shown_[index], fields_[index]); }

 private:
  const int32_t (&fields_)[4];
  rq::Shown shown_[4] = {{rq::kItemCategoryTable, rq::kItemCategoryFields[0]},
                         {rq::kItemCategoryTable, rq::kItemCategoryFields[1]},
                         {rq::kItemCategoryTable, rq::kItemCategoryFields[2]},
                         {rq::kItemCategoryTable, rq::kItemCategoryFields[3]}};
};
constexpr std::string_view kZero = "0";
constexpr std::string_view kNoText = "''";

using Cells = std::vector<std::string>;

std::string Joined(const Cells& cells) {
  std::string list;
  for (const std::string& cell : cells) list += (list.empty() ? "" : ", ") + cell;
  return list;
}

// The head cells 0 to 9, as FillBill answers them.
constexpr std::string_view kHeadFixedCells =
    "a.l_id, a.l_billid, a.l_tableDetail, a.l_date, a.l_recordmen, a.l_Aid,"
    " coalesce(a.l_aidmen, ''), coalesce(a.l_DDbillid, 0), coalesce(a.l_DDTag, 0),"
    " coalesce(a.l_VoucherID, 0)";
constexpr int kHeadColumns = 26;

// Cells 10 to 17 show the eight head controls of the bill taking over, 18 to 25 store them.
Cells ContractHeadCells() {
  const std::string number = Control(rq::kContractNumberControl);
  const std::string place = Control(rq::kContractPlaceControl);
  const std::string zero(kZero);
  return {number,
          place,
          zero,
          zero,
          ShownByControl(rq::kItemShown, rq::kContractItemControl),
          ShownByControl(rq::kCategoryShown, rq::kContractCategoryControl),
          zero,
          zero,
          number,
          place,
          zero,
          zero,
          Control(rq::kContractItemControl),
          Control(rq::kContractCategoryControl),
          zero,
          zero};
}

Cells OrderHeadCells() {
  const std::string number = Control(rq::kOrderNumberControl);
  const std::string place = Control(rq::kOrderPlaceControl);
  const std::string contact = Control(rq::kOrderContactControl);
  const std::string phone = Control(rq::kOrderPhoneControl);
  return {ShownByControl(rq::kItemShown, rq::kOrderItemControl),
          number,
          place,
          contact,
          ShownByControl(rq::kProductShown, rq::kOrderProductControl),
          phone,
          std::string(kNoText),
          ShownByControl(rq::kCategoryShown, rq::kOrderCategoryControl),
          Control(rq::kOrderItemControl),
          number,
          place,
          contact,
          Control(rq::kOrderProductControl),
          phone,
          std::string(kZero),
          Control(rq::kOrderCategoryControl)};
}

// The contract's rows laid out as arrival rows: what they show, then the ids they store; the item,
// quantity, price and amount stand where BillTableRQCells.h says, as for the order's rows.
Cells ContractRowCells(db::Connection& db) {
  const auto& fields = rq::kContractItemFields;
  const ItemColumns items(db, chains::kRqContract + 1, fields);
  Cells cells{"a.l_billid", "a.l_fathertableid"};
  for (int i = 0; i < 4; ++i) cells.push_back(items.Shown(i));
  const Cells rest{ShownByField(rq::kDepartmentShown, rq::kContractApplicantField),
                   Field(chains::kRqContractQuantityField),
                   Kept(rq::kContractPaymentWayField),
                   ShownByField(rq::kDepartmentShown, rq::kContractUserField),
                   Field(rq::kContractPriceField),
                   ShownByField(rq::kDepartmentShown, rq::kContractCheckerField),
                   Kept(rq::kContractDeliveryWayField),
                   Field(rq::kContractAmountField),
                   std::string(kNoText),
                   Field(rq::kContractNoteField)};
  cells.insert(cells.end(), rest.begin(), rest.end());
  for (int32_t field : fields) cells.push_back(Field(field));
  for (int32_t field :
       {rq::kContractApplicantField, rq::kContractPaymentWayField, rq::kContractUserField,
        rq::kContractCheckerField, rq::kContractDeliveryWayField})
    cells.push_back(Field(field));
  return cells;
}
constexpr int kContractRowColumns = rqcells::kContractRow.columns;

// The order's rows laid out as issue rows, with the quantity cell given.
Cells OrderRowCells(db::Connection& db, const std::string& quantity) {
  const auto& fields = rq::kOrderItemFields;
  const ItemColumns items(db, chains::kRqOrder + 1, fields);
  Cells cells{"a.l_billid", "a.l_fathertableid"};
  for (int i = 0; i < 4; ++i) cells.push_back(items.Shown(i));
  cells.push_back(ShownByField(rq::kDepartmentShown, rq::kOrderUserField));
  cells.push_back(quantity);
  for (int i = 0; i < 6; ++i) cells.emplace_back(kZero);
  const Cells rest{Kept(rq::kOrderDeliveryWayField),
                   ShownByField(rq::kDepartmentShown, rq::kOrderCheckerField),
                   Field(rq::kOrderPriceField),
                   ShownByField(rq::kDepartmentShown, rq::kOrderApplicantField),
                   Kept(rq::kOrderPaymentWayField),
                   Field(rq::kOrderAmountField),
                   Field(rq::kOrderNoteField)};
  cells.insert(cells.end(), rest.begin(), rest.end());
  for (int32_t field : fields) cells.push_back(Field(field));
  for (int32_t field : {rq::kOrderUserField, rq::kOrderDeliveryWayField, rq::kOrderCheckerField,
                        rq::kOrderApplicantField, rq::kOrderPaymentWayField})
    cells.push_back(Field(field));
  return cells;
}
constexpr int kOrderRowColumns = rqcells::kOrderRow.columns;

db::Error NotFilledFromSource(int32_t tableID) {
  return db::Error("单据 " + server::DataTableName(tableID) + " 不能从合同或订单填入");
}

// The rows of the contract numbered HTID, or of the contract whose bill number is DDBillID when
// no number is given, that is not yet fully delivered or stopped; of two such contracts under one
// number, the first stored.
Variant ContractRows(db::Connection& db, const std::string& HTID, int32_t DDBillID) {
  const bool byBill = HTID.empty() && DDBillID > 0;
  const std::string chosen = byBill ? "c.l_billid = $2"
                                    : "lower(rtrim(c." +
                                          billtable::HeadColumn(rq::kContractNumberControl) +
                                          ")) = lower(rtrim($2))";
  db::Recordset rs = db.Execute(
      "select " + Joined(ContractRowCells(db)) + " from " + Table(chains::kRqContract + 1) +
          " as a where a.l_billid = (select c.l_billid from " + Table(chains::kRqContract) +
          " as c where coalesce(c.l_DDTag1, 0) < $1 and " + chosen +
          " order by c.l_id limit 1) order by a.l_billid, a.l_id",
      {static_cast<int32_t>(fulfilment::kFullyCarried),
       byBill ? db::Param(DDBillID) : db::Param(HTID)});
  return GridFromRecordset(rs, kContractRowColumns, CellRule::Billcore);
}

// The rows of order DDBillID, of the orders in StrBillID, or the rows named by the pairs of
// StrNumberID (row ids) and StrBillID1 (their orders; missing orders read 0) with the quantity
// still open on each.
Variant OrderRows(db::Connection& db, int32_t DDBillID, const std::string& StrBillID,
                  const std::string& StrBillID1, const std::string& StrNumberID) {
  const std::string rows = " from " + Table(chains::kRqOrder + 1) + " as a";
  const std::string order = " order by a.l_billid, a.l_id";
  const std::string quantity = Field(chains::kRqOrderQuantityField);
  std::string sql;
  db::Params params;
  if (StrBillID.empty()) {
    sql = "select " + Joined(OrderRowCells(db, quantity)) + rows + " where a.l_billid = $1" + order;
    params = {DDBillID};
  } else if (StrNumberID.empty()) {
    sql = "select " + Joined(OrderRowCells(db, quantity)) + rows + " where a.l_billid = any($1)" +
          order;
    params = {db::Param::IntArray(server::ParseClosedIntList(StrBillID))};
  } else {
    // Walked side by side, as many pairs as StrNumberID has closed entries.
    const std::vector<int32_t> rowIds = server::WalkIntList(StrNumberID);
    std::vector<int32_t> orders = server::WalkIntList(StrBillID1);
    orders.resize(rowIds.size(), 0);
    const std::string open =
        quantity + " - coalesce((select sum(coalesce(i." +
        billtable::Column(chains::kRqIssueQuantityField) + ", 0)) from " +
        Table(chains::kRqIssueBill + 1) +
        " as i where i.l_DDbillid = a.l_billid and i.l_DDNumberID = a.l_id), 0)";
    sql = "select " + Joined(OrderRowCells(db, open)) + rows +
          " join unnest($1::int[], $2::int[]) as b (l_id, l_billid)"
          " on a.l_billid = b.l_billid and a.l_id = b.l_id" +
          order;
    params = {db::Param::IntArray(rowIds), db::Param::IntArray(orders)};
  }
  db::Recordset rs = db.Execute(sql, params);
  return GridFromRecordset(rs, kOrderRowColumns, CellRule::Billcore);
}

// Settlement bills of the stale kind count as settled nothing once they have stood this many
// days without quantities.
constexpr int32_t kStaleFromDays = 10;
constexpr int32_t kStaleToDays = 30;

// The settled figures of settlement bills written by `update` (answering the l_billid of each row
// it changed): the marks of `bills`, those the update may change, held first in the order of their
// ids; each bill a row of which changed moves on once.
void StoreSettled(db::Connection& db, const std::vector<int32_t>& bills, const std::string& update,
                  const db::Params& params) {
  const server::ChangeAuthor author = server::ThisSessionAuthor();
  server::HoldChangeMarks(db, rq::kSettlementBill, bills);
  std::vector<int32_t> changed;
  for (db::Recordset rs = db.Execute(update, params); !rs.IsEOF(); rs.MoveNext())
    changed.push_back(rs.Fields(0).AsInt());
  server::MoveChangeMarks(db, rq::kSettlementBill, changed, author);
}

}  // namespace

Variant BillTable::RQ_FillBill(int32_t tableID, int32_t billid) {
  return AnswerIfCompleted({}, [&](db::Connection& db, Variant& answer) {
    int32_t source = 0;
    Cells cells;
    if (tableID == chains::kRqArrivalBill) {
      source = chains::kRqContract;
      cells = ContractHeadCells();
    } else if (tableID == chains::kRqIssueBill) {
      source = chains::kRqOrder;
      cells = OrderHeadCells();
    } else {
      throw NotFilledFromSource(tableID);
    }
    db::Recordset rs =
        db.Execute("select " + std::string(kHeadFixedCells) + ", " + Joined(cells) + " from " +
                       Table(source) + " as a where a.l_billid = $1 order by a.l_id",
                   {billid});
    answer = GridFromRecordset(rs, kHeadColumns, CellRule::Billcore);
  });
}

Variant BillTable::RQ_FillBillGrid(int32_t tableID, const std::string& HTID, int32_t DDBillID,
                                   const std::string& StrBillID, const std::string& StrBillID1,
                                   const std::string& StrNumberID) {
  return AnswerIfCompleted({}, [&](db::Connection& db, Variant& answer) {
    if (tableID == chains::kRqArrivalBill)
      answer = ContractRows(db, HTID, DDBillID);
    else if (tableID == chains::kRqIssueBill)
      answer = OrderRows(db, DDBillID, StrBillID, StrBillID1, StrNumberID);
    else
      throw NotFilledFromSource(tableID);
  });
}

// 1 when another contract bears the number.
Variant BillTable::RQ_CheckHT(const std::string& HTID, int32_t billid) {
  return server::AnswerIfCommitted({}, [&](db::Connection& db, Variant& answer) {
    db::Recordset rs =
        db.Execute("select 1 from " + Table(chains::kRqContract) + " where lower(rtrim(" +
                       billtable::HeadColumn(rq::kContractNumberControl) +
                       ")) = lower(rtrim($1)) and l_billid <> $2 limit 1",
                   {HTID, billid});
    answer = Variant::Int(rs.IsEOF() ? 0 : 1);
  });
}

// Every row of the bill settles its quantity, or its agreed settlement quantity when the bill's
// quantities add up to 0. What a row settles is a change of the bill: a window that read it before
// is told instead of saving the old figures back; a bill whose rows settle what they did moves
// nothing.
Variant BillTable::RQ_DBD_AlterData(int32_t /*tableID*/, int32_t billid, int32_t /*DDID*/) {
  const std::string rows = Table(rq::kSettlementBill + 1);
  const std::string settled = billtable::Column(rq::kSettledField);
  const std::string quantity = billtable::Column(rq::kSettlementQuantityField);
  const std::string settles =
      "case when (select coalesce(sum(coalesce(s." + quantity + ", 0)), 0) from " + rows +
      " as s where s.l_billid = $1) <> 0 then coalesce(" + quantity + ", 0) else coalesce(" +
      billtable::Column(rq::kSettlementAgreedField) + ", 0) end";
  return server::AnswerIfCommitted({}, [&](db::Connection& db, Variant& answer) {
    StoreSettled(db, {billid},
                 "update " + rows + " set " + settled + " = " + settles +
                     " where l_billid = $1 and " + settled + " is distinct from " + settles +
                     " returning l_billid",
                 {billid});
    answer = Variant::Int(0);
  });
}

// Settlement bills of the stale kind whose rows dated 10 to 30 days back (to the moment) hold
// no quantity in total settle nothing, on all their rows; as every settled figure, a change of
// each bill whose rows settled something.
Variant BillTable::RQ_DBDZF() {
  const std::string rows = Table(rq::kSettlementBill + 1);
  const std::string settled = billtable::Column(rq::kSettledField);
  const std::string quantity = billtable::Column(rq::kSettlementQuantityField);
  const std::string stale =
      "select a.l_billid from " + rows + " as a join " + Table(rq::kSettlementBill) +
      " as b on b.l_billid = a.l_billid"
      " where a.l_date >= localtimestamp - make_interval(days => $1)"
      " and a.l_date <= localtimestamp - make_interval(days => $2) and b." +
      billtable::HeadColumn(rq::kSettlementKindControl) + " = $3 group by a.l_billid having " +
      "coalesce(sum(coalesce(a." + quantity + ", 0)), 0) = 0";
  const db::Params params{kStaleToDays, kStaleFromDays, rq::kStaleSettlementKind};
  return server::AnswerIfCommitted({}, [&](db::Connection& db, Variant& answer) {
    std::vector<int32_t> bills;
    for (db::Recordset rs = db.Execute(stale, params); !rs.IsEOF(); rs.MoveNext())
      bills.push_back(rs.Fields(0).AsInt());
    StoreSettled(db, bills,
                 "update " + rows + " set " + settled + " = 0 where l_billid in (" + stale +
                     ") and " + settled + " is distinct from 0 returning l_billid",
                 params);
    answer = Variant::Int(0);
  });
}

}  // namespace koval
