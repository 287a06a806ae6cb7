// A voucher and its lines are written in one transaction, numbered under a lock of the voucher
// table, so a voucher is never half made and two workstations never take one number.
#include "standins/financedb/voucherclient/Voucher.h"

#include "common/PackedGrid.h"
#include "platform/com/ServerModule.h"
#include "standins/financedb/FinanceFrame.h"
#include "standins/financedb/PostedLines.h"

namespace koval::voucherclient {
namespace {

constexpr int kPacketColumns = 6;
// Unlike the cashier tables, the two key columns differ: a line's l_voucherid holds the l_id of
// its voucher, not its l_number.
constexpr financedb::LineBook kVoucherLines{"TA_Voucher", "l_id", "TA_VoucherLine", "l_voucherid",
                                            "凭证没有这些分录"};

}  // namespace

Variant Voucher::NewVoucher(const Variant& Packet, int32_t Columns, int32_t VoucherType) {
  return Write(Packet, Columns, VoucherType, true, false);
}

Variant Voucher::InsertVoucher(const Variant& Packet, int32_t Columns, int32_t VoucherType) {
  return Write(Packet, Columns, VoucherType, false, false);
}

Variant Voucher::NewVoucherLines(const Variant& Packet, int32_t Columns, int32_t VoucherType) {
  return Write(Packet, Columns, VoucherType, true, true);
}

Variant Voucher::InsertVoucherLines(const Variant& Packet, int32_t Columns, int32_t VoucherType) {
  return Write(Packet, Columns, VoucherType, false, true);
}

// The four public calls differ in two flags: newVoucher chooses between making a voucher and
// adding to the latest of the type, and tellLines chooses the form of the answer. Checks on the
// packet come first, then one transaction does all the writing.
Variant Voucher::Write(const Variant& Packet, int32_t Columns, int32_t VoucherType, bool newVoucher,
                       bool tellLines) {
  const std::optional<PackedGrid> lines = PackedGrid::FromVariant(Packet);
  // The caller's Columns and the grid's own width must both be six, since the cells are read below
  // by fixed position. A packet without rows is refused, so row 0 exists when the voucher's date
  // is taken from it.
  if (!lines || Columns != kPacketColumns || lines->Columns() != kPacketColumns ||
      lines->Rows() == 0)
    return server::Refuse(Variant::Int(0));
  // Columns 3 and 4 are debit and credit, and both must hold an amount. Dates and the subject id
  // are not checked here; the casts in the inserts fail on a bad one.
  for (int row = 0; row < lines->Rows(); ++row)
    if (!financedb::IsAmountText(lines->CellString(row, 3)) ||
        !financedb::IsAmountText(lines->CellString(row, 4)))
      return server::Refuse(Variant::Int(0));
  return financedb::AnswerOnFinanceDatabase(
      Variant::Int(0), financedb::kInTransaction, [&](db::Connection& db, Variant& answer) {
        // Taken before any number is read, and by WithdrawLines too, so the voucher found as the
        // latest can't be taken back before its new lines are in.
        financedb::LockNumbering(db, "TA_Voucher");
        int32_t voucher = 0;
        if (newVoucher) {
          // Numbers run separately for each type: the first voucher of a type gets 1, and one
          // after 14 gets 15. The answer is the l_id, which is what the lines refer to and what
          // callers pass back, not this number.
          voucher = db.Execute(
                          "insert into TA_Voucher (l_typeid, l_number, l_date)"
                          " select $1, coalesce(max(l_number), 0) + 1, $2::date"
                          " from TA_Voucher where l_typeid = $1 returning l_id",
                          {VoucherType, lines->CellString(0, 0)})
                        .Fields(0)
                        .AsInt();
        } else {
          // The latest voucher is the one with the type's highest l_number, whatever its l_id or
          // date.
          db::Recordset latest = db.Execute(
              "select l_id from TA_Voucher where l_typeid = $1 order by l_number desc limit 1",
              {VoucherType});
          // No voucher of the type to add to: nothing is written and the call says so.
          if (latest.IsEOF()) return;
          voucher = latest.Fields(0).AsInt();
        }
        std::vector<int32_t> added;
        // Each row is numbered after the voucher's highest line so far, so three rows added to a
        // voucher of two lines become 3, 4 and 5. Those numbers let a caller take back its own
        // lines and leave the earlier ones.
        for (int row = 0; row < lines->Rows(); ++row)
          added.push_back(
              db.Execute("insert into TA_VoucherLine (l_voucherid, l_line, l_date, l_summary,"
                         " l_subjectid, l_debit, l_credit, l_subjectcode)"
                         " select $1, coalesce(max(l_line), 0) + 1, $2::date, $3, $4::int,"
                         " $5::numeric, $6::numeric, $7 from TA_VoucherLine where l_voucherid = $1"
                         " returning l_line",
                         {voucher, lines->CellString(row, 0), lines->CellString(row, 1),
                          lines->CellString(row, 2), lines->CellString(row, 3),
                          lines->CellString(row, 4), lines->CellString(row, 5)})
                  .Fields(0)
                  .AsInt());
        answer = tellLines ? financedb::PostingAnswer(voucher, added) : Variant::Int(voucher);
      });
}

Variant Voucher::ShowVoucher(int32_t VoucherID, int32_t) {
  return financedb::AnswerOnFinanceDatabase(
      Variant::Int(0), financedb::kInTransaction, [&](db::Connection& db, Variant& answer) {
        // The answer rests on whether a row with this id exists; the mode is not used.
        answer = Variant::Int(
            db.Execute("select 1 from TA_Voucher where l_id = $1", {VoucherID}).IsEOF() ? 0 : 1);
      });
}

Variant Voucher::WithdrawLines(int32_t VoucherID, const Variant& Lines) {
  // Refused before the database is opened, so an empty list can't be answered as a successful
  // withdrawal.
  if (!Lines.isIntList() || Lines.intList().empty()) return server::Refuse(Variant::Int(0));
  return financedb::AnswerOnFinanceDatabase(
      Variant::Int(0), financedb::kInTransaction, [&](db::Connection& db, Variant& answer) {
        financedb::LockNumbering(db, "TA_Voucher");
        financedb::TakeBackLines(db, kVoucherLines, VoucherID, Lines.intList());
        // Reached when TakeBackLines returns normally. Its result is not examined, so the 0 for a
        // line that isn't in the voucher depends on it throwing.
        answer = Variant::Int(1);
      });
}

namespace {

const com::ServerModule& VoucherClientModule() {
  // Made once, on the first call; the names give "VoucherClient.Voucher".
  static const com::ServerModule module{"VoucherClient", {com::Class<Voucher>("Voucher")}};
  return module;
}

}  // namespace
}  // namespace koval::voucherclient

KOVAL_SERVER_EXPORTS(koval::voucherclient::VoucherClientModule)
