#pragma once
// The lines of one voucher on the client (CVoucherData), and their hand-over to the finance
// program's voucher client ("VoucherClient.Voucher"), which makes the voucher or adds the lines
// to one and answers its id. The owner empties the store before each voucher.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/com/Variant.h"

namespace koval::client {

struct VoucherRecord {
  std::string Date;  // "YYYY-MM-DD"
  std::string Summary;
  int32_t SubjectId = 0;
  double Debit = 0;
  double Credit = 0;
  int16_t Kind = 0;
  int32_t AuxValue = 0;
  int32_t Selected = 1;  // 1: the line is sent
  std::string SubjectCode;
};

class CVoucherData {
 public:
  virtual ~CVoucherData() = default;

  void Clear() { records_.clear(); }
  bool Add(const std::string& date, const std::string& summary, int32_t subjectId, double debit,
           double credit, int16_t kind, int32_t auxValue, const std::string& subjectCode);
  const std::vector<VoucherRecord>& Records() const { return records_; }

  // VoucherPacket: a PackedGrid of the selected lines in six columns (date, summary, subject id,
  // debit and credit "%f", subject code), sized exactly.
  Variant BuildPacket() const;

  // The voucher's id, or -1 ("没有数据" for an empty store, "调用凭证接口失败" when the voucher
  // client cannot be created; nothing more when the voucher client refused).
  int32_t SendNewVoucher(int32_t voucherTypeId);
  int32_t SendInsertVoucher(int32_t voucherTypeId);
  // Takes back from the voucher the lines the last send added, by their numbers (and the voucher
  // when it held nothing else), when what was to follow the send could not be done: lines others
  // added to the voucher meanwhile stay. False when the voucher client could not.
  bool Withdraw(int32_t voucherId) const;

 private:
  int32_t Send(const char* member, int32_t voucherTypeId);

  std::vector<VoucherRecord> records_;
  // The numbers of the lines the last send added.
  std::vector<int32_t> sentLines_;
};

}  // namespace koval::client
