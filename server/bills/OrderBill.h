/*
 * Declares the component behind IOrderBill: callers reach its two overrides through the
 * interface's dispatch table, and each override does its bill and order work in one call. The
 * class declares no fields, so nothing is carried from one call to the next.
 */
#pragma once
#include "platform/com/Object.h"
#include "server/bills/IOrderBill.h"

namespace koval {

class OrderBill final : public com::Component<IOrderBill> {
 public:
  Variant SaveBillWithOrders(int32_t tableID, const Variant& para, const std::string& GridData,
                             const std::string& HeadData, const std::string& StrBillID,
                             const std::string& StrNumberID, int32_t orderTable,
                             const std::string& StateList, const std::string& StateRows) override;
  Variant DeleteBillWithOrders(int32_t tableID, int32_t billid, int32_t orderTable,
                               int32_t orderBill, const std::string& StrBillID,
                               const std::string& StrBillID1,
                               const std::string& StrNumberID) override;
};

}  // namespace koval
