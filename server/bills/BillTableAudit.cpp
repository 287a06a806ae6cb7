// Deleting, auditing and marking stored bills: each works on the head table of a bill type (and
// BillDel on its rows too), all its statements in the call's one transaction.
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/CellText.h"
#include "common/ShownNames.h"
#include "common/serverframe/MethodFrame.h"
#include "platform/db/Error.h"
#include "platform/text/Trim.h"
#include "server/base/ChangeStamp.h"
#include "server/base/ColumnRoom.h"
#include "server/base/DefinitionWriter.h"
#include "server/base/FrameAnswers.h"
#include "server/base/HeldRights.h"
#include "server/base/IntListText.h"
#include "server/bills/BillChange.h"
#include "server/bills/BillOrderFollow.h"
#include "server/bills/BillTable.h"
#include "server/bills/BillTableSql.h"

namespace koval {
namespace {

using billtable::ChangeBill;
using billtable::NumberedBill;
using billtable::RequireExists;
using billtable::Table;
using server::frame::WithTransaction;

// The orders a stored bill names: its rows' (which also hold its source order) and those its
// several-source list holds.
std::vector<int32_t> NamedOrders(db::Connection& db, int32_t tableID, int32_t billid) {
  std::vector<int32_t> orders = fulfilment::OrdersNamedBy(db, tableID, billid);
  db::Recordset head =
      db.Execute("select coalesce(l_DDbillid, 0), coalesce(l_DDMoreBill, '') from " +
                     Table(tableID) + " where l_billid = $1",
                 {billid});
  for (; !head.IsEOF(); head.MoveNext()) {
    std::vector<int32_t> listed = server::WalkIntList(head.Fields(1).AsText());
    listed.push_back(head.Fields(0).AsInt());
    for (int32_t order : listed)
      if (order > 0 && std::find(orders.begin(), orders.end(), order) == orders.end())
        orders.push_back(order);
  }
  return orders;
}

// The conditions of a batch audit, each value bound: $1 is the auditor, $2 the login date, the
// others follow. Names compare as the original collation compared them: without regard to case
// and trailing blanks.
struct AuditCondition {
  std::string sql;
  db::Params params;

  std::string Bind(db::Param value) {
    params.push_back(std::move(value));
    return "$" + std::to_string(params.size());
  }
};

// A date that is no date is refused, naming it.
AuditCondition BatchCondition(const std::string& Date1, const std::string& Date2, int32_t Min,
                              int32_t Max, const std::string& MakeBillName,
                              const std::string& AidName, const std::string& logDate) {
  AuditCondition c{.params = {AidName, server::CheckedDate(logDate, "登录日期")}};
  if (!Date1.empty()) {
    const std::string from = c.Bind(server::CheckedDate(Date1, "开始日期"));
    const std::string to = c.Bind(server::CheckedDate(Date2, "结束日期"));
    c.sql += " and l_date >= " + from + " and l_date <= " + to;
  }
  // Min 0 means no number range, whatever Max holds.
  if (Min != 0) {
    const std::string lowest = c.Bind(Min);
    const std::string highest = c.Bind(Max);
    c.sql += " and l_billid >= " + lowest + " and l_billid <= " + highest;
  }
  if (!MakeBillName.empty())
    c.sql += " and lower(rtrim(l_recordmen)) = lower(rtrim(" + c.Bind(MakeBillName) + "))";
  return c;
}

// Of the bills a batch audit looks at (not yet audited, dated up to the login date, meeting the
// conditions): how many it audits, how many it leaves as the auditor's own, how many it leaves
// without a maker.
struct AuditTally {
  int64_t audited = 0;
  int64_t own = 0;
  int64_t withoutMaker = 0;

  AuditTally& operator+=(const AuditTally& other) {
    audited += other.audited;
    own += other.own;
    withoutMaker += other.withoutMaker;
    return *this;
  }
  Variant Answer() const {
    return Variant::IntList({static_cast<int32_t>(audited), static_cast<int32_t>(own),
                             static_cast<int32_t>(withoutMaker)});
  }
};

// Never the auditor's own bills (nor one without a maker), never one dated after the login date,
// never one already audited.
constexpr std::string_view kAuditable = "lower(rtrim(l_recordmen)) <> lower(rtrim($1))";
constexpr std::string_view kAuditorsOwn = "lower(rtrim(l_recordmen)) = lower(rtrim($1))";

std::string Unaudited(const AuditCondition& condition) {
  return " where l_date <= $2 and l_Aid <> 1" + condition.sql;
}

AuditTally CountBills(db::Connection& db, int32_t tableID, const AuditCondition& condition) {
  db::Recordset rs = db.Execute("select count(*) filter (where " + std::string(kAuditable) +
                                    "), count(*) filter (where " + std::string(kAuditorsOwn) +
                                    "), count(*) filter (where l_recordmen is null) from " +
                                    Table(tableID) + Unaudited(condition),
                                condition.params);
  return {rs.Fields(0).AsInt(), rs.Fields(1).AsInt(), rs.Fields(2).AsInt()};
}

// The marks of the bills it may audit are held before their heads, as every change of a bill
// holds them; each bill audited moves its mark on.
AuditTally AuditBills(db::Connection& db, int32_t tableID, const AuditCondition& condition,
                      const server::ChangeAuthor& author) {
  AuditTally tally = CountBills(db, tableID, condition);
  const std::string auditable = Unaudited(condition) + " and " + std::string(kAuditable);
  std::vector<int32_t> bills;
  for (db::Recordset rs = db.Execute("select distinct l_billid from " + Table(tableID) + auditable,
                                     condition.params);
       !rs.IsEOF(); rs.MoveNext())
    bills.push_back(rs.Fields(0).AsInt());
  server::HoldChangeMarks(db, tableID, bills);
  AuditCondition held = condition;
  const std::string among = held.Bind(db::Param::IntArray(bills));
  std::vector<int32_t> audited;
  tally.audited = 0;
  for (db::Recordset rs =
           db.Execute("update " + Table(tableID) + " set l_Aid = 1, l_aidmen = $1" + auditable +
                          " and l_billid = any(" + among + ") returning l_billid",
                      held.params);
       !rs.IsEOF(); rs.MoveNext(), ++tally.audited)
    if (std::find(audited.begin(), audited.end(), rs.Fields(0).AsInt()) == audited.end())
      audited.push_back(rs.Fields(0).AsInt());
  server::MoveChangeMarks(db, tableID, audited, author);
  return tally;
}

std::vector<int32_t> BillAndOrderTables(db::Connection& db) {
  db::Recordset rs = db.Execute(
      "select l_id from ta_tablename where l_type = $1 or l_type = $2 "
      "order by l_id",
      {server::kind::kBill, server::kind::kOrder});
  std::vector<int32_t> ids;
  for (; !rs.IsEOF(); rs.MoveNext()) ids.push_back(rs.Fields(0).AsInt());
  return ids;
}

// The auditor's name goes into the bills' 审核人, which holds an operator's name: one that an
// operator cannot have is refused, naming it, and an audit names its auditor.
void RequireAuditorFits(const std::string& auditor) {
  if (text::Trim(auditor).empty()) throw db::Error("审核人不能为空!");
  if (std::string misfit = NameMisfit(auditor, "审核人", kOperatorNameBytes); !misfit.empty())
    throw db::Error(misfit);
}

// The auditor is the operator logged in on this workstation: whoever calls, no other name is
// stored as 审核人.
void RequireAuditorIsOperator(db::Connection& db, const std::string& auditor,
                              const server::ChangeAuthor& author) {
  server::RequireOperatorNamed(db, "审核人", auditor, author.operatorName);
}

// The rights of a bill type that its audit, the audit's withdrawal and a deletion need, and the
// window's words for a login that does not hold them.
constexpr std::string_view kAuditRight = "审核", kWithdrawalRight = "反审核";
constexpr std::string_view kNoAuditRight = "您没有审核功能的权限!";
constexpr std::string_view kNoWithdrawalRight = "您没有反审核功能的权限!";
// A stored bill is deleted under the right to change it.
constexpr std::string_view kChangeRight = "修改";
// A batch is audited under the system right of it as well as each type's audit right.
constexpr std::string_view kBatchAuditRight = "批量审核";

// The work of a call that audits or withdraws, given the rights of the login calling; a login
// whose rights cannot be read fails the call, told as every call is, answering `failed`.
Variant WithHeldRights(Variant failed,
                       const std::function<Variant(const server::HeldRights&)>& work) {
  const std::optional<server::HeldRights> held = server::ThisSessionRights();
  if (!held) return server::EndedUnheld(std::move(failed));
  return work(*held);
}

// The bill types a batch audits: the one named, refused unless the login holds its audit right,
// or, for table 0, every bill and order type whose audit right it holds, as the window leaves
// the others.
std::vector<int32_t> AuditedTables(db::Connection& db, int32_t tableID,
                                   const server::HeldRights& held) {
  if (tableID != 0) {
    server::RequireFineRight(db, held, tableID, kAuditRight, kNoAuditRight);
    return {tableID};
  }
  std::vector<int32_t> tables;
  for (int32_t table : BillAndOrderTables(db))
    if (server::HoldsFineRight(db, held, table, kAuditRight)) tables.push_back(table);
  return tables;
}

// Audits (or only counts) the bills of one type or, for table 0, of every bill and order type.
// A batch of one number (`named`, else 0) names that bill when it is not there. An audit is made
// by a login holding the rights given.
Variant BatchAudit(const std::optional<server::HeldRights>& held, int32_t tableID,
                   const std::string& auditor, const std::function<AuditCondition()>& conditionOf,
                   int32_t named = 0) {
  const bool audit = held.has_value();
  return server::frame::Writing(Variant::Int(0), [&](db::Connection& db, Variant& answer) {
    if (audit)
      server::LoggingRefusals(db.DefaultDatabase(), [&] {
        server::RequireFineRight(db, *held, server::kMonthEndFunction, kBatchAuditRight);
        RequireAuditorFits(auditor);
      });
    const AuditCondition condition = conditionOf();
    const server::ChangeAuthor author = server::ThisSessionAuthor();
    std::vector<int32_t> tables;
    if (audit)
      server::LoggingRefusals(db.DefaultDatabase(), [&] {
        RequireAuditorIsOperator(db, auditor, author);
        tables = AuditedTables(db, tableID, *held);
        if (tableID != 0 && named != 0)
          RequireExists(billtable::HoldBill(db, tableID, named), named, "审核");
      });
    else
      tables = tableID != 0 ? std::vector<int32_t>{tableID} : BillAndOrderTables(db);
    AuditTally total;
    for (int32_t table : tables)
      total += audit ? AuditBills(db, table, condition, author) : CountBills(db, table, condition);
    answer = total.Answer();
  });
}

// The audit states AuditState lists: 0 not audited, 1 audited, 2 all.
std::string AuditStateCondition(int32_t Flag) {
  switch (Flag) {
    case 0:
      return "l_Aid = 0 and ";
    case 1:
      return "l_Aid > 0 and ";
    case 2:
      return "";
    default:
      throw db::Error("审核状态标志不正确: " + std::to_string(Flag));
  }
}

// An integer column of the bill's head row (0 when NULL) into the answer; no row leaves it.
void ReadHeadValue(db::Connection& db, int32_t tableID, int32_t billid, std::string_view column,
                   Variant& answer) {
  db::Recordset rs = db.Execute("select coalesce(" + std::string(column) + ", 0) from " +
                                    Table(tableID) + " where l_billid = $1 limit 1",
                                {billid});
  if (!rs.IsEOF()) answer = Variant::Int(rs.Fields(0).AsInt());
}

// The orders the bill was made from are counted again in the same transaction: what it took of
// them is open again. An audited bill is never deleted, whatever the window showed; a bill that
// is not there (deleted meanwhile, a number mistyped) is told, not answered as deleted.
bool DeleteBill(db::Connection& db, const billtable::HeldBill& bill, int32_t tableID,
                int32_t billid, int32_t read, const server::HeldRights& held,
                const server::ChangeAuthor& author) {
  server::RequireFineRight(db, held, tableID, kChangeRight);
  billtable::RequireMayChange(bill, read, NumberedBill(billid), "删除");
  RequireExists(bill, billid, "删除");
  const std::optional<fulfilment::BillSource> source = fulfilment::SourceOfBills(db, tableID);
  std::vector<int32_t> orders;
  if (source) orders = NamedOrders(db, tableID, billid);
  db.Execute("delete from " + Table(tableID) + " where l_billid = $1", {billid});
  db.Execute("delete from " + Table(tableID + 1) + " where l_billid = $1", {billid});
  if (source) fulfilment::FollowDeletion(db, *source, orders, author);
  return true;
}

// Whoever calls, a bill is audited by another than its maker, and one without a maker is not
// audited, as the batch audit compares them.
void RequireAuditorIsNotRecorder(db::Connection& db, int32_t tableID, int32_t billid,
                                 const std::string& auditor) {
  db::Recordset rs =
      db.Execute("select coalesce(rtrim(l_recordmen), ''), coalesce((" + std::string(kAuditorsOwn) +
                     ")::int, 0) from " + Table(tableID) + " where l_billid = $2 limit 1",
                 {auditor, billid});
  if (rs.IsEOF()) return;
  if (rs.Fields(0).AsText().empty()) throw db::Error("录入人不能为空!");
  if (rs.Fields(1).AsInt() == 1) throw db::Error("审核和录入不能为同一个人!");
}

// An audit is made by a login holding the audit right of the bill type, and names its auditor; a
// bill audited already is refused, naming who audited it.
bool AuditBill(db::Connection& db, const billtable::HeldBill& bill, int32_t tableID, int32_t billid,
               int32_t read, const std::string& auditor, const server::HeldRights& held,
               const server::ChangeAuthor& author) {
  server::RequireFineRight(db, held, tableID, kAuditRight, kNoAuditRight);
  RequireAuditorFits(auditor);
  RequireAuditorIsOperator(db, auditor, author);
  // A bill deleted since the caller read it is told as such, one never there by its number.
  billtable::RequireMayChange(bill, read, NumberedBill(billid), "再次审核");
  RequireExists(bill, billid, "审核");
  RequireAuditorIsNotRecorder(db, tableID, billid, auditor);
  db.Execute("update " + Table(tableID) + " set l_Aid = 1, l_aidmen = $1 where l_billid = $2",
             {auditor, billid});
  return true;
}

// A withdrawal is made by a login holding the right of it; a bill that is not audited is refused,
// saying so: the withdrawal would do nothing.
bool WithdrawAudit(db::Connection& db, const billtable::HeldBill& bill, int32_t tableID,
                   int32_t billid, int32_t read, const server::HeldRights& held) {
  server::RequireFineRight(db, held, tableID, kWithdrawalRight, kNoWithdrawalRight);
  billtable::RequireMayChange(bill, read, NumberedBill(billid), "");
  RequireExists(bill, billid, "取消审核");
  if (!bill.audited) throw db::Error(NumberedBill(billid) + "尚未审核,不能取消审核!");
  db.Execute("update " + Table(tableID) + " set l_Aid = 0, l_aidmen = '' where l_billid = $1",
             {billid});
  return true;
}

// A refused audit, withdrawal or deletion goes to the server log, as every refusal of who may act.
bool Logged(db::Connection& db, const std::function<bool()>& change) {
  bool done = false;
  server::LoggingRefusals(db.DefaultDatabase(), [&] { done = change(); });
  return done;
}

}  // namespace

Variant billtable::DeleteStoredBill(int32_t tableID, int32_t billid, int32_t read, bool stamped) {
  return WithHeldRights(Variant(), [&](const server::HeldRights& held) {
    return ChangeBill(
        tableID, billid, stamped,
        [&](db::Connection& db, const billtable::HeldBill& b, const server::ChangeAuthor& author) {
          return Logged(db,
                        [&] { return DeleteBill(db, b, tableID, billid, read, held, author); });
        });
  });
}

Variant BillTable::BillDel(int32_t tableID, int32_t billid) {
  return billtable::DeleteStoredBill(tableID, billid, server::kAsItStands, false);
}

Variant BillTable::BillDelStamped(int32_t tableID, int32_t billid, int32_t ReadStamp) {
  return billtable::DeleteStoredBill(tableID, billid, server::SentVersion(ReadStamp), true);
}

Variant BillTable::SetAid(int32_t tableID, int32_t billid, const std::string& Man) {
  return WithHeldRights(Variant(), [&](const server::HeldRights& held) {
    return ChangeBill(
        tableID, billid, false,
        [&](db::Connection& db, const billtable::HeldBill& b, const server::ChangeAuthor& author) {
          return Logged(db, [&] {
            return AuditBill(db, b, tableID, billid, server::kAsItStands, Man, held, author);
          });
        });
  });
}

Variant BillTable::SetAidStamped(int32_t tableID, int32_t billid, const std::string& Man,
                                 int32_t ReadStamp) {
  return WithHeldRights(Variant(), [&](const server::HeldRights& held) {
    return ChangeBill(
        tableID, billid, true,
        [&](db::Connection& db, const billtable::HeldBill& b, const server::ChangeAuthor& author) {
          return Logged(db, [&] {
            return AuditBill(db, b, tableID, billid, server::SentVersion(ReadStamp), Man, held,
                             author);
          });
        });
  });
}

Variant BillTable::CanelAid(int32_t tableID, int32_t billid) {
  return WithHeldRights(Variant(), [&](const server::HeldRights& held) {
    return ChangeBill(
        tableID, billid, false,
        [&](db::Connection& db, const billtable::HeldBill& b, const server::ChangeAuthor&) {
          return Logged(
              db, [&] { return WithdrawAudit(db, b, tableID, billid, server::kAsItStands, held); });
        });
  });
}

Variant BillTable::CanelAidStamped(int32_t tableID, int32_t billid, int32_t ReadStamp) {
  return WithHeldRights(Variant(), [&](const server::HeldRights& held) {
    return ChangeBill(
        tableID, billid, true,
        [&](db::Connection& db, const billtable::HeldBill& b, const server::ChangeAuthor&) {
          return Logged(db, [&] {
            return WithdrawAudit(db, b, tableID, billid, server::SentVersion(ReadStamp), held);
          });
        });
  });
}

// tableID 0: every bill and order type, all in the one transaction. A failure answers the
// integer 0, as the call was answered before it counted.
Variant BillTable::AllAudit(int32_t tableID, const std::string& Date1, const std::string& Date2,
                            int32_t Min, int32_t Max, const std::string& MakeBillName,
                            const std::string& AidName, const std::string& logDate) {
  return WithHeldRights(Variant::Int(0), [&](const server::HeldRights& held) {
    return BatchAudit(
        held, tableID, AidName,
        [&] { return BatchCondition(Date1, Date2, Min, Max, MakeBillName, AidName, logDate); },
        Min != 0 && Min == Max ? Min : 0);
  });
}

Variant BillTable::AllAuditCounts(int32_t tableID, const std::string& Date1,
                                  const std::string& Date2, int32_t Min, int32_t Max,
                                  const std::string& MakeBillName, const std::string& AidName,
                                  const std::string& logDate) {
  return BatchAudit(std::nullopt, tableID, AidName, [&] {
    return BatchCondition(Date1, Date2, Min, Max, MakeBillName, AidName, logDate);
  });
}

Variant BillTable::AuditState(int32_t tableID, int32_t Flag, const std::string& Date) {
  return WithTransaction(Variant(), [&](db::Connection& db, Variant& answer) {
    const std::string sql =
        "select l_billid, l_date, coalesce(l_Aid, 0), coalesce(l_aidmen, '') from " +
        Table(tableID) + " where " + AuditStateCondition(Flag) + "l_date <= $1 order by l_id";
    db::Recordset rs = db.Execute(sql, {server::CheckedDate(Date, "日期")});
    answer = GridFromRecordset(rs, 4, CellRule::Billcore);
  });
}

Variant BillTable::CheckAid(int32_t tableID, int32_t billid) {
  return server::frame::IntAnswer(
      "select coalesce(l_Aid, 0) from " + Table(tableID) + " where l_billid = $1 limit 1", {billid},
      server::frame::kZeroWithoutInt);
}

// tag 0 marks the bill printed (the mark is never cleared here), refusing a bill that is not
// there; any other tag reads the mark.
Variant BillTable::SetCheckUNAID(int32_t tableID, int32_t billid, int32_t tag) {
  return WithTransaction(Variant::Int(0), [&](db::Connection& db, Variant& answer) {
    if (tag != 0) return ReadHeadValue(db, tableID, billid, "l_UNAid", answer);
    int64_t marked = 0;
    db.Execute("update " + Table(tableID) + " set l_UNAid = 1 where l_billid = $1", {billid},
               &marked);
    if (marked == 0) throw db::Error(NumberedBill(billid) + "不存在,不能标记为已打印!");
  });
}

Variant BillTable::CurrentPzInformation(int32_t tableID, int32_t billid) {
  return WithTransaction(Variant::Text(""), [&](db::Connection& db, Variant& answer) {
    db::Recordset rs = db.Execute("select coalesce(l_pzInformation, '') from " + Table(tableID) +
                                      " where l_billid = $1 limit 1",
                                  {billid});
    if (!rs.IsEOF()) answer = Variant::Text(rs.Fields(0).AsText());
  });
}

namespace {

// The confirmation flag stored as it arrives, a change of the bill: a bill that is not there is
// refused naming it, and the flag it holds already changes nothing. 0 withdraws the confirmation.
bool StoreConfirmation(db::Connection& db, const billtable::HeldBill& bill, int32_t tableID,
                       int32_t billid, int32_t tag, int32_t read) {
  billtable::RequireMayChange(bill, read, NumberedBill(billid), "");
  return billtable::StoreHeadValue(db, bill, tableID, billid, "l_stopDD", tag,
                                   tag == 0 ? "撤销确认" : "确认");
}

}  // namespace

// tag 2 reads the confirmation flag of an order; any other tag stores it as it arrives, on the
// bill as it stands, answering 0 when stored.
Variant BillTable::DDStop(int32_t tableID, int32_t billid, int32_t tag) {
  if (tag != 2) {
    const Variant stored = ChangeBill(
        tableID, billid, true,
        [&](db::Connection& db, const billtable::HeldBill& b, const server::ChangeAuthor&) {
          return StoreConfirmation(db, b, tableID, billid, tag, server::kAsItStands);
        });
    return stored.isInt() ? Variant::Int(0) : stored;
  }
  return WithTransaction(Variant(), [&](db::Connection& db, Variant& answer) {
    answer = Variant::Int(0);
    ReadHeadValue(db, tableID, billid, "l_stopDD", answer);
  });
}

Variant BillTable::DDStopStamped(int32_t tableID, int32_t billid, int32_t tag, int32_t ReadStamp) {
  return ChangeBill(
      tableID, billid, true,
      [&](db::Connection& db, const billtable::HeldBill& b, const server::ChangeAuthor&) {
        return StoreConfirmation(db, b, tableID, billid, tag, server::SentVersion(ReadStamp));
      });
}

}  // namespace koval
