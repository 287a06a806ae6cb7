/*
 * Declares the component behind ITurnVoucher, whose calls deal with vouchers and bills and each
 * answer with a Variant; the class adds no fields, so callers pass ids, year and data afresh every
 * time.
 */
#pragma once
#include "platform/com/Object.h"
#include "server/period/ITurnVoucher.h"

namespace koval {

// Each method overrides one of ITurnVoucher's, so a signature changed here alone stops compiling;
// change both together.
class TurnVoucher final : public com::Component<ITurnVoucher> {
 public:
  Variant TurnVoucherData(int32_t ZTID, int32_t Year, int32_t Month, const std::string& VoucherData,
                          const std::string& VoucherDetach, int32_t VoucherTypeID) override;
  Variant ZGName(int32_t ZTID, int32_t Year) override;
  Variant Subject(int32_t ZTID, int32_t Year) override;
  Variant SaveData(int32_t billid, int32_t ZGID, int32_t ID, const std::string& Data) override;
  Variant FillGrid(int32_t billid) override;
  Variant JSData(int32_t billid, int32_t type) override;
  Variant UpdateVoucherID(int32_t billid, int32_t type, int32_t VoucherID,
                          const std::string& PzInformation) override;
  Variant VoucherBills(int32_t billid, int32_t type) override;
  Variant SumBills(int32_t billid, const Variant& Bills) override;
  // Takes VoucherID and PzInformation as UpdateVoucherID does, but with SumBills' Bills argument
  // in place of a type.
  Variant StampBills(int32_t billid, const Variant& Bills, int32_t VoucherID,
                     const std::string& PzInformation) override;
};

}  // namespace koval
