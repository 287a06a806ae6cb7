// How a bill's save and deletion carry its orders along, inside the caller's transaction. The
// orders are locked before they are counted, and a save of the same bill type waits for the one
// before it, so what is open is counted with every bill stored before.
#include "server/bills/BillOrderFollow.h"

#include <algorithm>
#include <string>

#include "server/base/BillSetNumbers.h"
#include "server/base/IntListText.h"
#include "server/bills/BillTableSql.h"

namespace koval::fulfilment {
namespace {

namespace chains = billset::orderchains;
using billtable::Table;

std::string Column(std::string_view alias, int32_t field) {
  return std::string(alias) + "." + billtable::Column(field);
}

void AddOnce(std::vector<int32_t>& orders, int32_t order) {
  if (order > 0 && std::find(orders.begin(), orders.end(), order) == orders.end())
    orders.push_back(order);
}

// Their marks first, as every change of a bill holds its mark before its head.
void LockOrders(db::Connection& db, const BillSource& source, OrderStates& states,
                std::vector<int32_t> orders) {
  states.Hold(orders);
  std::sort(orders.begin(), orders.end());
  db.Execute("select 1 from " + Table(source.orderTable) +
                 " where l_billid = any($1) order by l_billid for update",
             {db::Param::IntArray(orders)});
}

// The first row of the bill (its number from 1) at which what its rows have taken so far of an
// item of an order, with what the other bills took, passes what the order holds of it; 0 when
// none does. Rows that take nothing never pass.
int32_t FirstRowTakingTooMuch(db::Connection& db, const BillSource& source, int32_t bill,
                              const std::vector<int32_t>& orders) {
  const CarryChain& c = source.chain;
  const std::string billItem = Column("r", c.billItem), billQuantity = Column("r", c.billQuantity);
  const std::string sql =
      "with taking as (select r.l_id, r.l_ddbillid as l_order, " + billItem +
      " as l_item, coalesce(" + billQuantity + ", 0) as l_quantity, sum(coalesce(" + billQuantity +
      ", 0)) over (partition by r.l_ddbillid, " + billItem + " order by r.l_id) as l_so_far from " +
      Table(c.billRows) +
      " as r where r.l_billid = $1 and r.l_ddbillid = any($2)),"
      " ordered as (select a.l_billid as l_order, " +
      Column("a", c.orderItem) + " as l_item, sum(coalesce(" + Column("a", c.orderQuantity) +
      ", 0)) as l_quantity from " + Table(c.orderRows) +
      " as a where a.l_billid = any($2) group by 1, 2),"
      " taken as (select r.l_ddbillid as l_order, " +
      billItem + " as l_item, sum(coalesce(" + billQuantity + ", 0)) as l_quantity from " +
      Table(c.billRows) +
      " as r where r.l_ddbillid = any($2) and r.l_billid <> $1 group by 1, 2)"
      " select coalesce(min(t.l_id), 0) from taking as t"
      " join ordered as o on o.l_order = t.l_order and o.l_item = t.l_item"
      " left join taken as k on k.l_order = t.l_order and k.l_item = t.l_item"
      " where t.l_quantity > $3::float8"
      " and o.l_quantity - coalesce(k.l_quantity, 0) - t.l_so_far < -$3::float8";
  return db.Execute(sql, {bill, db::Param::IntArray(orders), 1e-9}).Fields(0).AsInt();
}

}  // namespace

std::optional<BillSource> SourceOfBills(db::Connection& db, int32_t billTable) {
  if (billTable == chains::kRqArrivalBill || billTable == chains::kRqIssueBill) {
    const int32_t orders =
        billTable == chains::kRqArrivalBill ? chains::kRqContract : chains::kRqOrder;
    return BillSource{.orderTable = orders,
                      .chain = *ContractChain(orders),
                      .stateColumn = kSecondStateColumn,
                      .checked = true};
  }
  db::Recordset rs = db.ExecutePrepared(
      "koval_bill_source",
      "select l_id, coalesce(l_id1, 0), coalesce(l_id2, 0), coalesce(l_IsCheckDDTag, 0)"
      " from ta_tablename where l_type = 11 and l_sourcetableid = $1 order by l_id limit 1",
      {billTable});
  if (rs.IsEOF() || rs.Fields(1).AsInt() == 0 || rs.Fields(2).AsInt() == 0) return std::nullopt;
  const int32_t orders = rs.Fields(0).AsInt();
  return BillSource{.orderTable = orders,
                    .chain = {.orderRows = orders + 1,
                              .orderItem = rs.Fields(1).AsInt(),
                              .orderQuantity = rs.Fields(2).AsInt(),
                              .billRows = billTable + 1,
                              .billItem = rs.Fields(1).AsInt(),
                              .billQuantity = rs.Fields(2).AsInt()},
                    .checked = rs.Fields(3).AsInt() == 1};
}

std::optional<BillSource> SourceOfBills(db::Connection& db, int32_t billTable,
                                        server::DefinitionStamp stamp) {
  static server::DefinitionCache<int32_t, std::optional<BillSource>> sources;
  return *sources.Get(db, billTable, stamp, [&] { return SourceOfBills(db, billTable); });
}

std::vector<int32_t> OrdersNamedBy(db::Connection& db, int32_t billTable, int32_t bill) {
  std::vector<int32_t> orders;
  for (db::Recordset rs = db.Execute("select distinct l_ddbillid from " + Table(billTable + 1) +
                                         " where l_billid = $1 and l_ddbillid > 0 order by 1",
                                     {bill});
       !rs.IsEOF(); rs.MoveNext())
    orders.push_back(rs.Fields(0).AsInt());
  return orders;
}

void FollowSave(db::Connection& db, const BillSource& source, int32_t bill,
                const SavedOrders& saved, const server::ChangeAuthor& author) {
  // Whole orders taken at once without their rows: every row names the first order, and each
  // listed order counts as carried over whole, as the import took it.
  const bool wholeOrders = !saved.rowsNamed && !saved.list.empty();
  const std::vector<int32_t> named = OrdersNamedBy(db, source.chain.billRows - 1, bill);
  std::vector<int32_t> whole, counted;
  if (wholeOrders)
    for (int32_t order : server::WalkIntList(saved.list)) AddOnce(whole, order);
  else
    for (int32_t order : named) AddOnce(counted, order);
  AddOnce(counted, wholeOrders ? 0 : saved.source);
  for (int32_t order : saved.before)
    if (std::find(whole.begin(), whole.end(), order) == whole.end()) AddOnce(counted, order);
  std::vector<int32_t> all = whole;
  for (int32_t order : counted) AddOnce(all, order);
  if (all.empty()) return;
  OrderStates states(db, source.orderTable, source.stateColumn, author);
  LockOrders(db, source, states, all);
  if (source.checked && !wholeOrders && !named.empty())
    if (const int32_t row = FirstRowTakingTooMuch(db, source, bill, named); row != 0)
      throw OrderExceeded{row};
  if (!whole.empty()) states.Set(whole, kFullyCarried);
  for (int32_t order : counted) states.Set(order, Recount(db, source.chain, order));
}

void FollowDeletion(db::Connection& db, const BillSource& source,
                    const std::vector<int32_t>& orders, const server::ChangeAuthor& author) {
  if (orders.empty()) return;
  OrderStates states(db, source.orderTable, source.stateColumn, author);
  LockOrders(db, source, states, orders);
  for (int32_t order : orders) states.Set(order, Recount(db, source.chain, order));
}

}  // namespace koval::fulfilment
