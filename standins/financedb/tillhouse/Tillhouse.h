#pragma once
// The component classes of the finance program's cashier service.
#include "platform/com/Object.h"
#include "standins/financedb/tillhouse/ITillhouse.h"

namespace koval::tillhouse {

class Bill : public com::Component<ICashierBill> {
 public:
  Variant FillBillType(int32_t Book) override;
};

class ConRecord : public com::Component<IConRecord> {
 public:
  Variant NewRecord(int32_t Book, const std::string& Lines, const std::string& ChequeDate) override;
  Variant InsertRecord(int32_t Book, const std::string& Lines, const std::string& ChequeDate,
                       int32_t Count, const std::string& ChequeDateAgain) override;
  Variant NewRecordLines(int32_t Book, const std::string& Lines,
                         const std::string& ChequeDate) override;
  Variant InsertRecordLines(int32_t Book, const std::string& Lines, const std::string& ChequeDate,
                            int32_t Count, const std::string& ChequeDateAgain) override;
  Variant WithdrawLines(int32_t Book, int32_t Number, const Variant& Lines) override;

 private:
  // The record posted; with tellLines its lines too (PostingAnswer), else its number alone.
  Variant Post(const std::string& Lines, const std::string& ChequeDate, bool newRecord,
               int32_t count, bool tellLines);
};

}  // namespace koval::tillhouse
