// Order fulfilment on the order chains of the delivered bill set: the DW methods (plan and sales
// orders, and deliveries acting as the orders of returns), the VM methods (only the counted
// products) and the RQ_ methods (contracts and orders). Their tables and columns are the bill
// set's fixed numbers; the rules are the shared ones of order fulfilment.
#include "platform/db/Error.h"
#include "server/base/BillSetNumbers.h"
#include "server/base/DefinitionNames.h"
#include "server/base/IntListText.h"
#include "server/bills/CreateDD.h"
#include "server/bills/CreateDDFulfilment.h"

namespace koval {
namespace {

using namespace fulfilment;
namespace numbers = billset::orderchains;

// DW: the rows of a sales order (215 item, 221 quantity) carried into deliveries, those of any
// other table (the plan orders, by their product and quantity fields) into finished-goods
// receipts.
CarryChain DwChain(int32_t orderTable) {
  const bool sales = orderTable == numbers::kDwSalesOrder;
  return {
      .orderRows = orderTable + 1,
      .orderItem = sales ? numbers::kDwOrderItemField : numbers::kDwPlanItemField,
      .orderQuantity = sales ? numbers::kDwOrderQuantityField : numbers::kDwPlanQuantityField,
      .billRows = (sales ? numbers::kDwDeliveryBill : numbers::kDwReceiptBill) + 1,
      .billItem = sales ? numbers::kDwDeliveryItemField : numbers::kDwReceiptItemField,
      .billQuantity = sales ? numbers::kDwDeliveryQuantityField : numbers::kDwReceiptQuantityField};
}

// The bill rows that carry the orders of tableID on the DW bill set when a bill is deleted: the
// sales orders (or their rows table) into deliveries, every other table into receipts.
int32_t DwBillRows(int32_t tableID) {
  const bool sales = tableID == numbers::kDwSalesOrder || tableID == numbers::kDwSalesOrder + 1;
  return (sales ? numbers::kDwDeliveryBill : numbers::kDwReceiptBill) + 1;
}

// RQ: contracts into arrivals, orders into issues; no other table is an order of the set.
CarryChain RqChain(int32_t orderTable) {
  if (std::optional<CarryChain> chain = ContractChain(orderTable)) return *chain;
  throw db::Error(server::DataTableName(orderTable) + " 不是合同或订单表");
}

// Deliveries are the orders of returns and keep their state in l_DDTag: a saved return marks its
// one delivery partly carried without a recount. A list without rows is marked fully carried in
// l_DDTag1 of the returns' own tables, the list form's column and tables for every other order
// table; a list with rows changes nothing.
void DeliveriesAfterSave(db::Connection& db, int32_t billid, const OrderLists& lists,
                         const server::ChangeAuthor& author) {
  if (!lists.listed)
    OrderStates(db, numbers::kDwDeliveryBill, kStateColumn, author).Set(billid, kPartlyCarried);
  else if (!lists.rowsNamed)
    OrderStates(db, numbers::kDwReturnBill, kSecondStateColumn, author)
        .Set(lists.orders, kFullyCarried);
}

OrderListing BillSetListing(int32_t orders, int32_t headFieldsOf) {
  return {.orders = orders,
          .headFieldsOf = headFieldsOf,
          .state = kSecondStateColumn,
          .missingStateIsOpen = true};
}

OrderFilter Filter(int32_t tag, int32_t DDBillID, int32_t AidTag, const std::string& StrBillID,
                   const std::string& date) {
  return {.tag = tag,
          .namedOrder = DDBillID,
          .auditor = AidTag,
          .namedList = StrBillID,
          .loginDate = date};
}

}  // namespace

Variant CreateDD::DDRecordDW(int32_t DDID, int32_t tag, int32_t DDBillID, int32_t AidTag,
                             const std::string& StrBillID) {
  return ReadWithLoginDate([&](db::Connection& db, Variant& answer, const std::string& date) {
    // The plan orders list their head fields as the sales orders do.
    const int32_t definition = DDID == numbers::kDwPlanOrder ? numbers::kDwSalesOrder : DDID;
    std::optional<int32_t> bill = SourceBillOfOrder(db, definition);
    if (!bill) return;
    answer =
        ListOrders(db, BillSetListing(DDID, *bill), Filter(tag, DDBillID, AidTag, StrBillID, date));
  });
}

Variant CreateDD::DDCountDW(int32_t tableID, int32_t billid, int32_t CurBillID, int32_t tag) {
  return server::frame::WithoutTransaction(Variant(), [&](db::Connection& db, Variant& answer) {
    answer = RemainderGrid(db, DwChain(tableID), billid, CurBillID, tag == 1);
  });
}

Variant CreateDD::DeleteBillAlterDDDW(int32_t tableID, int32_t billid, int32_t /*tag*/,
                                      const std::string& StrBillID,
                                      const std::string& /*StrBillID1*/,
                                      const std::string& StrNumberID) {
  return ActOnStates([&](db::Connection& db, const server::ChangeAuthor& author) {
    const OrderLists lists = ReadOrderLists(StrBillID, StrNumberID);
    if (tableID == numbers::kDwDeliveryBill) {
      OrderStates states(db, tableID, kStateColumn, author);
      PutBackAfterDelete(db, states, numbers::kDwReturnBill + 1, billid, lists, false);
      return;
    }
    OrderStates states(db, tableID, kSecondStateColumn, author);
    PutBackAfterDelete(db, states, DwBillRows(tableID), billid, lists, true);
  });
}

Variant CreateDD::AlterDDTagDW(int32_t tableID, int32_t billid, const std::string& StrBillID,
                               const std::string& /*StrBillID1*/, const std::string& StrNumberID) {
  return ActOnStates([&](db::Connection& db, const server::ChangeAuthor& author) {
    const OrderLists lists = ReadOrderLists(StrBillID, StrNumberID);
    if (tableID == numbers::kDwDeliveryBill) {
      DeliveriesAfterSave(db, billid, lists, author);
      return;
    }
    // Only the plan and sales orders are recounted; any other table takes the list form alone.
    std::optional<CarryChain> chain;
    if (tableID == numbers::kDwPlanOrder || tableID == numbers::kDwSalesOrder)
      chain = DwChain(tableID);
    OrderStates states(db, tableID, kSecondStateColumn, author);
    RecountAfterSave(db, states, chain, billid, lists);
  });
}

Variant CreateDD::AlterDDDW(int32_t tableID, int32_t billid, int32_t tag,
                            const std::string& StrBillID) {
  return ActOnStates([&](db::Connection& db, const server::ChangeAuthor& author) {
    OrderStates(db, tableID, kSecondStateColumn, author).SetAll(billid, StrBillID, tag);
  });
}

Variant CreateDD::CheckDDDeleteDW(int32_t tableID, int32_t billid) {
  return StateOf(tableID, billid, kSecondStateColumn);
}

Variant CreateDD::DDRecordVM(int32_t DDID, int32_t tag, int32_t DDBillID, int32_t AidTag,
                             const std::string& StrBillID) {
  return ReadWithLoginDate([&](db::Connection& db, Variant& answer, const std::string& date) {
    OrderListing listing = BillSetListing(DDID, DDID);
    listing.leaveOutStopped = true;
    answer = ListOrders(db, listing, Filter(tag, DDBillID, AidTag, StrBillID, date));
  });
}

Variant CreateDD::AlterDDTagVM(int32_t tableID, int32_t billid, const std::string& StrBillID) {
  return ActOnStates([&](db::Connection& db, const server::ChangeAuthor& author) {
    OrderStates states(db, tableID, kStateColumn, author);
    if (!StrBillID.empty()) {
      states.Set(server::ParseClosedIntList(StrBillID), kFullyCarried);
      return;
    }
    std::optional<CarryChain> chain = ChainOfDefinition(db, tableID);
    if (!chain) return;
    chain->countedProductsOnly = true;
    states.Set(billid, AnyItemOpen(db, *chain, billid) ? kPartlyCarried : kFullyCarried);
  });
}

Variant CreateDD::RQ_DDCount(int32_t tableID, int32_t billid, int32_t CurBillID, int32_t tag) {
  return server::frame::WithoutTransaction(Variant(), [&](db::Connection& db, Variant& answer) {
    answer = RemainderGrid(db, RqChain(tableID), billid, CurBillID, tag == 1);
  });
}

Variant CreateDD::RQ_DDRecord(int32_t DDID, int32_t tag, int32_t DDBillID, int32_t AidTag,
                              const std::string& StrBillID) {
  return ReadWithLoginDate([&](db::Connection& db, Variant& answer, const std::string& date) {
    OrderListing listing = BillSetListing(DDID, DDID);
    listing.auditorFilter = false;
    answer = ListOrders(db, listing, Filter(tag, DDBillID, AidTag, StrBillID, date));
  });
}

Variant CreateDD::RQ_DeleteBillAlterDD(int32_t tableID, int32_t billid, int32_t /*tag*/,
                                       const std::string& StrBillID,
                                       const std::string& /*StrBillID1*/,
                                       const std::string& StrNumberID) {
  return ActOnStates([&](db::Connection& db, const server::ChangeAuthor& author) {
    const OrderLists lists = ReadOrderLists(StrBillID, StrNumberID);
    const CarryChain chain = RqChain(tableID);
    OrderStates states(db, tableID, kSecondStateColumn, author);
    PutBackAfterDelete(db, states, chain.billRows, billid, lists, true);
  });
}

Variant CreateDD::RQ_AlterDDTag(int32_t tableID, int32_t billid, const std::string& StrBillID,
                                const std::string& /*StrBillID1*/, const std::string& StrNumberID) {
  return ActOnStates([&](db::Connection& db, const server::ChangeAuthor& author) {
    const OrderLists lists = ReadOrderLists(StrBillID, StrNumberID);
    const CarryChain chain = RqChain(tableID);
    OrderStates states(db, tableID, kSecondStateColumn, author);
    RecountAfterSave(db, states, chain, billid, lists);
  });
}

}  // namespace koval
