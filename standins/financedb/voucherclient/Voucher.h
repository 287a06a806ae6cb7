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
  Variant NewVoucherLines(const Variant& Packet, int32_t Columns, int32_t VoucherType) override;
  Variant InsertVoucherLines(const Variant& Packet, int32_t Columns, int32_t VoucherType) override;
  Variant WithdrawLines(int32_t VoucherID, const Variant& Lines) override;

 private:
  // The voucher written; with tellLines its lines too (PostingAnswer), else its id alone.
  Variant Write(const Variant& Packet, int32_t Columns, int32_t VoucherType, bool newVoucher,
                bool tellLines);
};

}  // namespace koval::voucherclient
