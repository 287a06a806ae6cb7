#pragma once
// A bill made from orders, saved or deleted together with the states of the orders it draws on
// ("Billcore.OrderBill"): the bill's rows and the order states change in one transaction, so a
// failed call leaves the bill and every order as they were, and a bill is never stored while its
// orders still show the states from before it.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

namespace koval {

class IOrderBill {
 public:
  static constexpr std::string_view kIid = "IOrderBill";
  virtual ~IOrderBill() = default;

  // IBillTable::SaveBillData of bill type tableID, then, when orderTable is above 0 and the save
  // record names a source order: the source order (or every order of the record's DDMoreBill)
  // marked partly carried, then the states recounted as ICreateDD::AlterDDTag (orderTable, the
  // record's DDBillID, StateList, "", StateRows) does. Answers the bill's number, or 0 when the
  // save was refused (nothing changed).
  virtual Variant SaveBillWithOrders(int32_t tableID, const Variant& para,
                                     const std::string& GridData, const std::string& HeadData,
                                     const std::string& StrBillID, const std::string& StrNumberID,
                                     int32_t orderTable, const std::string& StateList,
                                     const std::string& StateRows) = 0;
  // IBillTable::BillDel of bill billid, then, when orderTable is above 0, the states of the
  // orders it drew on put back as ICreateDD::DeleteBillAlterDD (orderTable, orderBill, 0,
  // StrBillID, StrBillID1, StrNumberID) does. Empty when done, the integer 1 when not.
  virtual Variant DeleteBillWithOrders(int32_t tableID, int32_t billid, int32_t orderTable,
                                       int32_t orderBill, const std::string& StrBillID,
                                       const std::string& StrBillID1,
                                       const std::string& StrNumberID) = 0;

  static const com::DispatchTable& DispatchInfo() {
    static const com::DispatchTable table =
        com::DispatchBuilder<IOrderBill>()
            .Method("SaveBillWithOrders", 1, &IOrderBill::SaveBillWithOrders)
            .Method("DeleteBillWithOrders", 2, &IOrderBill::DeleteBillWithOrders)
            .Build();
    return table;
  }
};

}  // namespace koval
