// The ledger is the older finance program's own file (its month tables l_pz1 to l_pz12). The
// voucher is numbered and written while the file is locked for writing, and its two lines reach
// the file in one write: a voucher is never half written, and two writers never take one number.
#include "server/period/TOldFin.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include "platform/text/Figure.h"
#include "platform/text/RoundMoney.h"
#include "standins/oldfin/AccessFile.h"

namespace koval {
namespace {

constexpr std::string_view kRecordEnd = "\t;";
// warrantNumber carries the voucher number followed by a three-digit line number.
constexpr int64_t kLineDigits = 1000;
constexpr std::string_view kDebit = "借";
constexpr std::string_view kVoucherWord = "记";

struct VoucherRecord {
  std::string date;
  std::string summary;
  std::string subjectCode;
  std::string amount;
  std::string direction;
  std::string maker;
  std::string supervisor;  // all the rest of the record
};

// The two records: the text before the first TAB ";", and the text after it without its own
// closing TAB ";". Without a TAB ";" both are empty.
std::pair<std::string_view, std::string_view> SplitRecords(std::string_view content) {
  const size_t end = content.find(kRecordEnd);
  if (end == std::string_view::npos) return {};
  std::string_view second = content.substr(end + kRecordEnd.size());
  second.remove_suffix(std::min(kRecordEnd.size(), second.size()));
  return {content.substr(0, end), second};
}

// Fields 1 to 6 each up to the next TAB, read as every reader of these texts reads them (a
// field with no TAB left is empty and leaves the rest as it is); the supervisor is the rest.
VoucherRecord ReadRecord(std::string_view record) {
  VoucherRecord fields;
  std::string* cells[] = {&fields.date,   &fields.summary,   &fields.subjectCode,
                          &fields.amount, &fields.direction, &fields.maker};
  for (std::string* cell : cells) {
    const size_t tab = record.find('\t');
    if (tab == std::string_view::npos) continue;
    *cell = record.substr(0, tab);
    record.remove_prefix(tab + 1);
  }
  fields.supervisor = record;
  return fields;
}

// The amount, read as every sent figure is (an empty field is 0.00); one that is no figure, or
// beyond the figures' bound, writes no voucher.
std::string AmountText(const std::string& field) {
  const text::TypedFigure amount = text::ReadFigure(field);
  if (!amount.IsFigure()) throw std::invalid_argument("the amount is no figure: " + field);
  return text::RoundMoneyText(amount.value);
}

// One more than the voucher number of the highest line: its number without the last three
// digits, as the text of the number read back.
int64_t NextVoucher(int32_t highestLine) {
  return highestLine / kLineDigits + 1;
}

oldfin::NamedValues LineValues(const VoucherRecord& record, int64_t voucher, int line) {
  const int64_t number = voucher * kLineDigits + line;
  if (number > std::numeric_limits<int32_t>::max())
    throw std::out_of_range("the voucher number does not fit the ledger");
  return {{"makedate", record.date},
          {"sysdate", record.date},
          {"followBill", "0"},
          {"warrantType", std::string(kVoucherWord)},
          {"warrantNumber", std::to_string(number)},
          {"brief", record.summary},
          {"subjectNumber", record.subjectCode},
          {"loanTag", record.direction == kDebit ? "0" : "-1"},
          {"naturalMoney", AmountText(record.amount)},
          {"amount", "0"},
          {"foreignMoney", "0"},
          {"writeName", record.maker},
          {"rate", "0"},
          {"tag", "2"},
          {"masterName", record.supervisor}};
}

}  // namespace

Variant TOldFin::SavePz(const std::string& Path, const std::string& Content, int32_t Month) {
  try {
    const auto [first, second] = SplitRecords(Content);
    const std::string month = "l_pz" + std::to_string(Month);
    oldfin::AccessFile ledger = oldfin::AccessFile::Open(Path, /*forWriting=*/true);
    const int64_t voucher = NextVoucher(ledger.MaxInteger(month, "warrantNumber").value_or(0));
    ledger.Insert(month, LineValues(ReadRecord(first), voucher, 1));
    ledger.Insert(month, LineValues(ReadRecord(second), voucher, 2));
    ledger.Commit();
    return Variant();
  } catch (const std::exception&) {
    // The caller reports the failure; nothing of the voucher was written.
    return Variant::Int(0);
  }
}

}  // namespace koval
