#pragma once
// The component classes of the finance program's voucher-book service.
#include "platform/com/Object.h"
#include "standins/financedb/ledgerpost/ILedgerpost.h"

namespace koval::ledgerpost {

class VoucherType : public com::Component<IVoucherType> {
 public:
  Variant FillVoucherType(int32_t Book) override;
};

class CheckVoucher : public com::Component<ICheckVoucher> {
 public:
  Variant VoucherInfo(int32_t Book, int32_t VoucherID) override;
  Variant IsAudited(int32_t Book, int32_t VoucherID) override;
};

}  // namespace koval::ledgerpost
