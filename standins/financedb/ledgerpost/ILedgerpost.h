#pragma once
// The finance program's voucher-book service (server Ledgerpost): its voucher types and the text
// that describes a voucher. Both work on the finance database this computer works in.
#include <cstdint>
#include <string_view>

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

namespace koval {

// "Ledgerpost.VoucherType".
class IVoucherType {
 public:
  static constexpr std::string_view kIid = "IVoucherType";
  virtual ~IVoucherType() = default;

  // PackedGrid id, code, name of every voucher type in id order. Book is not read.
  virtual Variant FillVoucherType(int32_t Book) = 0;

  static const com::DispatchTable& DispatchInfo() {
    static const com::DispatchTable table =
        com::DispatchBuilder<IVoucherType>()
            .Method("FillVoucherType", 1, &IVoucherType::FillVoucherType)
            .Build();
    return table;
  }
};

// "Ledgerpost.CheckVoucher".
class ICheckVoucher {
 public:
  static constexpr std::string_view kIid = "ICheckVoucher";
  virtual ~ICheckVoucher() = default;

  // The text bills are stamped with: the voucher's type name, its number and its date
  // ("记账凭证 第0003号 2026-03-31"); empty, and the call failed, for a voucher that does not
  // exist. Book is not read.
  virtual Variant VoucherInfo(int32_t Book, int32_t VoucherID) = 0;
  // The integer 1 when the voucher has been audited in the finance program, else 0 (a voucher
  // that no longer exists has nothing audited to protect). Book is not read.
  virtual Variant IsAudited(int32_t Book, int32_t VoucherID) = 0;

  static const com::DispatchTable& DispatchInfo() {
    static const com::DispatchTable table =
        com::DispatchBuilder<ICheckVoucher>()
            .Method("VoucherInfo", 7, &ICheckVoucher::VoucherInfo)
            .Method("IsAudited", 8, &ICheckVoucher::IsAudited)
            .Build();
    return table;
  }
};

}  // namespace koval
