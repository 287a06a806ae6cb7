// Payment links of the DW bill set: each row of a payment bill may name the bill it settles (its
// table and number), and the settled bills carry a settlement mark, l_FKtag, in their head rows.
// A bill is saved with its links and marks, its links are read and released, and the
// open-items statement of a trading partner lists what is still open of its bills.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/CellText.h"
#include "common/DateParam.h"
#include "server/base/BillSetNumbers.h"
#include "server/base/ChangeStamp.h"
#include "server/base/FrameAnswers.h"
#include "server/base/IntListText.h"
#include "server/bills/BillChange.h"
#include "server/bills/BillTable.h"
#include "server/bills/BillTableSave.h"
#include "server/bills/BillTableSql.h"
#include "server/bills/CreateDDFulfilment.h"

namespace koval {
namespace {

namespace dw = billset::dwservices;
using billtable::Column;
using billtable::Table;

// The settlement marks a call leaves on the bills its rows name: the last one given for a bill
// counts. A mark is a change of the bill: a window that read the bill before is told instead of
// saving the old mark back; a bill that keeps the mark it holds moves nothing.
class SourceMarks {
 public:
  void Set(int32_t table, int32_t bill, int32_t mark) { marks_[{table, bill}] = mark; }

  // Every bill a stored row of bill `bill` names goes back to mark 0, whatever other bills still
  // name it.
  void Release(db::Connection& db, int32_t tableID, int32_t bill) {
    db::Recordset rs =
        db.Execute("select coalesce(l_DWFHTableID, 0), coalesce(l_DWFHBillID, 0) from " +
                       Table(tableID + 1) + " where l_billid = $1 order by l_id",
                   {bill});
    for (; !rs.IsEOF(); rs.MoveNext()) {
      const int32_t table = rs.Fields(0).AsInt();
      const int32_t source = rs.Fields(1).AsInt();
      if (table != 0 && source != 0) Set(table, source, 0);
    }
  }

  // The marks held table by table, each in the order of its ids, before any is written; each
  // bill whose mark changed moves on once.
  void Store(db::Connection& db, const server::ChangeAuthor& author) const {
    std::map<int32_t, std::vector<int32_t>> bills, changed;
    for (const auto& [bill, mark] : marks_) bills[bill.first].push_back(bill.second);
    for (const auto& [table, ids] : bills) server::HoldChangeMarks(db, table, ids);
    for (const auto& [bill, mark] : marks_) {
      int64_t stored = 0;
      db.Execute("update " + Table(bill.first) +
                     " set l_FKtag = $1 where l_billid = $2 and coalesce(l_FKtag, 0) <> $1",
                 {mark, bill.second}, &stored);
      if (stored > 0) changed[bill.first].push_back(bill.second);
    }
    for (const auto& [table, ids] : changed) server::MoveChangeMarks(db, table, ids, author);
  }

 private:
  std::map<std::pair<int32_t, int32_t>, int32_t> marks_;
};

// A row-token list ("54;0;54;"): walked with ';', one entry per row (a last one left unclosed is
// none); rows past its end read 0.
class RowTokens {
 public:
  explicit RowTokens(std::string_view text) : tokens_(server::WalkIntList(text, ';')) {}
  int32_t operator[](size_t row) const { return row < tokens_.size() ? tokens_[row] : 0; }

 private:
  std::vector<int32_t> tokens_;
};

// The open items of one statement: the bills of the partner not yet settled (mark below 2),
// audited and dated up to the login date, with their signed amount and what payment bills
// numbered below `billid` settled of them; then the payment bills below `billid` that still hold
// a payment row of their own.
std::string PaymentRows(const dw::Statement& statement) {
  return Table(statement.payment.bill + 1);
}
std::string Amount(const dw::StatementBill& bill, const std::string& where) {
  return std::string(bill.sign < 0 ? "-" : "") + "coalesce((select sum(coalesce(d." +
         Column(bill.amountField) + ", 0)) from " + Table(bill.bill + 1) + " as d where " + where +
         "), 0)::double precision";
}
std::string Settled(const dw::Statement& statement, int32_t bill) {
  return "coalesce((select sum(coalesce(p." + Column(statement.payment.amountField) +
         ", 0)) from " + PaymentRows(statement) +
         " as p where p.l_billid < $1 and p.l_DWFHTableID = " + std::to_string(bill) +
         " and p.l_DWFHBillID = a.l_billid), 0)::double precision";
}
std::string ItemSelect(const dw::Statement& statement, const dw::StatementBill& bill) {
  const std::string id = std::to_string(bill.bill);
  return "select " + id +
         " as l_tableid, a.l_billid, coalesce(a.l_BillDateID, 0) as l_billdateid,"
         " (select t.l_name from ta_tablename as t where t.l_id = " +
         id + " limit 1) as l_name, a.l_date, " + Amount(bill, "d.l_billid = a.l_billid") +
         " as l_money, " + Settled(statement, bill.bill) + " as l_money1 from " + Table(bill.bill) +
         " as a where a." + billtable::HeadColumn(bill.partnerControl) +
         " = $2 and coalesce(a.l_FKtag, 0) < 2 and a.l_date <= $3 and coalesce(a.l_Aid, 0) > 0";
}
std::string OpenItemsSql(const dw::Statement& statement) {
  std::string items;
  for (const dw::StatementBill& bill : statement.bills)
    items += ItemSelect(statement, bill) + " union all ";
  // A payment row of its own: no source link, and an amount.
  items += ItemSelect(statement, statement.payment) +
           " and a.l_billid < $1 and exists (select 1 from " + PaymentRows(statement) +
           " as o where o.l_billid = a.l_billid and coalesce(o.l_DWFHTableID, 0) = 0"
           " and abs(coalesce(o." +
           Column(statement.payment.amountField) + ", 0)) > $4::double precision)";
  return "select l_tableid, l_billid, l_billdateid, l_name, l_date, l_money, l_money1,"
         " l_money - l_money1 from (" +
         items + ") as items order by l_date, l_tableid, l_billdateid, l_billid";
}
constexpr int kOpenItemColumns = 8;
// A payment row of less than this either way ($4) is no payment.
constexpr double kNoPayment = 0.000001;

Variant OpenItems(const dw::Statement& statement, int32_t billid, int32_t GYSID) {
  return fulfilment::ReadWithLoginDate(
      [&](db::Connection& db, Variant& answer, const std::string& loginDate) {
        db::Recordset rs =
            db.Execute(OpenItemsSql(statement), {billid, GYSID, DateParam(loginDate), kNoPayment});
        answer = GridFromRecordset(rs, kOpenItemColumns, CellRule::Billcore);
      },
      {.transaction = true});
}

}  // namespace

// SaveBillData's save, with the source link of each row (strTableID and StrBillID, the sixth
// argument) and its settlement mark (TagID); the source bills of a saved bill's old rows are
// released first. The head keeps no source-order date.
Variant BillTable::SaveBillDataDW(int32_t tableID, const Variant& para, const std::string& GridData,
                                  const std::string& HeadData, const std::string& strTableID,
                                  const std::string& StrBillID, const std::string& TagID,
                                  const std::string& OrderStrBillID,
                                  const std::string& StrNumberID) {
  const server::FrameOptions writing{.transaction = true};
  return server::frame::AnswerIfCompleted(
      writing,
      [&](db::Connection& db, Variant& answer) {
        const server::ChangeAuthor author = server::ThisSessionAuthor();
        billtable::RequireMakerIsOperator(db, para, author);
        const server::DefinitionStamp stamp = billtable::LockBillType(db, tableID);
        const RowTokens tables(strTableID), sources(StrBillID), tags(TagID);
        SourceMarks marks;
        billtable::BillSave save(
            db, tableID, stamp, para, GridData, HeadData, OrderStrBillID, StrNumberID,
            /*orderDate=*/false, [&](size_t row) -> billtable::ExtraColumns {
              return {{"l_DWFHTableID", tables[row]}, {"l_DWFHBillID", sources[row]}};
            });
        const int32_t bill = save.Number(db);
        if (bill <= 0) {
          answer = Variant::Int(0);
          return;  // refused: nothing was changed
        }
        // It carries no version: a bill changed since its first save is not saved over.
        if (!save.IsNew())
          billtable::TakeBillForSave(db, tableID, bill, server::kNoChangeStamp, author);
        if (!save.IsNew()) {
          // The source bills of the saved bill's old rows are released first.
          marks.Release(db, tableID, bill);
          save.RemoveSaved(db);
        }
        save.Write(db);
        for (size_t row = 0; row < save.Rows(); ++row)
          if (tags[row] > 0 && tables[row] > 0 && sources[row] > 0)
            marks.Set(tables[row], sources[row], tags[row]);
        marks.Store(db, author);
        // A receipt keeps no row that holds neither quantity.
        if (tableID == billset::orderchains::kDwReceiptBill)
          db.Execute("delete from " + Table(tableID + 1) + " where " +
                         Column(dw::kReceiptQuantityFields[0]) + " = 0 and " +
                         Column(dw::kReceiptQuantityFields[1]) + " = 0 and l_billid = $1",
                     {bill});
        answer = Variant::Int(bill);
      },
      Variant::Int(0));
}

Variant BillTable::FillBillGridDW(int32_t tableID, int32_t billid) {
  return server::frame::GridAnswer("select l_DWFHTableID, l_DWFHBillID from " + Table(tableID + 1) +
                                       " where l_billid = $1 order by l_id",
                                   {billid}, 2, {});
}

Variant BillTable::BillTagDW(int32_t tableID, int32_t billid) {
  return server::frame::IntAnswer(
      "select coalesce(l_FKtag, 0) from " + Table(tableID) + " where l_billid = $1 limit 1",
      {billid});
}

// Meant for a bill about to be deleted: its rows still name their source bills.
Variant BillTable::DelDataDW(int32_t tableID, int32_t billid) {
  return server::AnswerIfCommitted({}, [&](db::Connection& db, Variant& answer) {
    const server::ChangeAuthor author = server::ThisSessionAuthor();
    SourceMarks marks;
    marks.Release(db, tableID, billid);
    marks.Store(db, author);
    answer = Variant::Int(0);
  });
}

// tag 1: the first statement's bill types, any other tag the second's.
Variant BillTable::DWHKD(int32_t billid, int32_t GYSID, int32_t tag) {
  return OpenItems(tag == dw::kFirstStatementTag ? dw::kFirstStatement : dw::kSecondStatement,
                   billid, GYSID);
}

Variant BillTable::LHTHKD(int32_t billid, int32_t GYSID, int32_t /*tag*/) {
  return OpenItems(dw::kLhStatement, billid, GYSID);
}

}  // namespace koval
