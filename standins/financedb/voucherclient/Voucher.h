#pragma once
// The component class of the finance program's voucher client.
#include "platform/com/Object.h"
#include "standins/financedb/voucherclient/IVoucher.h"

namespace koval::voucherclient {

class Voucher : public com::Component<IVoucher> {
 public:
  Variant NewVoucher(const Variant& Packet, int32_t Columns, int32_t VoucherType) override;
  Variant InsertVoucher(const Variant& Packet, int32_t Columns, int32_t VoucherType) override;
  Variant ShowVoucher(int32_t VoucherID, int32_t Mode) override;
  Variant WithdrawLines(int32_t VoucherID, int32_t Count) override;

 private:
  Variant Write(const Variant& Packet, int32_t Columns, int32_t VoucherType, bool newVoucher);
};

}  // namespace koval::voucherclient
