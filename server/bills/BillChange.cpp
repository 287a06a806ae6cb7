#include "server/bills/BillChange.h"

#include <algorithm>

#include "common/serverframe/MethodFrame.h"
#include "platform/db/Error.h"
#include "platform/text/Trim.h"
#include "server/base/DefinitionWriter.h"
#include "server/base/OwnRows.h"
#include "server/bills/BillTableSql.h"

namespace koval::billtable {

namespace {

// Only a bill's or an order's head table holds bills: any other table (a list, a bill's rows, one
// not defined) is refused in words before anything is looked for in it.
void RequireBillHeads(db::Connection& db, int32_t tableID) {
  if (db.Execute("select 1 from ta_tablename where l_id = $1 and l_type in ($2, $3)",
                 {tableID, server::kind::kBill, server::kind::kOrder})
          .IsEOF())
    throw db::Error("此表不是单据!");
}

// The head rows' audit, `lock` appended to their read.
void ReadHead(db::Connection& db, int32_t tableID, int32_t billid, std::string_view lock,
              HeldBill& bill) {
  for (db::Recordset rs =
           db.Execute("select coalesce(l_Aid, 0), coalesce(l_aidmen, '') from " + Table(tableID) +
                          " where l_billid = $1" + std::string(lock),
                      {billid});
       !rs.IsEOF(); rs.MoveNext()) {
    bill.exists = true;
    if (rs.Fields(0).AsInt() > 0 && !bill.audited) {
      bill.audited = true;
      bill.auditor = std::string(text::Trim(rs.Fields(1).AsText()));
    }
  }
}

}  // namespace

HeldBill HoldBill(db::Connection& db, int32_t tableID, int32_t billid) {
  RequireBillHeads(db, tableID);
  HeldBill bill;
  bill.mark = server::HoldChangeMark(db, tableID, billid);
  ReadHead(db, tableID, billid, " for update", bill);
  return bill;
}

HeldBill PeekBill(db::Connection& db, int32_t tableID, int32_t billid) {
  RequireBillHeads(db, tableID);
  HeldBill bill;
  bill.mark = server::PeekChangeMark(db, tableID, billid);
  ReadHead(db, tableID, billid, "", bill);
  return bill;
}

void RequireMayChange(const HeldBill& bill, int32_t read, std::string_view subject,
                      std::string_view action) {
  if (!bill.exists) server::RequireUnchanged(bill.mark, read, false, server::kBillWords);
  const auto audited = [&](std::string_view refusal) {
    return db::Error(std::string(subject) +
                     (bill.auditor.empty() ? "已经审核" : "已经由" + bill.auditor + "审核") +
                     std::string(refusal));
  };
  if (bill.audited && !action.empty()) throw audited(",不能" + std::string(action) + "!");
  // Changed since and audited now: the audit is what the caller did not see (the mark keeps no
  // kind of change), named as the audit refusal names it.
  if (bill.audited && read != server::kAsItStands && std::max(read, 0) != bill.mark.version)
    throw audited(",请重新打开后再改!");
  server::RequireUnchanged(bill.mark, read, bill.exists, server::kBillWords);
}

int32_t TakeBillForSave(db::Connection& db, int32_t tableID, int32_t billid, int32_t read,
                        const server::ChangeAuthor& author) {
  const HeldBill bill = HoldBill(db, tableID, billid);
  // Without a version, the caller's own last change is the one it knows of.
  RequireMayChange(bill, server::VersionKnownTo(db, author, tableID, billid, read),
                   server::kBillWords.subject, "再次保存");
  return server::MoveChangeMark(db, tableID, billid, author);
}

Variant ChangeBill(int32_t tableID, int32_t billid, bool stamped, const BillChangeWork& change) {
  return server::frame::Writing(Variant(), [&](db::Connection& db, Variant& out) {
    // Found before any lock is taken: it reads the settings files.
    const server::ChangeAuthor author = server::ThisSessionAuthor();
    const HeldBill bill = HoldBill(db, tableID, billid);
    const bool changed = change(db, bill, author);
    if (changed)
      out = Variant::Int(server::MoveChangeMark(db, tableID, billid, author));
    else
      server::KeepNothing(db);
    if (!stamped)
      out = Variant();
    else if (!changed)
      out = Variant::Int(bill.mark.version);
  });
}

void RequireExists(const HeldBill& bill, int32_t billid, std::string_view action) {
  if (!bill.exists)
    throw db::Error(NumberedBill(billid) + "不存在,不能" + std::string(action) + "!");
}

bool StoreHeadValue(db::Connection& db, const HeldBill& bill, int32_t tableID, int32_t billid,
                    std::string_view column, int32_t value, std::string_view action) {
  RequireExists(bill, billid, action);
  const std::string name(column);
  int64_t stored = 0;
  db.Execute("update " + Table(tableID) + " set " + name + " = $1 where l_billid = $2 and " + name +
                 " is distinct from $1",
             {value, billid}, &stored);
  return stored > 0;
}

std::string NumberedBill(int32_t billid) {
  return "第" + std::to_string(billid) + "号单据";
}

}  // namespace koval::billtable
