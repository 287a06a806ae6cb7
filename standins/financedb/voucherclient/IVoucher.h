#pragma once
// The finance program's voucher client ("VoucherClient.Voucher"): makes a voucher of the finance
// database this computer works in from a VoucherPacket (a PackedGrid of six columns: date,
// summary, subject id, debit, credit, subject code; one row per line), adds lines to one, opens
// one, and takes back the lines a hand-off added when the hand-off could not be finished: the
// lines that hand-off's own posting added, by their numbers.
#include <cstdint>
#include <string_view>

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

namespace koval {

class IVoucher {
 public:
  static constexpr std::string_view kIid = "IVoucher";
  virtual ~IVoucher() = default;

  // A new voucher of the type, numbered after the type's highest, with the packet's lines,
  // all or none: the integer id of the voucher (1 or more), or 0 when none was made.
  virtual Variant NewVoucher(const Variant& Packet, int32_t Columns, int32_t VoucherType) = 0;
  // The packet's lines added, all or none, to the type's latest voucher: its id, or 0.
  virtual Variant InsertVoucher(const Variant& Packet, int32_t Columns, int32_t VoucherType) = 0;
  // Opens the voucher for the operator: 1 when it exists, else 0.
  virtual Variant ShowVoucher(int32_t VoucherID, int32_t Mode) = 0;
  // As NewVoucher and InsertVoucher, answering the integer list of the voucher's id followed by
  // the numbers of the lines added; 0 when nothing was written.
  virtual Variant NewVoucherLines(const Variant& Packet, int32_t Columns, int32_t VoucherType) = 0;
  virtual Variant InsertVoucherLines(const Variant& Packet, int32_t Columns,
                                     int32_t VoucherType) = 0;
  // Takes back the voucher's lines of these numbers (an integer list), and the voucher itself
  // when no line is left: the integer 1, or 0, taking nothing, when one is not in the voucher.
  virtual Variant WithdrawLines(int32_t VoucherID, const Variant& Lines) = 0;

  static const com::DispatchTable& DispatchInfo() {
    static const com::DispatchTable table =
        com::DispatchBuilder<IVoucher>()
            .Method("NewVoucher", 6, &IVoucher::NewVoucher)
            .Method("InsertVoucher", 8, &IVoucher::InsertVoucher)
            .Method("ShowVoucher", 9, &IVoucher::ShowVoucher)
            .Method("WithdrawLines", 10, &IVoucher::WithdrawLines)
            .Method("NewVoucherLines", 11, &IVoucher::NewVoucherLines)
            .Method("InsertVoucherLines", 12, &IVoucher::InsertVoucherLines)
            .Build();
    return table;
  }
};

}  // namespace koval
