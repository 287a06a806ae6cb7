/*
 * Collects voucher lines, packs them as text and hands them to the voucher client through a
 * dispatch call. The two public sends differ only in the member they name; Send does the rest and
 * keeps the line numbers from the answer. Withdraw relies on those numbers, so it must follow the
 * send it undoes, on the same object, before another send replaces them.
 */
#include "client/finance/CVoucherData.h"

#include <cstdio>

#include "client/shell/DispatchDriver.h"
#include "client/widgets/Prompt.h"
#include "common/PackedGrid.h"

namespace koval::client {
namespace {

constexpr int kPacketColumns = 6;
constexpr const char* kVoucherClient = "VoucherClient.Voucher";

// Six decimals: 12.5 becomes "12.500000", and 0.1234567 is rounded to "0.123457".
std::string Fixed(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

}  // namespace

bool CVoucherData::Add(const std::string& date, const std::string& summary, int32_t subjectId,
                       double debit, double credit, int16_t kind, int32_t auxValue,
                       const std::string& subjectCode) {
  // The date field holds ten characters; the packet is text, so summary and code go whole.
  records_.push_back(
      {date.substr(0, 10), summary, subjectId, debit, credit, kind, auxValue, 1, subjectCode});
  return true;
}

// The order of the cells is the packet's format and must match kPacketColumns. Kind and AuxValue
// stay in the record and are not packed.
Variant CVoucherData::BuildPacket() const {
  PackedGridWriter packet(kPacketColumns);
  for (const VoucherRecord& record : records_) {
    if (record.Selected != 1) continue;
    packet.AddCell(record.Date);
    packet.AddCell(record.Summary);
    packet.AddCell(std::to_string(record.SubjectId));
    packet.AddCell(Fixed(record.Debit));
    packet.AddCell(Fixed(record.Credit));
    packet.AddCell(record.SubjectCode);
  }
  return packet.Finish();
}

int32_t CVoucherData::Send(const char* member, int32_t voucherTypeId) {
  // Cleared first, so a send that fails leaves nothing for Withdraw to take back.
  sentLines_.clear();
  if (records_.empty()) {
    Prompt("没有数据", ui::MessageIcon::Warning);
    return -1;
  }
  DispatchDriver voucher;
  if (!voucher.CreateDispatch(kVoucherClient)) {
    Prompt("调用凭证接口失败", ui::MessageIcon::Error);
    return -1;
  }
  // The voucher's id, then the numbers of the lines this send added.
  const std::optional<Variant> posted = voucher.Ask(
      member, {BuildPacket(), Variant::Int(kPacketColumns), Variant::Int(voucherTypeId)});
  if (!posted || !posted->isIntList() || posted->intList().size() < 2 ||
      posted->intList().front() < 1)
    return -1;
  sentLines_.assign(posted->intList().begin() + 1, posted->intList().end());
  return posted->intList().front();
}

int32_t CVoucherData::SendNewVoucher(int32_t voucherTypeId) {
  return Send("NewVoucherLines", voucherTypeId);
}

int32_t CVoucherData::SendInsertVoucher(int32_t voucherTypeId) {
  return Send("InsertVoucherLines", voucherTypeId);
}

bool CVoucherData::Withdraw(int32_t voucherId) const {
  if (sentLines_.empty()) return false;
  DispatchDriver voucher;
  if (!voucher.CreateDispatch(kVoucherClient)) return false;
  // The caller tells whether the voucher was taken back.
  return voucher.Ask("WithdrawLines", {Variant::Int(voucherId), Variant::IntList(sentLines_)}) ==
         Variant::Int(1);
}

}  // namespace koval::client
