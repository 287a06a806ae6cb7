// The shared rules of order fulfilment. Remainders are computed in one statement per order, with
// no work table, so recounting an order twice in one call is harmless.
#include "server/bills/CreateDDFulfilment.h"

#include <algorithm>

#include "common/CellText.h"
#include "common/PackedGrid.h"
#include "common/serverframe/ConnectData.h"
#include "common/serverframe/HostFrame.h"
#include "common/serverframe/MethodFrame.h"
#include "platform/db/Error.h"
#include "platform/text/Trim.h"
#include "server/base/BillSetNumbers.h"
#include "server/base/DefinitionWriter.h"
#include "server/base/FrameAnswers.h"
#include "server/base/IntListText.h"
#include "server/bills/BillTableSql.h"

namespace koval::fulfilment {
namespace {

using billtable::Table;
using server::SqlName;

// A field column of the table aliased `alias`.
std::string Column(std::string_view alias, int32_t fieldId) {
  return std::string(alias) + "." + billtable::Column(fieldId);
}

// Keeps the first occurrence of each order, so 7, 3, 7 gives 7, 3. The callers recount per order,
// and a repeat would only run the same statements again.
std::vector<int32_t> Distinct(const std::vector<int32_t>& orders) {
  std::vector<int32_t> distinct;
  for (int32_t order : orders)
    if (std::find(distinct.begin(), distinct.end(), order) == distinct.end())
      distinct.push_back(order);
  return distinct;
}

// Per item of the order's rows ($1), what was ordered less what the bill rows naming the order
// carried; with $2 not NULL the rows of that bill are not counted.
std::string RemainderSelect(const CarryChain& chain) {
  namespace numbers = billset::orderchains;
  const std::string item = Column("a", chain.orderItem);
  // Both sums are coalesced, so an item that no bill has carried keeps its full quantity. Rows of
  // 6 and 4 with 3 carried give 7. The query starts from the order's rows, so an item found only
  // on the bills does not appear. The subquery may refer to the item column because the outer
  // query groups by it.
  std::string sql = "select " + item + " as item, coalesce(sum(coalesce(" +
                    Column("a", chain.orderQuantity) +
                    ", 0)), 0) - coalesce((select sum(coalesce(" + Column("b", chain.billQuantity) +
                    ", 0)) from " + Table(chain.billRows) + " b where b.l_ddbillid = $1 and " +
                    Column("b", chain.billItem) + " = " + item +
                    " and ($2::int is null or b.l_billid <> $2)), 0) as remainder from " +
                    Table(chain.orderRows) + " a where a.l_billid = $1";
  // The filter works on the order's items, so a product of any other category can't keep the order
  // open.
  if (chain.countedProductsOnly)
    sql += " and " + item + " in (select l_id from " + Table(numbers::kVmProductTable) +
           " where l_firstid in (select l_id from " + Table(numbers::kVmCategoryTable) +
           " where coalesce(l_type, 0) = 0))";
  return sql + " group by " + item;
}

// The shown head fields of a definition as select-list entries of the table aliased "a": a lookup
// field shows the field of its source row, and the stored ids of the lookup fields follow after
// all fields.
struct HeadColumns {
  std::string list;  // each entry preceded by ", "
  int count = 0;
};

// The fields come from one definition but the column kinds from the orders' table, because the
// columns are read from that table even when another definition lists the fields.
HeadColumns ShownHeadFields(db::Connection& db, int32_t definition, int32_t orders) {
  const billtable::ColumnKinds kinds = billtable::ColumnKinds::Of(db, orders);
  db::Recordset rs = db.Execute(
      "select L_FliedDataName, coalesce(l_tableSouceID, 0), coalesce(l_FliedID, 0) "
      "from TA_BillStruct where l_tablenameid = $1 and l_state = 1 order by l_number",
      {definition});
  HeadColumns head;
  std::string ids;
  // The count must equal the entries in the select list, as ListOrders sizes its grid by it. A
  // plain field adds one and a lookup field two: plain, lookup, plain gives four, with the
  // lookup's id last.
  for (; !rs.IsEOF(); rs.MoveNext(), ++head.count) {
    const std::string name(text::TrimRight(rs.Fields(0).AsText()));
    const std::string column = "a." + SqlName(name);
    const int32_t sourceTable = rs.Fields(1).AsInt();
    if (sourceTable == 0) {
      head.list += ", " + column;
      continue;
    }
    head.list += ", " + billtable::LookupField(sourceTable, rs.Fields(2).AsInt(), "a", name,
                                               kinds.Kind(name));
    ids += ", " + column;
    ++head.count;
  }
  head.list += ids;
  return head;
}

}  // namespace

// With no list, orders stays empty. The text of strNumberID is not parsed; whether it is empty
// decides rowsNamed and which parser reads strBillID.
OrderLists ReadOrderLists(std::string_view strBillID, std::string_view strNumberID) {
  OrderLists lists{.listed = !strBillID.empty(), .rowsNamed = !strNumberID.empty()};
  if (!lists.listed) return lists;
  lists.orders =
      lists.rowsNamed ? server::WalkIntList(strBillID) : server::ParseClosedIntList(strBillID);
  return lists;
}

// Head and rows are updated in one statement, so a failure can't leave them with different states.
// Returns each changed order once, in ascending order; an order whose head was already right is
// included if one of its rows was not.
std::vector<int32_t> StoreStates(db::Connection& db, int32_t orderTable, std::string_view column,
                                 const std::vector<int32_t>& orders, int32_t state) {
  // Unlike <>, "is distinct from" also matches NULL, so an order that never had a state gets one.
  // Records already in the state are neither written nor returned.
  const std::string set = " set " + SqlName(column) + " = $1 where l_billid = any($2) and " +
                          SqlName(column) + " is distinct from $1 returning l_billid";
  std::vector<int32_t> changed;
  for (db::Recordset rs =
           db.Execute("with head as (update " + Table(orderTable) + set + "), rows as (update " +
                          Table(orderTable + 1) + set +
                          ") select l_billid from head union select l_billid from rows"
                          " order by 1",
                      {state, db::Param::IntArray(orders)});
       !rs.IsEOF(); rs.MoveNext())
    changed.push_back(rs.Fields(0).AsInt());
  return changed;
}

OrderStates::OrderStates(db::Connection& db, int32_t orderTable, std::string_view column,
                         const server::ChangeAuthor& author)
    : db_(db), orderTable_(orderTable), column_(column), author_(author) {}

// Holds the marks of the orders this object does not hold yet, each once. They are passed in
// ascending order, so overlapping requests name their shared orders in the same sequence. With 4
// held, a request for 9, 4, 2, 9 passes 2 and 9.
void OrderStates::Hold(const std::vector<int32_t>& orders) {
  std::vector<int32_t> more;
  for (int32_t order : orders)
    if (std::find(held_.begin(), held_.end(), order) == held_.end() &&
        std::find(more.begin(), more.end(), order) == more.end())
      more.push_back(order);
  std::sort(more.begin(), more.end());
  server::HoldChangeMarks(db_, orderTable_, more);
  held_.insert(held_.end(), more.begin(), more.end());
}

void OrderStates::Set(int32_t order, int32_t state) {
  Set(std::vector<int32_t>{order}, state);
}

// The sequence is hold, write, move. An order already in the state is held, but its mark is not
// moved because StoreStates does not return it.
void OrderStates::Set(const std::vector<int32_t>& orders, int32_t state) {
  Hold(orders);
  server::MoveChangeMarks(db_, orderTable_, StoreStates(db_, orderTable_, column_, orders, state),
                          author_);
}

void OrderStates::SetAll(int32_t order, std::string_view list, int32_t state) {
  if (list.empty())
    Set(order, state);
  else
    Set(server::ParseClosedIntList(list), state);
}

// Looks at the head only, in the column this object writes. A missing order or a NULL state counts
// as not stopped.
bool OrderStates::IsStopped(int32_t order) {
  return !db_.Execute("select 1 from " + Table(orderTable_) + " where l_billid = $1 and " +
                          SqlName(column_) + " = $2 limit 1",
                      {order, static_cast<int32_t>(kStopped)})
              .IsEOF();
}

// An unknown table gives nullopt, while an unset link or field in a known definition gives 0, so a
// caller that needs the value has to test for both.
std::optional<OrderDefinition> ReadOrderDefinition(db::Connection& db, int32_t orderTable) {
  db::Recordset rs = db.Execute(
      "select coalesce(l_type, 0), coalesce(l_sourcetableid, 0), coalesce(l_id1, 0),"
      " coalesce(l_id2, 0) from ta_tablename where l_id = $1",
      {orderTable});
  if (rs.IsEOF()) return std::nullopt;
  return OrderDefinition{.kind = rs.Fields(0).AsInt(),
                         .sourceBill = rs.Fields(1).AsInt(),
                         .itemField = rs.Fields(2).AsInt(),
                         .quantityField = rs.Fields(3).AsInt()};
}

std::optional<int32_t> SourceBillOfOrder(db::Connection& db, int32_t table) {
  std::optional<OrderDefinition> definition = ReadOrderDefinition(db, table);
  if (!definition ||
      (definition->kind != server::kind::kOrder && definition->kind != server::kind::kOrderDetail))
    return std::nullopt;
  return definition->sourceBill;
}

// The bill's rows are read by the same item and quantity fields as the order's. Order table 300 on
// bill 200 with fields 40 and 41 gives the rows tables 301 and 201, both read by 40 and 41. If the
// bill or either field is 0 there is no chain.
std::optional<CarryChain> ChainOfDefinition(db::Connection& db, int32_t orderTable) {
  std::optional<OrderDefinition> d = ReadOrderDefinition(db, orderTable);
  if (!d || d->sourceBill == 0 || d->itemField == 0 || d->quantityField == 0) return std::nullopt;
  return CarryChain{.orderRows = orderTable + 1,
                    .orderItem = d->itemField,
                    .orderQuantity = d->quantityField,
                    .billRows = d->sourceBill + 1,
                    .billItem = d->itemField,
                    .billQuantity = d->quantityField};
}

// Also serves as the test for these two order tables, which SourceStateColumn relies on. The
// argument is the head table's number; 1 is added to compare it with the rows table.
std::optional<CarryChain> ContractChain(int32_t orderTable) {
  namespace numbers = billset::orderchains;
  const CarryChain chains[] = {{.orderRows = numbers::kRqContract + 1,
                                .orderItem = numbers::kRqContractItemField,
                                .orderQuantity = numbers::kRqContractQuantityField,
                                .billRows = numbers::kRqArrivalBill + 1,
                                .billItem = numbers::kRqArrivalItemField,
                                .billQuantity = numbers::kRqArrivalQuantityField},
                               {.orderRows = numbers::kRqOrder + 1,
                                .orderItem = numbers::kRqOrderItemField,
                                .orderQuantity = numbers::kRqOrderQuantityField,
                                .billRows = numbers::kRqIssueBill + 1,
                                .billItem = numbers::kRqIssueItemField,
                                .billQuantity = numbers::kRqIssueQuantityField}};
  for (const CarryChain& chain : chains)
    if (chain.orderRows == orderTable + 1) return chain;
  return std::nullopt;
}

std::string_view SourceStateColumn(int32_t table) {
  return ContractChain(table) ? kSecondStateColumn : kStateColumn;
}

// Each grid row holds the bill's item field, its quantity field, the item and the remainder. With
// 10 ordered, 3 carried by other bills and 2 by curBill, the remainder is 7 and not 5. Without
// everyItem, an item carried exactly stays listed with 0 and only negative remainders are dropped.
Variant RemainderGrid(db::Connection& db, const CarryChain& chain, int32_t order, int32_t curBill,
                      bool everyItem) {
  db::Recordset rs = db.Execute(
      "select $3::int, $4::int, item, remainder from (" + RemainderSelect(chain) +
          ") c where $5 or remainder >= 0 order by item",
      {order, curBill, chain.billItem, chain.billQuantity, everyItem ? "true" : "false"});
  return GridFromRecordset(rs, 4, CellRule::Billcore);
}

// Items are judged one by one, so too much of one item does not make up for a shortage of another.
// The NULL parameter makes the rows of all bills count. An order without rows has no open item.
bool AnyItemOpen(db::Connection& db, const CarryChain& chain, int32_t order) {
  return !db.Execute("select 1 from (" + RemainderSelect(chain) +
                         ") c where remainder > $3::float8 limit 1",
                     {order, db::Param::Null(), kOpenRemainder})
              .IsEOF();
}

bool IsReferenced(db::Connection& db, int32_t billRows, int32_t order) {
  return !db.Execute("select 1 from " + Table(billRows) + " where l_ddbillid = $1 limit 1", {order})
              .IsEOF();
}

// Of 10 ordered, 10 carried gives fully carried, 4 gives partly carried as long as the 6 left
// exceed kOpenRemainder, and no bill row at all gives not started. An order without rows comes out
// as fully carried, since the open items are tested first.
int32_t Recount(db::Connection& db, const CarryChain& chain, int32_t order) {
  if (!AnyItemOpen(db, chain, order)) return kFullyCarried;
  return IsReferenced(db, chain.billRows, order) ? kPartlyCarried : kNotStarted;
}

// Without a list, billid is the order itself and not the saved bill. Without a chain, only a list
// without rows has an effect, because it needs no recount.
void RecountAfterSave(db::Connection& db, OrderStates& states,
                      const std::optional<CarryChain>& chain, int32_t billid,
                      const OrderLists& lists) {
  if (!lists.listed) {
    if (chain) states.Set(billid, Recount(db, *chain, billid));
    return;
  }
  if (!lists.rowsNamed) {
    states.Set(lists.orders, kFullyCarried);
    return;
  }
  if (!chain) return;
  // Holding all listed orders here passes them sorted; Set in the loop would otherwise take them
  // one at a time in the order of the list.
  states.Hold(lists.orders);
  for (int32_t order : Distinct(lists.orders)) states.Set(order, Recount(db, *chain, order));
}

// Decides by the bill rows that still name an order and not by quantities, so it writes partly
// carried or not started, never fully carried.
void PutBackAfterDelete(db::Connection& db, OrderStates& states, int32_t billRows, int32_t billid,
                        const OrderLists& lists, bool spareStopped) {
  // Every order it may write, held at once.
  std::vector<int32_t> touched = lists.listed ? lists.orders : std::vector<int32_t>{};
  // The condition covers the branches below that may write billid; an order missing from this set
  // would have its mark taken later, out of sequence.
  if (!lists.listed || (spareStopped && !lists.rowsNamed)) touched.push_back(billid);
  states.Hold(touched);
  if (spareStopped && !lists.rowsNamed && !states.IsStopped(billid))
    states.Set(billid, kPartlyCarried);
  // One row naming the order is enough, whatever its quantity. The rows are read as they stand
  // with no bill left out, so rows of the deleted bill that are still present would count.
  auto stillCarried = [&](int32_t order) {
    return IsReferenced(db, billRows, order) ? kPartlyCarried : kNotStarted;
  };
  if (!lists.listed) {
    states.Set(billid, stillCarried(billid));
    return;
  }
  if (!lists.rowsNamed) {
    states.Set(lists.orders, kNotStarted);
    return;
  }
  for (int32_t order : Distinct(lists.orders)) states.Set(order, stillCarried(order));
}

Variant ListOrders(db::Connection& db, const OrderListing& listing, const OrderFilter& filter) {
  const HeadColumns head = ShownHeadFields(db, listing.headFieldsOf, listing.orders);
  // Seven is the number of columns selected ahead of the head fields; adding one to the select
  // means raising it.
  const int columns = 7 + head.count;
  const std::string state = "a." + SqlName(listing.state);
  // Unless a missing state is open, a NULL state fails the comparison, and under tags up to 1 the
  // order is then offered only if it is named. The state shown in the grid reads NULL as 0 either
  // way.
  const std::string stateFilter = listing.missingStateIsOpen ? "coalesce(" + state + ", 0)" : state;
  std::string sql = "select a.l_id, coalesce(" + state +
                    ", 0), a.l_Aid, a.l_date, a.l_billid, a.l_recordmen, coalesce(a.l_aidmen, '')" +
                    head.list + " from " + Table(listing.orders) + " a where ";
  // The login date is $1 in every branch. The two branches that reach the auditor filter each add
  // exactly one parameter, which is what makes the auditor $3.
  db::Params params{filter.loginDate};
  if (filter.tag <= 1) {
    // The orders the bill already uses stay on offer whatever their state.
    std::vector<int32_t> named = filter.namedList.empty()
                                     ? std::vector<int32_t>{filter.namedOrder}
                                     : server::ParseClosedIntList(filter.namedList);
    // The parentheses limit the "or" to the state: a named order dated after the login date is
    // still left out, and so is a stopped one when leaveOutStopped is set.
    sql += "(" + stateFilter + " <= 1 or a.l_billid = any($2)) and a.l_date <= $1::timestamp";
    params.push_back(db::Param::IntArray(named));
    if (listing.leaveOutStopped) sql += " and coalesce(a.l_stopDD, 0) = 0";
  } else if (filter.tag <= 3) {
    sql += stateFilter + " = $2 and a.l_date <= $1::timestamp";
    params.push_back(filter.tag);
  } else if (filter.tag == 4 && listing.loginDayList) {
    // Runs at once, because no $2 was added and the auditor's $3 would not fit. The date is tested
    // for equality, so l_date must match the login date exactly.
    db::Recordset rs = db.Execute(sql + "a.l_date = $1::timestamp order by a.l_id", params);
    return GridFromRecordset(rs, columns, CellRule::Billcore);
  } else {
    // No listing of its own: nothing to offer.
    return PackedGridWriter(columns).Finish();
  }
  if (listing.auditorFilter) {
    sql += " and ($3::int = 0 or a.l_aid = $3)";
    params.push_back(filter.auditor);
  }
  db::Recordset rs = db.Execute(sql + " order by a.l_billid", params);
  return GridFromRecordset(rs, columns, CellRule::Billcore);
}

Variant Act(const server::FrameWork& work) {
  return server::AnswerIfCommitted(Variant::Int(1), work);
}

Variant ActOnStates(const StatesWork& work) {
  return Act([&](db::Connection& db, Variant&) { work(db, server::ThisSessionAuthor()); });
}

// A NULL state and an order that does not exist both give 0, so the answer can't tell them apart.
Variant StateOf(int32_t orderTable, int32_t order, std::string_view column) {
  return server::frame::IntAnswer("select coalesce(" + SqlName(column) + ", 0) from " +
                                      Table(orderTable) + " where l_billid = $1 limit 1",
                                  {order}, server::frame::kZeroWithoutInt);
}

// The grid starts as an empty Variant, and work that returns without filling it, as DDRecord does
// for a table that is no order, leaves that as the answer.
Variant ReadWithLoginDate(const LoginWork& work, const server::FrameOptions& options) {
  return server::frame::RunForHost(
      Variant(), options, [&](db::Connection& db, Variant& grid, const HostInfoRecord& host) {
        work(db, grid, host.loginTime);
      });
}

}  // namespace koval::fulfilment
