// Item cards: an item's card number, the department that holds it and its state, kept on the
// item's own row; the check of the bills that name an item, and clearing a card together with
// the bills that hold the item. Card numbers compare as the original collation compared them,
// without regard to case and trailing blanks.
#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "server/base/BillSetNumbers.h"
#include "server/base/ChangeStamp.h"
#include "server/base/FrameAnswers.h"
#include "server/bills/BillTable.h"
#include "server/bills/BillTableSql.h"

namespace koval {
namespace {

namespace cards = billset::itemcards;
using billtable::Column;
using billtable::HeadColumn;
using billtable::Table;
using server::frame::WithTransaction;

std::string Items() {
  return Table(cards::kItemTable);
}

// The head table of the bills a cleared pair's tables belong to (a bill's rows are
// ta_<head + 1>), whose marks a clearing moves.
constexpr int32_t HeadOf(const cards::ClearedPair& pair) {
  return std::min(pair.cleared, pair.holding);
}
static_assert([] {
  for (const cards::ClearedPair& pair : cards::kClearedPairs)
    if (std::max(pair.cleared, pair.holding) != HeadOf(pair) + 1) return false;
  return true;
}());

// Columns of the item's own row set to `values`, a change of the item: its mark is held first and
// moves on when the row changed (values it holds already move nothing), so a window that read the
// item before is told who changed it instead of storing over them. The answer stays empty.
Variant WriteItem(int32_t item, const std::vector<std::string>& columns, db::Params values) {
  return server::frame::Writing(Variant(), [&](db::Connection& db, Variant&) {
    const server::ChangeAuthor author = server::ThisSessionAuthor();
    server::HoldChangeMark(db, cards::kItemTable, item);
    std::string names, bound;
    for (size_t i = 0; i < columns.size(); ++i) {
      names += (i ? ", " : "") + columns[i];
      bound += (i ? ", $" : "$") + std::to_string(i + 1);
    }
    values.push_back(item);
    int64_t changed = 0;
    db.Execute("update " + Items() + " set (" + names + ") = row(" + bound + ") where l_id = $" +
                   std::to_string(values.size()) + " and (" + names + ") is distinct from (" +
                   bound + ")",
               values, &changed);
    if (changed > 0)
      server::MoveChangeMark(db, cards::kItemTable, item, author);
    else
      server::KeepNothing(db);
  });
}

bool HasRow(db::Connection& db, const std::string& sql, const db::Params& params) {
  return !db.Execute(sql, params).IsEOF();
}

// The rows of the issues to a department (or to any department) that name the item.
std::string IssuedSql(bool toDepartment) {
  return "select 1 from " + Table(cards::kIssueBill + 1) + " as a join " +
         Table(cards::kIssueBill) + " as b on b.l_billid = a.l_billid where a." +
         Column(cards::kIssueItemField) + " = $1" +
         (toDepartment ? " and b." + HeadColumn(cards::kIssueDepartmentControl) + " = $2" : "") +
         " limit 1";
}

// 1: the item stands on another bill of the type; 2: it was issued to the bill's department
// (when that is not BMID); 3: it was scrapped, or issued anywhere; 0: none of these.
int32_t CheckCard(db::Connection& db, int32_t tableID, int32_t CPID, int32_t billid, int32_t BMID) {
  if (HasRow(db,
             "select 1 from " + Table(tableID + 1) + " where " + Column(cards::kCheckedItemField) +
                 " = $1 and l_billid <> $2 limit 1",
             {CPID, billid}))
    return 1;
  db::Recordset head = db.Execute(
      "select b." + HeadColumn(cards::kCheckedDepartmentControl) + " from " + Table(tableID + 1) +
          " as a join " + Table(tableID) +
          " as b on b.l_billid = a.l_billid where a.l_billid = $1 order by a.l_id limit 1",
      {billid});
  if (!head.IsEOF()) {
    const int32_t department = head.Fields(0).AsInt();
    if (department != BMID && HasRow(db, IssuedSql(true), {CPID, department})) return 2;
  }
  if (HasRow(db,
             "select 1 from " + Table(cards::kScrapBill + 1) + " as a join " +
                 Table(cards::kScrapBill) + " as b on b.l_billid = a.l_billid where a." +
                 Column(cards::kScrapItemField) + " = $1 limit 1",
             {CPID}))
    return 3;
  return HasRow(db, IssuedSql(false), {CPID}) ? 3 : 0;
}

// The name (right-trimmed) in `nameField` of the row of `table` that the item bearing the card
// names in `itemField`; nullopt when there is no such row.
std::optional<std::string> NameOfCard(db::Connection& db, int32_t table, int32_t nameField,
                                      int32_t itemField, const std::string& card) {
  db::Recordset rs =
      db.Execute("select rtrim(coalesce(n." + Column(nameField) + ", '')) from " + Table(table) +
                     " as n where n.l_id = (select i." + Column(itemField) + " from " + Items() +
                     " as i where lower(rtrim(i." + Column(cards::kCardNumberField) +
                     ")) = lower(rtrim($1)) order by i.l_id limit 1) limit 1",
                 {card});
  if (rs.IsEOF()) return std::nullopt;
  return rs.Fields(0).AsText();
}

}  // namespace

// Nothing is written without a department; without a state the item keeps its own.
Variant BillTable::G_SaveKPID(int32_t CPID, const std::string& KPBiLLID, int32_t BMID,
                              int32_t ZTID) {
  if (BMID == 0) return WithTransaction(Variant(), [](db::Connection&, Variant&) {});
  const std::vector<std::string> placed{Column(cards::kCardNumberField),
                                        Column(billset::kDepartmentField)};
  if (ZTID == 0) return WriteItem(CPID, placed, {KPBiLLID, BMID});
  std::vector<std::string> stated = placed;
  stated.push_back(Column(cards::kStateField));
  return WriteItem(CPID, stated, {KPBiLLID, BMID, ZTID});
}

// ZTID is not read.
Variant BillTable::G_CheckCPBiLL(int32_t tableID, int32_t CPID, int32_t billid, int32_t BMID,
                                 int32_t /*ZTID*/) {
  return server::AnswerIfCommitted({}, [&](db::Connection& db, Variant& answer) {
    answer = Variant::Int(CheckCard(db, tableID, CPID, billid, BMID));
  });
}

Variant BillTable::G_ZYBMID(int32_t CPID, int32_t BMID, int32_t ZTID) {
  return WriteItem(CPID, {Column(billset::kDepartmentField), Column(cards::kStateField)},
                   {BMID, ZTID});
}

// CPID is a card number here. "当前所在部门:<department>" followed by "    当前状态:<state>", each
// part only when the card's item has it.
Variant BillTable::G_CPIDToBMName(const std::string& CPID) {
  return server::AnswerIfCommitted({}, [&](db::Connection& db, Variant& answer) {
    std::string text;
    const auto department = NameOfCard(db, cards::kDepartmentTable, cards::kDepartmentNameField,
                                       billset::kDepartmentField, CPID);
    if (department) text = "当前所在部门:" + *department;
    const auto state =
        NameOfCard(db, cards::kStateTable, cards::kStateNameField, cards::kStateField, CPID);
    if (state) text += "    当前状态:" + *state;
    answer = Variant::Text(text);
  });
}

Variant BillTable::G_CPINFor(int32_t CPID) {
  std::string values;
  for (int32_t field : cards::kItemInfoFields)
    values += (values.empty() ? "" : ", ") + ("coalesce(" + Column(field) + ", 0)");
  return server::frame::GridAnswer("select " + values + " from " + Table(cards::kItemInfoTable) +
                                       " where " + Column(cards::kItemInfoItemField) +
                                       " = $1 order by l_id limit 1",
                                   {CPID}, static_cast<int>(std::size(cards::kItemInfoFields)));
}

// The card is cleared; then, per pair, the rows of the first holding bill's cleared table and
// every holding row that names the item. Each is a change: of the item, and of every bill whose
// rows or head go (the bills of the holding rows, the first of them among them), so a window that
// read one of them before is told instead of saving them back. The marks are held before what
// they mark is written; a bill that came to hold the item meanwhile has its mark moved all the
// same.
Variant BillTable::G_AlterKPNumber(int32_t CPID) {
  return server::frame::Writing(Variant(), [&](db::Connection& db, Variant&) {
    const server::ChangeAuthor author = server::ThisSessionAuthor();
    server::HoldChangeMark(db, cards::kItemTable, CPID);
    const std::vector<std::string> cleared{Column(cards::kCardNumberField),
                                           Column(billset::kDepartmentField),
                                           Column(cards::kStateField)};
    int64_t itemChanged = 0;
    db.Execute("update " + Items() + " set (" + cleared[0] + ", " + cleared[1] + ", " + cleared[2] +
                   ") = row('', 0, 0) where l_id = $1 and (" + cleared[0] + ", " + cleared[1] +
                   ", " + cleared[2] + ") is distinct from ('', 0, 0)",
               {CPID}, &itemChanged);
    if (itemChanged > 0) server::MoveChangeMark(db, cards::kItemTable, CPID, author);
    for (const cards::ClearedPair& pair : cards::kClearedPairs) {
      const std::string holding = Table(pair.holding);
      const std::string item =
          pair.headControl ? HeadColumn(pair.itemColumn) : Column(pair.itemColumn);
      std::vector<int32_t> bills;
      for (db::Recordset rs = db.Execute(
               "select distinct l_billid from " + holding + " where " + item + " = $1 order by 1",
               {CPID});
           !rs.IsEOF(); rs.MoveNext())
        bills.push_back(rs.Fields(0).AsInt());
      const int32_t head = HeadOf(pair);
      server::HoldChangeMarks(db, head, bills);
      db.Execute("delete from " + Table(pair.cleared) + " where l_billid = (select l_billid from " +
                     holding + " where " + item + " = $1 order by l_billid, l_id limit 1)",
                 {CPID});
      std::vector<int32_t> changed;
      for (db::Recordset rs = db.Execute(
               "delete from " + holding + " where " + item + " = $1 returning l_billid", {CPID});
           !rs.IsEOF(); rs.MoveNext())
        changed.push_back(rs.Fields(0).AsInt());
      server::MoveChangeMarks(db, head, changed, author);
    }
  });
}

Variant BillTable::G_AlterZT(int32_t CPID, int32_t ZTID) {
  return WriteItem(CPID, {Column(cards::kStateField)}, {ZTID});
}

}  // namespace koval
