#pragma once
// The finance program's cashier service (server Tillhouse): its cashier bill types and the
// cashier records made from the client's bills, on the finance database this computer works in.
// Lines come as a CashierLinesText: per line "%d," bill type, three quoted texts (bill number,
// summary, counter-party; a quote inside is doubled), "%d," subject id, "1," debit or "-1,"
// credit, the amount, "," and the quoted cheque date, each line closed by "," and TAB.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

namespace koval {

// "Tillhouse.Bill".
class ICashierBill {
 public:
  static constexpr std::string_view kIid = "ICashierBill";
  virtual ~ICashierBill() = default;

  // PackedGrid id, code, name of every cashier bill type in id order. Book is not read.
  virtual Variant FillBillType(int32_t Book) = 0;

  static const com::DispatchTable& DispatchInfo() {
    static const com::DispatchTable table =
        com::DispatchBuilder<ICashierBill>()
            .Method("FillBillType", 1, &ICashierBill::FillBillType)
            .Build();
    return table;
  }
};

// "Tillhouse.ConRecord". Record numbers start at 2: the voucher service takes the stamp -1 for
// the reversal of a hand-off, so no record may give a bill that stamp.
class IConRecord {
 public:
  static constexpr std::string_view kIid = "IConRecord";
  virtual ~IConRecord() = default;

  // A new record of the lines, all or none: the integer record number; a text saying why when
  // nothing was posted.
  virtual Variant NewRecord(int32_t Book, const std::string& Lines,
                            const std::string& ChequeDate) = 0;
  // The lines added, all or none, to the latest record: its number; a text when nothing was
  // posted. Count, the number of lines, must agree with the text.
  virtual Variant InsertRecord(int32_t Book, const std::string& Lines,
                               const std::string& ChequeDate, int32_t Count,
                               const std::string& ChequeDateAgain) = 0;
  // As NewRecord and InsertRecord, answering the integer list of the record's number followed
  // by the numbers of the lines added; a text saying why when nothing was posted.
  virtual Variant NewRecordLines(int32_t Book, const std::string& Lines,
                                 const std::string& ChequeDate) = 0;
  virtual Variant InsertRecordLines(int32_t Book, const std::string& Lines,
                                    const std::string& ChequeDate, int32_t Count,
                                    const std::string& ChequeDateAgain) = 0;
  // Takes back the record's lines of these numbers (an integer list), and the record when no
  // line is left: the integer 1, or 0, taking nothing, when one is not in the record.
  virtual Variant WithdrawLines(int32_t Book, int32_t Number, const Variant& Lines) = 0;

  static const com::DispatchTable& DispatchInfo() {
    static const com::DispatchTable table =
        com::DispatchBuilder<IConRecord>()
            .Method("InsertRecord", 12, &IConRecord::InsertRecord)
            .Method("NewRecord", 13, &IConRecord::NewRecord)
            .Method("WithdrawLines", 14, &IConRecord::WithdrawLines)
            .Method("NewRecordLines", 15, &IConRecord::NewRecordLines)
            .Method("InsertRecordLines", 16, &IConRecord::InsertRecordLines)
            .Build();
    return table;
  }
};

}  // namespace koval
