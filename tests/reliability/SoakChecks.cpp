#include "tests/reliability/SoakChecks.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>

#include "common/BillSaveRecord.h"
#include "platform/com/CreateObject.h"
#include "platform/db/Connection.h"
#include "server/bills/IBillTable.h"
#include "tests/reliability/SoakShop.h"
#include "tests/support/OperatorLogin.h"

namespace koval::soak {
namespace {

// A list of what was found, cut short: one fault is enough to read, a thousand are not.
class Found {
 public:
  void Add(const std::string& what) {
    if (++count_ <= 5) text_ += (text_.empty() ? "" : "; ") + what;
  }
  std::string Text() const {
    return count_ > 5 ? text_ + "; and " + std::to_string(count_ - 5) + " more" : text_;
  }

 private:
  int count_ = 0;
  std::string text_;
};

std::string Bill(int number) {
  return "bill " + std::to_string(number);
}

std::string S(int n) {
  return std::to_string(n);
}

bool IsShared(int bill) {
  return std::find(std::begin(kSharedBills), std::end(kSharedBills), bill) !=
             std::end(kSharedBills) ||
         bill == kAboveSharedBills;
}

// What the set-up's saves of the shared bills leave as their maker: the operator the set-up's
// workstation logged in as.
const std::string kSetUpMaker = test::LoggedInOperator();

std::string Bounds(const Answers& answers, std::chrono::milliseconds slack) {
  Found late;
  for (size_t k = 0; k < answers.size(); ++k)
    for (const Call& call : answers[k])
      if (call.ms > static_cast<double>((BoundOf(call.kind) + slack).count()))
        late.Add(std::string(NameOf(call.kind)) + " of workstation " + std::to_string(k) +
                 " answered after " + std::to_string(static_cast<long>(call.ms)) + " ms");
  return late.Text();
}

std::string Faults(const Answers& answers) {
  Found faults;
  for (size_t k = 0; k < answers.size(); ++k)
    for (const Call& call : answers[k])
      if (call.answer == Answer::Fault)
        faults.Add(std::string(NameOf(call.kind)) + " of workstation " + std::to_string(k) + ": " +
                   (call.told.empty() ? "(nothing told)" : call.told));
  return faults.Text();
}

// The saves of new bills: every answered number given once, stored whole under its call's tag
// (its workstation's operator and its quantities) and never audited; no other bill stored (a
// refused save stored nothing) but the shared ones.
std::pair<std::string, std::string> Saves(db::Connection& db, const Answers& answers) {
  Found twice, lost;
  std::map<int, std::string> answered;
  for (size_t k = 0; k < answers.size(); ++k)
    for (const Call& call : answers[k])
      if (call.kind == Kind::Save && call.answer == Answer::Done &&
          !answered.emplace(call.first, SaveTag(static_cast<int>(k), call.second)).second)
        twice.Add(Bill(call.first) + " answered twice");
  std::map<int, std::string> stored;
  for (db::Recordset rs = db.Execute(
           "select l_billid, coalesce(l_recordmen, ''), coalesce(l_aid, 0),"
           " coalesce((select min(l_72)::int from ta_15 r where r.l_billid = h.l_billid and"
           " r.l_id = 1), 0) from ta_14 h");
       !rs.IsEOF(); rs.MoveNext()) {
    if (!stored.emplace(rs.Fields(0).AsInt(), BillTag(rs.Fields(1).AsText(), rs.Fields(3).AsInt()))
             .second)
      twice.Add(Bill(rs.Fields(0).AsInt()) + " stored twice");
    if (!IsShared(rs.Fields(0).AsInt()) && rs.Fields(2).AsInt() != 0)
      lost.Add(Bill(rs.Fields(0).AsInt()) + " audited, never asked to be");
  }
  std::map<int, int> rows;  // bill, 1 when its rows are whole
  for (db::Recordset rs = db.Execute(
           "select l_billid, (count(*) = $1 and count(distinct l_id) = $1 and min(l_id) = 1 and"
           " max(l_id) = $1 and bool_and(l_88 = $2))::int from ta_15 group by l_billid",
           {kReceiptRows, reliability::kProduct});
       !rs.IsEOF(); rs.MoveNext())
    rows[rs.Fields(0).AsInt()] = rs.Fields(1).AsInt();
  for (const auto& [number, tag] : answered) {
    const auto found = stored.find(number);
    if (found == stored.end())
      lost.Add(Bill(number) + " (" + tag + ") answered and not stored");
    else if (found->second != tag)
      lost.Add(Bill(number) + " stored as " + found->second + ", answered to " + tag);
    else if (rows[number] != 1)
      lost.Add(Bill(number) + " stored without all its rows");
  }
  for (const auto& [number, tag] : stored)
    if (!answered.count(number) && !IsShared(number))
      lost.Add(Bill(number) + " (" + tag + ") stored, never answered");
  if (!stored.count(kAboveSharedBills)) lost.Add(Bill(kAboveSharedBills) + " gone");
  for (const auto& [number, whole] : rows)
    if (!stored.count(number) && !IsShared(number))
      lost.Add("rows of " + Bill(number) + " without their bill");
  return {twice.Text(), lost.Text()};
}

// The calls of the shared kinds on one bill or row: those answered as done, ordered by the
// version each was answered; and the versions those refused as made on an old one were made on.
struct Contended {
  std::vector<std::pair<int, Call>> done;  // workstation, call
  std::vector<int> staleReads;
};
Contended CallsOn(const Answers& answers, const std::vector<Kind>& kinds, int first) {
  Contended on;
  for (size_t k = 0; k < answers.size(); ++k)
    for (const Call& call : answers[k]) {
      if (std::find(kinds.begin(), kinds.end(), call.kind) == kinds.end() || call.first != first)
        continue;
      if (call.answer == Answer::Done) on.done.emplace_back(static_cast<int>(k), call);
      if (call.answer == Answer::Stale) on.staleReads.push_back(call.read);
    }
  std::stable_sort(on.done.begin(), on.done.end(),
                   [](const auto& a, const auto& b) { return a.second.after < b.second.after; });
  return on;
}

// The versions of the changes answered as done: each one past the version it was made on, that
// the one before it answered (so no answered change was made on a state another had replaced),
// none two alike, the last the version that stays; and a change refused as made on an old version
// was made on one the bill or row has left.
void CheckVersions(const std::string& what, int before, const Contended& on, int stays,
                   Found& wrong) {
  int version = before;
  for (const auto& [k, call] : on.done) {
    const std::string change = what + ": a change of workstation " + S(k) + " made on version " +
                               S(call.read) + " answered version " + S(call.after);
    if (call.after == version)
      wrong.Add(change + ", as another did");
    else if (call.after != call.read + 1)
      wrong.Add(change);
    else if (call.read != version)
      wrong.Add(change + ", where the change before it answered " + S(version));
    version = std::max(version, call.after);
  }
  if (stays != version)
    wrong.Add(what + " stays at version " + S(stays) + ", its last change answered " + S(version));
  for (int read : on.staleReads)
    if (read >= stays)
      wrong.Add(what + ": a change refused as made on an old version was made on " + S(read) +
                ", which stays");
}

int StoredVersion(db::Connection& db, int32_t table, int32_t row) {
  return db
      .Execute(
          "select coalesce(max(l_version), 0) from ta_ChangeStamp where l_tableid = $1 and"
          " l_rowid = $2",
          {table, row})
      .Fields(0)
      .AsInt();
}

std::string StoredCell(db::Connection& db, const SharedRow& row, int32_t id) {
  return db
      .Execute("select coalesce(l_" + S(row.column) + "::text, '') from ta_" + S(row.table) +
                   " where l_id = $1",
               {id})
      .Fields(0)
      .AsText();
}

// A shared bill as its answered changes leave it.
struct BillState {
  bool exists = true;
  std::string maker = kSetUpMaker;
  int content = 0;
  bool audited = false;
  std::string auditor;
  std::string auditDigest;
};

// Each shared bill: its answered changes in the order of their versions, none a save or a
// deletion while it was audited, nor an audit of an audited bill; what stays is what the last
// left (there or deleted, its maker, rows and audit), and an audited bill's rows are those its
// audit was made on.
std::string SharedBills(db::Connection& db, const Shop& shop, const Answers& answers) {
  Found wrong;
  for (int bill : kSharedBills) {
    const Contended on = CallsOn(answers, {Kind::BillChange, Kind::Audit, Kind::Delete}, bill);
    CheckVersions(Bill(bill), shop.billVersions.at(bill), on, StoredVersion(db, kReceipt, bill),
                  wrong);
    BillState state;
    for (const auto& [k, call] : on.done) {
      const std::string change =
          Bill(bill) + " version " + S(call.after) + " (workstation " + S(k) + ")";
      if (call.kind == Kind::BillChange) {
        if (state.exists && state.audited) wrong.Add(change + ": saved while audited");
        state = {.maker = OperatorOf(k), .content = SharedContent(k, call.second)};
      } else if (call.kind == Kind::Delete) {
        if (!state.exists) wrong.Add(change + ": deleted when it was not there");
        if (state.audited) wrong.Add(change + ": deleted while audited");
        state.exists = false;
      } else if (call.second == 1) {
        if (!state.exists || state.audited) wrong.Add(change + ": audited, not there or audited");
        state.audited = true;
        state.auditor = OperatorOf(k);
        state.auditDigest = call.digest;
      } else {
        if (!state.exists || !state.audited) wrong.Add(change + ": withdrawn, not audited");
        state.audited = false;
      }
    }
    db::Recordset head = db.Execute(
        "select count(*), coalesce(max(l_recordmen), ''), coalesce(max(l_aid), 0),"
        " coalesce(max(l_aidmen), '') from ta_14 where l_billid = $1",
        {bill});
    const bool exists = head.Fields(0).AsInt() > 0;
    if (exists != state.exists) {
      wrong.Add(Bill(bill) + (exists ? " is there, its last change deleted it"
                                     : " is gone, its last change left it there"));
      continue;
    }
    // The rows move the content and one more on each row, or the set-up's quantities.
    std::string rows, want;
    for (db::Recordset rs = db.Execute(
             "select l_id, l_88, l_72 from ta_15 where l_billid = $1 order by l_id", {bill});
         !rs.IsEOF(); rs.MoveNext())
      rows += rs.Fields(0).AsText() + ":" + rs.Fields(1).AsText() + ":" +
              S(static_cast<int>(rs.Fields(2).AsDouble())) + " ";
    for (int r = 0; state.exists && r < kReceiptRows; ++r)
      want += S(r + 1) + ":" + S(reliability::kProduct) + ":" +
              S(state.content ? state.content + r : reliability::RowQuantity(r)) + " ";
    if (rows != want) wrong.Add(Bill(bill) + " has rows " + rows + "not " + want);
    if (!exists) continue;
    if (head.Fields(1).AsText() != state.maker)
      wrong.Add(Bill(bill) + " made by " + head.Fields(1).AsText() + ", not " + state.maker);
    if ((head.Fields(2).AsInt() > 0) != state.audited ||
        (state.audited && head.Fields(3).AsText() != state.auditor))
      wrong.Add(Bill(bill) + " has audit " + head.Fields(2).AsText() + " by " +
                head.Fields(3).AsText() + ", its last change left " +
                (state.audited ? "it audited by " + state.auditor : std::string("none")));
    if (state.audited && RowsDigest(db, bill) != state.auditDigest)
      wrong.Add(Bill(bill) + "'s rows are not those it was audited on");
  }
  return wrong.Text();
}

// Each shared row's cell holds the text of its last answered change, in the order of their
// versions.
std::string SharedRows(db::Connection& db, const Shop& shop, const Answers& answers) {
  Found wrong;
  for (const auto& [key, before] : shop.rowsBefore) {
    const auto [table, id] = key;
    const std::string what = "row " + S(id) + " of ta_" + S(table);
    const Contended on = CallsOn(answers, {before.row.kind}, id);
    CheckVersions(what, before.version, on, StoredVersion(db, table, id), wrong);
    const std::string want =
        on.done.empty() ? before.text : CellTag(on.done.back().first, on.done.back().second.second);
    const std::string stored = StoredCell(db, before.row, id);
    if (stored != want) wrong.Add(what + " holds " + stored + ", not " + want);
  }
  return wrong.Text();
}

// The node holds the rows it held and those answered as added, each with the number it was
// answered as taking.
std::string Tree(db::Connection& db, const Shop& shop, const Answers& answers) {
  std::map<int, int> want;  // row, number (0: any)
  for (const auto& calls : answers)
    for (const Call& call : calls)
      if (call.kind == Kind::Tree && call.answer == Answer::Done) want[call.first] = call.second;
  Found wrong;
  std::map<int, int> stored;
  for (db::Recordset rs =
           db.Execute("select l_id, l_number from ta_9 where l_firstid = $1", {shop.productNode});
       !rs.IsEOF(); rs.MoveNext())
    stored[rs.Fields(0).AsInt()] = rs.Fields(1).AsInt();
  for (const auto& [row, number] : want) {
    const auto found = stored.find(row);
    if (found == stored.end())
      wrong.Add("row " + std::to_string(row) + " answered and not stored");
    else if (number && found->second != number)
      wrong.Add("row " + std::to_string(row) + " has number " + std::to_string(found->second) +
                ", not " + std::to_string(number));
  }
  for (const auto& [row, number] : stored)
    if (!want.count(row) && !shop.treeRowsBefore.count(row))
      wrong.Add("row " + std::to_string(row) + " stored, never answered");
  return wrong.Text();
}

bool AnsweredDone(const Answers& answers, Kind kind, int first) {
  for (const auto& calls : answers)
    for (const Call& call : calls)
      if (call.kind == kind && call.first == first && call.answer == Answer::Done) return true;
  return false;
}

// The one-off work: stored exactly when it was answered as done.
std::string OneOffs(db::Connection& db, const Shop& shop, const Answers& answers) {
  Found wrong;
  const bool field = db.Execute(
                           "select count(*) from ta_tablestruct where L_tablenameID = $1 and"
                           " L_FliedName = $2",
                           {kReceipt + 1, kAddedField})
                         .Fields(0)
                         .AsInt() > 0;
  if (field != AnsweredDone(answers, Kind::Modification, 1))
    wrong.Add(field ? "the field was added, its modification refused"
                    : "the field is missing, its modification answered");
  const bool settled =
      db.Execute("select count(*) from ta_MonthSettle where l_month = 0 and l_tag <> 0")
          .Fields(0)
          .AsInt() > 0;
  if (settled != AnsweredDone(answers, Kind::Settlement, SettledYear()))
    wrong.Add(settled ? "the period was settled, its settlement refused"
                      : "the period is not settled, its settlement answered");
  const bool backedUp = std::filesystem::exists(shop.backupFile);
  if (backedUp != AnsweredDone(answers, Kind::Backup, 0))
    wrong.Add(backedUp ? "a backup was written, its call refused"
                       : "no backup was written, its call answered");
  return wrong.Text();
}

}  // namespace

Shop SetUpShop(const test::AccountSet& accountSet) {
  Shop shop;
  auto bills = com::CreateInstance<IBillTable>("Billcore.BillTable");
  for (int bill = 1; bill <= kAboveSharedBills; ++bill) {
    BillSaveRecord record;
    record.IsNew = 1;
    record.Date = BillDate();
    record.RecordMen = kSetUpMaker;
    const Variant saved = bills->SaveBillDataStamped(kReceipt, record.ToVariant(), ReceiptGrid(0),
                                                     kReceiptHead, "", "", -1);
    if (bills.Failed() || saved != Variant::IntList({bill, 1}))
      throw std::runtime_error("the shared bill " + S(bill) + " was not saved");
    shop.billVersions[bill] = 1;
  }
  db::Connection db;
  accountSet.Open(db);
  shop.productNode =
      db.Execute("select l_firstid from ta_9 where l_id = $1", {reliability::kProduct})
          .Fields(0)
          .AsInt();
  for (const SharedRow& row : kSharedRows) {
    const int32_t id = row.id ? row.id : shop.productNode;
    if (row.table == kCodeTable)
      accountSet.Exec("insert into ta_72 (l_id, l_3013) values ($1, $2)", {id, "W" + S(id)});
    shop.rowsBefore[{row.table, id}] = {row, StoredVersion(db, row.table, id),
                                        StoredCell(db, row, id)};
  }
  for (db::Recordset rs =
           db.Execute("select l_id from ta_9 where l_firstid = $1", {shop.productNode});
       !rs.IsEOF(); rs.MoveNext())
    shop.treeRowsBefore.insert(rs.Fields(0).AsInt());
  return shop;
}

std::string RowsDigest(db::Connection& db, int bill) {
  return db
      .Execute("select coalesce(md5(string_agg(concat_ws(':', " + kRowDigestColumns +
                   "), ';' order by l_id)), '-') from ta_15 where l_billid = $1",
               {bill})
      .Fields(0)
      .AsText();
}

std::vector<std::pair<std::string, std::string>> Check(const test::AccountSet& accountSet,
                                                       const Shop& shop, const Answers& answers,
                                                       std::chrono::milliseconds slack) {
  db::Connection db;
  accountSet.Open(db);
  const auto [twice, lost] = Saves(db, answers);
  return {
      {"every call done told nothing, every refusal was told in words: made on an old version,"
       " in use elsewhere, or a save outdated by the modification",
       Faults(answers)},
      {"every answer within its kind's bound of waiting", Bounds(answers, slack)},
      {"bill numbers unique", twice},
      {"every answered save stored whole, no refused one stored", lost},
      {"the shared bills' changes in the order of their versions, none over an audit, each bill"
       " as the last left it",
       SharedBills(db, shop, answers)},
      {"the shared rows' changes in the order of their versions, each row as the last left it",
       SharedRows(db, shop, answers)},
      {"tree rows as answered", Tree(db, shop, answers)},
      {"modification, settlement and backup stored exactly when answered",
       OneOffs(db, shop, answers)},
  };
}

}  // namespace koval::soak
