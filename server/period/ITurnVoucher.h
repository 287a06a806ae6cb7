#pragma once
// The voucher hand-off ("Billcore.TurnVoucher"): per bill type a voucher template (the lines a
// voucher gets, each summing one amount column of the bill's rows into its debit or its credit
// side), the sums of the audited bills not yet in a voucher, and the stamp that marks bills with
// the voucher they went into. Also the employees and detail subjects of the outside finance
// program's database of the login's account set and a year.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

namespace koval {

class ITurnVoucher {
 public:
  static constexpr std::string_view kIid = "ITurnVoucher";
  virtual ~ITurnVoucher() = default;

  // Does nothing and answers nothing.
  virtual Variant TurnVoucherData(int32_t ZTID, int32_t Year, int32_t Month,
                                  const std::string& VoucherData, const std::string& VoucherDetach,
                                  int32_t VoucherTypeID) = 0;
  // PackedGrid employee id, name; ZTID is not read (the login's account set is).
  virtual Variant ZGName(int32_t ZTID, int32_t Year) = 0;
  // PackedGrid of the detail subjects: id, code and name joined by a blank, name.
  virtual Variant Subject(int32_t ZTID, int32_t Year) = 0;
  // Replaces the template of bill type billid with the rows of Data (nine fields each: line
  // number, summary, subject code, subject name, subject id, debit field, credit field, the
  // texts of ZGID and ID). Answers nothing.
  virtual Variant SaveData(int32_t billid, int32_t ZGID, int32_t ID, const std::string& Data) = 0;
  // PackedGrid of the template's lines in 14 columns, the two field names included.
  virtual Variant FillGrid(int32_t billid) = 0;
  // PackedGrid debit sum, credit sum: a row per template line. type 0 sums every bill of the
  // type, another value the bill of that number.
  virtual Variant JSData(int32_t billid, int32_t type) = 0;
  // Stamps the bills JSData summed with VoucherID and PzInformation; VoucherID -1 takes the
  // stamp off bill `type`. The integer 1 when written.
  virtual Variant UpdateVoucherID(int32_t billid, int32_t type, int32_t VoucherID,
                                  const std::string& PzInformation) = 0;

  // A hand-off that stamps exactly the bills it summed. The bills go by the ids of their head
  // rows, which a bill saved again does not keep.
  // The integer list of the bills a voucher takes now: audited, with rows not yet in a voucher
  // dated up to the login date; type 0 every bill of the type, another value that bill.
  virtual Variant VoucherBills(int32_t billid, int32_t type) = 0;
  // As JSData over the rows of Bills (an integer list of VoucherBills); fails, summing nothing,
  // when one of them is no longer a bill a voucher takes.
  virtual Variant SumBills(int32_t billid, const Variant& Bills) = 0;
  // Stamps the head and the rows of Bills with VoucherID and PzInformation, all in one
  // transaction: the integer 1; fails, stamping nothing, when one of them is no longer a bill
  // a voucher takes.
  virtual Variant StampBills(int32_t billid, const Variant& Bills, int32_t VoucherID,
                             const std::string& PzInformation) = 0;

  static const com::DispatchTable& DispatchInfo() {
    static const com::DispatchTable table =
        com::DispatchBuilder<ITurnVoucher>()
            .Method("TurnVoucherData", 1, &ITurnVoucher::TurnVoucherData)
            .Method("ZGName", 2, &ITurnVoucher::ZGName)
            .Method("Subject", 3, &ITurnVoucher::Subject)
            .Method("SaveData", 4, &ITurnVoucher::SaveData)
            .Method("FillGrid", 5, &ITurnVoucher::FillGrid)
            .Method("JSData", 6, &ITurnVoucher::JSData)
            .Method("UpdateVoucherID", 7, &ITurnVoucher::UpdateVoucherID)
            .Method("VoucherBills", 8, &ITurnVoucher::VoucherBills)
            .Method("SumBills", 9, &ITurnVoucher::SumBills)
            .Method("StampBills", 10, &ITurnVoucher::StampBills)
            .Build();
    return table;
  }
};

}  // namespace koval
