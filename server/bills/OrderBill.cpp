// A bill made from orders and the states of those orders, changed in one transaction: the save
// and deletion of the bill window, with the order-state steps that followed them as calls of
// their own.
#include "server/bills/OrderBill.h"

#include "common/BillSaveRecord.h"
#include "platform/db/Error.h"
#include "server/base/MethodFrame.h"
#include "server/bills/BillTableSave.h"
#include "server/bills/BillTableSql.h"
#include "server/bills/CreateDDFulfilment.h"

namespace koval {

using namespace fulfilment;

Variant OrderBill::SaveBillWithOrders(int32_t tableID, const Variant& para,
                                      const std::string& GridData, const std::string& HeadData,
                                      const std::string& StrBillID,
                                      const std::string& StrNumberID, int32_t orderTable,
                                      const std::string& StateList,
                                      const std::string& StateRows) {
  return server::frame::WithTransaction(Variant::Int(0), [&](db::Connection& db, Variant& answer) {
    // The lists are read before anything is written: a malformed one changes nothing.
    const OrderLists lists = ReadOrderLists(StateList, StateRows);
    const int32_t bill =
        billtable::SaveBill(db, tableID, para, GridData, HeadData, StrBillID, StrNumberID, {});
    answer = Variant::Int(bill);
    if (bill <= 0 || orderTable <= 0) return;
    const std::optional<BillSaveRecord> record = BillSaveRecord::FromBytes(para.str());
    if (!record || record->DDBillID <= 0) return;
    OrderStates states(db, orderTable, kStateColumn);
    states.SetAll(record->DDBillID, record->DDMoreBill, kPartlyCarried);
    RecountAfterSave(db, states, ChainOfDefinition(db, orderTable), record->DDBillID, lists);
  });
}

Variant OrderBill::DeleteBillWithOrders(int32_t tableID, int32_t billid, int32_t orderTable,
                                        int32_t orderBill, const std::string& StrBillID,
                                        const std::string& /*StrBillID1*/,
                                        const std::string& StrNumberID) {
  return Act([&](db::Connection& db, Variant&) {
    const OrderLists lists = ReadOrderLists(StrBillID, StrNumberID);
    db.Execute("delete from " + billtable::Table(tableID) + " where l_billid = $1", {billid});
    db.Execute("delete from " + billtable::Table(tableID + 1) + " where l_billid = $1", {billid});
    if (orderTable <= 0) return;
    std::optional<OrderDefinition> definition = ReadOrderDefinition(db, orderTable);
    if (!definition || definition->sourceBill == 0)
      throw db::Error("订单表 " + billtable::Table(orderTable) + " 的定义不完整");
    OrderStates states(db, orderTable, kStateColumn);
    PutBackAfterDelete(db, states, definition->sourceBill + 1, orderBill, lists, true);
  });
}

}  // namespace koval
