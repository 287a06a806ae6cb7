#include "tests/reliability/SoakChecks.h"

#include <filesystem>
#include <map>

#include "platform/db/Connection.h"
#include "tests/reliability/SoakShop.h"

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

// The saves: every answered number given once, stored whole under its call's tag; no other bill
// stored (a refused save stored nothing).
std::pair<std::string, std::string> Saves(db::Connection& db, const Answers& answers) {
  Found twice, lost;
  std::map<int, std::string> answered;
  for (size_t k = 0; k < answers.size(); ++k)
    for (const Call& call : answers[k])
      if (call.kind == Kind::Save && call.answer == Answer::Done &&
          !answered.emplace(call.first, SaveTag(static_cast<int>(k), call.second)).second)
        twice.Add(Bill(call.first) + " answered twice");
  std::map<int, std::string> stored;
  for (db::Recordset rs = db.Execute("select l_billid, coalesce(l_recordmen, '') from ta_14");
       !rs.IsEOF(); rs.MoveNext())
    if (!stored.emplace(rs.Fields(0).AsInt(), rs.Fields(1).AsText()).second)
      twice.Add(Bill(rs.Fields(0).AsInt()) + " stored twice");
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
    if (!answered.count(number)) lost.Add(Bill(number) + " (" + tag + ") stored, never answered");
  for (const auto& [number, whole] : rows)
    if (!stored.count(number)) lost.Add("rows of " + Bill(number) + " without their bill");
  return {twice.Text(), lost.Text()};
}

// Each bill's audit mark as its last answered audit left it; a refused one changed nothing.
std::string Audits(db::Connection& db, const Answers& answers) {
  std::map<int, int> expected;
  for (const auto& calls : answers)
    for (const Call& call : calls)
      if (call.kind == Kind::Audit && call.answer == Answer::Done)
        expected[call.first] = call.second;
  Found wrong;
  for (db::Recordset rs = db.Execute("select l_billid, coalesce(l_aid, 0) from ta_14"); !rs.IsEOF();
       rs.MoveNext()) {
    const auto found = expected.find(rs.Fields(0).AsInt());
    const int want = found == expected.end() ? 0 : found->second;
    if (rs.Fields(1).AsInt() != want)
      wrong.Add(Bill(rs.Fields(0).AsInt()) + " has audit mark " + rs.Fields(1).AsText());
  }
  return wrong.Text();
}

// Each workstation's code-table row holds the text of its last answered change.
std::string Cells(db::Connection& db, const Answers& answers) {
  Found wrong;
  for (size_t k = 0; k < answers.size(); ++k) {
    std::string want = "W" + std::to_string(k);
    for (const Call& call : answers[k])
      if (call.kind == Kind::CodeTable && call.answer == Answer::Done)
        want = CellTag(static_cast<int>(k), call.second);
    const std::string stored = db.Execute("select coalesce(l_3013, '') from ta_72 where l_id = $1",
                                          {CodeRow(static_cast<int>(k))})
                                   .Fields(0)
                                   .AsText();
    if (stored != want)
      wrong.Add("row " + std::to_string(CodeRow(static_cast<int>(k))) + " holds " + stored +
                ", not " + want);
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

Shop SetUpShop(const test::AccountSet& accountSet, int workstations) {
  for (int k = 0; k < workstations; ++k)
    accountSet.Exec("insert into ta_72 (l_id, l_3013) values ($1, $2)",
                    {CodeRow(k), "W" + std::to_string(k)});
  db::Connection db;
  accountSet.Open(db);
  Shop shop;
  shop.productNode =
      db.Execute("select l_firstid from ta_9 where l_id = $1", {reliability::kProduct})
          .Fields(0)
          .AsInt();
  for (db::Recordset rs =
           db.Execute("select l_id from ta_9 where l_firstid = $1", {shop.productNode});
       !rs.IsEOF(); rs.MoveNext())
    shop.treeRowsBefore.insert(rs.Fields(0).AsInt());
  return shop;
}

std::vector<std::pair<std::string, std::string>> Check(const test::AccountSet& accountSet,
                                                       const Shop& shop, const Answers& answers,
                                                       std::chrono::milliseconds slack) {
  db::Connection db;
  accountSet.Open(db);
  const auto [twice, lost] = Saves(db, answers);
  return {
      {"no error but the bounded \"in use\" answer or a save outdated by the modification",
       Faults(answers)},
      {"every answer within its kind's bound of waiting", Bounds(answers, slack)},
      {"bill numbers unique", twice},
      {"every answered save stored whole, no refused one stored", lost},
      {"audit marks as answered", Audits(db, answers)},
      {"code-table cells as answered", Cells(db, answers)},
      {"tree rows as answered", Tree(db, shop, answers)},
      {"modification, settlement and backup stored exactly when answered",
       OneOffs(db, shop, answers)},
  };
}

}  // namespace koval::soak
