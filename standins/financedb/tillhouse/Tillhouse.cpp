// A record and its lines are written in one transaction, numbered under a lock of the record
// table: a record is never half posted and two workstations never take one number.
#include "standins/financedb/tillhouse/Tillhouse.h"

#include "common/CellText.h"
#include "platform/com/ServerModule.h"
#include "standins/financedb/FinanceFrame.h"
#include "standins/financedb/PostedLines.h"
#include "standins/financedb/tillhouse/CashierLines.h"

namespace koval::tillhouse {
namespace {

// The first record number: the stamp of a record is its number negated, and -1 is the voucher
// service's reversal.
constexpr int32_t kFirstRecord = 2;
// WithdrawLines hands this to TakeBackLines: the record table and its key, then the line table and
// the column that points back to the record. The text says that the record has no such lines.
constexpr financedb::LineBook kCashierLines{"TA_CashierRecord", "l_number", "TA_CashierLine",
                                            "l_number", "出纳记录没有这些分录"};

}  // namespace

Variant Bill::FillBillType(int32_t) {
  return financedb::AnswerOnFinanceDatabase(Variant(), {}, [](db::Connection& db, Variant& answer) {
    // The three columns must match the count of 3 given to GridFromRecordset. A null code or name
    // is turned into an empty text here.
    db::Recordset rs = db.Execute(
        "select l_id, coalesce(l_code, ''), coalesce(l_name, '') from TA_CashierBillType"
        " order by l_id");
    answer = GridFromRecordset(rs, 3, CellRule::Billcore);
  });
}

// The -1 tells Post that there is no count to compare, as this call takes none from its caller.
Variant ConRecord::NewRecord(int32_t, const std::string& Lines, const std::string& ChequeDate) {
  return Post(Lines, ChequeDate, true, -1, false);
}

// The second cheque date is ignored; both the record and the check of the count work from the
// first four arguments.
Variant ConRecord::InsertRecord(int32_t, const std::string& Lines, const std::string& ChequeDate,
                                int32_t Count, const std::string&) {
  return Post(Lines, ChequeDate, false, Count, false);
}

Variant ConRecord::NewRecordLines(int32_t, const std::string& Lines,
                                  const std::string& ChequeDate) {
  return Post(Lines, ChequeDate, true, -1, true);
}

Variant ConRecord::InsertRecordLines(int32_t, const std::string& Lines,
                                     const std::string& ChequeDate, int32_t Count,
                                     const std::string&) {
  return Post(Lines, ChequeDate, false, Count, true);
}

// Nothing posted is answered with a text, as the cashier service answers a refusal.
Variant ConRecord::Post(const std::string& Lines, const std::string& ChequeDate, bool newRecord,
                        int32_t count, bool tellLines) {
  // The text is parsed and its lines counted before the database is touched, so a malformed list,
  // an empty one or a wrong count is refused without taking the lock.
  const std::optional<std::vector<CashierLine>> lines = ReadCashierLines(Lines);
  if (!lines || lines->empty()) return server::Refuse(Variant::Text("出纳数据不完整,没有过账!"));
  if (count >= 0 && static_cast<size_t>(count) != lines->size())
    return server::Refuse(Variant::Text("出纳分录数不符,没有过账!"));
  return financedb::AnswerOnFinanceDatabase(
      Variant::Text("出纳过账失败!"), financedb::kInTransaction,
      [&](db::Connection& db, Variant& answer) {
        // The lock must come before the highest number is read, both for a new record and for
        // finding the latest. WithdrawLines takes the same lock, so a record can't lose its lines
        // while others are being added to it.
        financedb::LockNumbering(db, "TA_CashierRecord");
        int32_t number = 0;
        if (newRecord) {
          // On an empty table max is null, so coalesce gives 0, plus 1 is 1, and greatest lifts it
          // to 2; with 7 as the highest the new number is 8. The aggregate yields one row even
          // when the table is empty, so the insert still happens.
          number = db.Execute(
                         "insert into TA_CashierRecord (l_number, l_chequedate)"
                         " select greatest(coalesce(max(l_number), 0) + 1, $1), $2::date"
                         " from TA_CashierRecord returning l_number",
                         {kFirstRecord, ChequeDate})
                       .Fields(0)
                       .AsInt();
        } else {
          db::Recordset latest =
              db.Execute("select l_number from TA_CashierRecord order by l_number desc limit 1");
          // Returning here leaves the record and line tables as they were, and the caller gets a
          // text instead of a number.
          if (latest.IsEOF()) {
            answer = Variant::Text("没有可以插入的出纳记录!");
            return;
          }
          number = latest.Fields(0).AsInt();
        }
        std::vector<int32_t> added;
        for (const CashierLine& line : *lines)
          added.push_back(
              db.Execute("insert into TA_CashierLine (l_number, l_line, l_billtypeid, l_billno,"
                         " l_summary, l_party, l_subjectid, l_direction, l_amount, l_chequedate)"
                         " select $1, coalesce(max(l_line), 0) + 1, $2, $3, $4, $5, $6, $7,"
                         " $8::numeric, $9::date from TA_CashierLine where l_number = $1"
                         " returning l_line",
                         {number, line.billType, line.billNumber, line.summary, line.party,
                          line.subjectId, line.direction, line.amount, line.chequeDate})
                  .Fields(0)
                  .AsInt());
        answer = tellLines ? financedb::PostingAnswer(number, added) : Variant::Int(number);
      });
}

Variant ConRecord::WithdrawLines(int32_t, int32_t Number, const Variant& Lines) {
  // An empty list is refused like a wrong type, so 1 is not answered for a call that names no
  // lines.
  if (!Lines.isIntList() || Lines.intList().empty()) return server::Refuse(Variant::Int(0));
  return financedb::AnswerOnFinanceDatabase(
      Variant::Int(0), financedb::kInTransaction, [&](db::Connection& db, Variant& answer) {
        financedb::LockNumbering(db, "TA_CashierRecord");
        // No result of TakeBackLines is looked at, so the 1 below is reached whenever the call
        // returns normally; a refusal has to leave this body as an exception for the answer to
        // stay 0.
        financedb::TakeBackLines(db, kCashierLines, Number, Lines.intList());
        answer = Variant::Int(1);
      });
}

namespace {

const com::ServerModule& TillhouseModule() {
  // Built on the first call and kept, so the returned reference stays valid. Module and class
  // names together form the names clients use, such as "Tillhouse.Bill".
  static const com::ServerModule module{
      "Tillhouse", {com::Class<Bill>("Bill"), com::Class<ConRecord>("ConRecord")}};
  return module;
}

}  // namespace
}  // namespace koval::tillhouse

KOVAL_SERVER_EXPORTS(koval::tillhouse::TillhouseModule)
