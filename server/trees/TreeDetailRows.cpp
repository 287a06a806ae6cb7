// The detail rows of a tree node, in the tree's detail table: their ids lie in the range above
// the node's id, their order numbers count 1, 2, 3 ... within the node, and each has its row in
// the registry ta_ID.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/db/Error.h"
#include "platform/text/Trim.h"
#include "server/base/ChangeStamp.h"
#include "server/base/CodeTableRights.h"
#include "server/base/DefinitionWriter.h"
#include "server/base/FrameAnswers.h"
#include "server/base/IntListText.h"
#include "server/base/NextTableId.h"
#include "server/base/OwnRows.h"
#include "server/trees/Tree.h"
#include "server/trees/TreeSql.h"

namespace koval {
namespace {

using showtable::TableName;

// A node owns the ids node + 1 to node + 9999; the next id is the next node's.
constexpr int64_t kRowsPerNode = 9999;

// One more than the highest id among the node's rows (the node's id + 1 for its first row), taken
// under the detail table's id lock. A row deleted from the node's range leaves its change mark,
// so that a window still showing it is told it went: its id counts as taken, or that window's
// change would reach the new row. A node whose range is used up takes no more rows, and a node
// the tree (the table before the detail table) does not hold takes none: its rows would belong
// to no category.
int32_t NextDetailId(db::Connection& db, int32_t table, int32_t node) {
  server::LockTableIds(db, server::DataTableName(table));
  db::Recordset rs = db.Execute(
      "select greatest((select max(l_id) from " + TableName(table) +
          " where l_firstid = $1), (select max(l_rowid) from ta_ChangeStamp where l_tableid = $2"
          " and l_rowid > $1 and l_rowid <= $1 + $3)), exists (select 1 from " +
          TableName(table - 1) + " where l_id = $1)::int",
      {node, table, static_cast<int32_t>(kRowsPerNode)});
  if (rs.Fields(1).AsInt() == 0)
    throw db::Error("类别不存在,不能增加明细: " + std::to_string(node));
  const int64_t next =
      rs.Fields(0).IsNull() ? int64_t{node} + 1 : int64_t{rs.Fields(0).AsInt()} + 1;
  if (next > int64_t{node} + kRowsPerNode || next > INT32_MAX)
    throw db::Error("该节点下的明细已满,不能再增加: " + std::to_string(node));
  return static_cast<int32_t>(next);
}

int32_t NextNumber(db::Connection& db, int32_t table, int32_t node) {
  return db
      .Execute("select coalesce(max(l_number), 0) + 1 from " + TableName(table) +
                   " where l_firstid = $1",
               {node})
      .Fields(0)
      .AsInt();
}

// Every later row of the node moves up by one.
trees::Renumbering ClosedGap(int32_t node, int32_t number) {
  trees::Renumbering r{.number = "d.l_number - 1"};
  r.which = "d.l_firstid = " + r.bound.Bind(node) + " and d.l_number > " + r.bound.Bind(number);
  return r;
}

// Row ids each followed by a TAB; the rows take 1, 2, 3 ... in list order (an id listed twice
// keeps its last number). Text after the last TAB is not read.
std::map<int32_t, int32_t> ReadNumbering(std::string_view list) {
  std::map<int32_t, int32_t> numbers;
  int32_t number = 0;
  for (size_t tab = list.find('\t'); tab != std::string_view::npos; tab = list.find('\t')) {
    numbers[text::LeadingInt(list.substr(0, tab))] = ++number;
    list.remove_prefix(tab + 1);
  }
  return numbers;
}

}  // namespace

namespace {

// Products belong to the leaves of the tree (the table before the detail table): a node that
// another workstation gave a node under it since the caller listed its products takes none, told
// naming it. The marks of the node and of its first-level node are held first, in the order of
// their ids, as a node added under it and the node's deletion hold them: neither comes between
// this look and the product. A node the tree does not hold is left to NextDetailId to refuse.
void RequireLeaf(db::Connection& db, int32_t tree, int32_t node) {
  const std::string table = TableName(tree);
  db::Recordset place =
      db.Execute("select n.l_Grade, (select min(f.l_id) from " + table +
                     " as f where f.l_Grade = 1 and f.l_First = n.l_First) from " + table +
                     " as n where n.l_id = $1",
                 {node});
  if (place.IsEOF()) return;
  std::vector<int32_t> held{node};
  if (!place.Fields(1).IsNull() && place.Fields(1).AsInt() != node)
    held.push_back(place.Fields(1).AsInt());
  server::HoldChangeMarks(db, tree, held);
  db::Recordset under = db.Execute(
      "select n.l_Code from " + table + " as n where n.l_id = $1 and exists (select 1 from " +
          table +
          " as c where c.l_Grade > n.l_Grade and c.l_First = n.l_First and (n.l_Grade < 2 or"
          " c.l_Second = n.l_Second) and (n.l_Grade < 3 or c.l_Third = n.l_Third) and"
          " (n.l_Grade < 4 or c.l_Fourth = n.l_Fourth) and (n.l_Grade < 5 or"
          " c.l_Fifth = n.l_Fifth))",
      {node});
  if (!under.IsEOF())
    throw db::Error("类别" + under.Fields(0).AsText() + "已有下级类别,不能增加明细!");
}

}  // namespace

// The window's 增加明细: under the tree's 新增, within the node's category.
Variant Tree::FillTreeDetail(int32_t tableID, int32_t firstID, int32_t tabletype) {
  const std::optional<server::HeldRights> held = server::ThisSessionRights();
  if (!held) return server::EndedUnheld();
  std::string database;
  server::ChangeAuthor author;
  const Variant answered = server::frame::Run(
      Variant(), {.transaction = true}, [&](db::Connection& db, Variant& answer) {
        author = server::ThisSessionAuthor();
        database = db.DefaultDatabase();
        server::RequireCodeTableRight(db, server::Held(held), tableID, "新增", firstID);
        RequireLeaf(db, tableID - 1, firstID);
        const int32_t id = NextDetailId(db, tableID, firstID);
        const int32_t number = NextNumber(db, tableID, firstID);
        db.Execute("insert into ta_ID (l_id, l_tablenameid, l_type) values ($1, $2, $3)",
                   {id, tableID, tabletype});
        db.Execute("insert into " + TableName(tableID) +
                       " (l_id, l_firstid, l_fathertableid, l_number) values ($1, $2, $3, $4)",
                   {id, firstID, tableID - 1, number});
        answer = Variant::Int(id);
      });
  // Once stored, the item is the login's own, as the window counts it.
  if (answered.isInt()) server::NoteOwnRow(database, author, tableID, answered.asInt());
  return answered;
}

namespace {

// A detail row deleted as a window that read its version `read` asks (a change of the row: refused
// when it changed or went since); `number`, the row's number as the caller knows it, closes the
// gap. Answers the row's version after.
Variant RemoveDetailRow(int32_t tableID, int32_t l_id, int32_t number, int32_t firstID,
                        int32_t read) {
  const std::optional<server::HeldRights> held = server::ThisSessionRights();
  if (!held) return server::EndedUnheld();
  return server::frame::Writing(Variant(), [&](db::Connection& db, Variant& answer) {
    const server::ChangeAuthor author = server::ThisSessionAuthor();
    server::RequireRowsChangeRight(db, server::Held(held), tableID, {l_id}, author);
    const trees::Renumbering gap = ClosedGap(firstID, number);
    std::vector<int32_t> later = trees::RowsRenumbered(db, tableID, gap);
    std::erase(later, l_id);
    trees::HoldRenumbered(db, tableID, later, l_id);
    // The caller's look may be older than a bill that took the row since.
    if (trees::DetailRowInUse(db, tableID, l_id)) throw db::Error(std::string(trees::kInUse));
    const int32_t version = server::RemoveMarkedRow(
        db, tableID, l_id, server::VersionKnownTo(db, author, tableID, l_id, read), author);
    trees::WriteRenumbered(db, tableID, gap, later, author);
    answer = Variant::Int(version);
  });
}

// A detail row's number, as a window that read the row's version `read` asks: {1, the version
// after} when the row holds it now (the number it held already changes nothing), {0, the version}
// when another row of the node holds it; no range is imposed.
Variant NumberDetailRow(int32_t tableID, int32_t l_id, int32_t number, int32_t firstID,
                        int32_t read) {
  const std::optional<server::HeldRights> held = server::ThisSessionRights();
  if (!held) return server::EndedUnheld();
  return server::frame::Writing(Variant(), [&](db::Connection& db, Variant& answer) {
    const server::ChangeAuthor author = server::ThisSessionAuthor();
    server::RequireRowsChangeRight(db, server::Held(held), tableID, {l_id}, author);
    int32_t version =
        server::RowForChange(db, tableID, l_id,
                             server::VersionKnownTo(db, author, tableID, l_id, read), true)
            .version;
    server::LockTableIds(db, server::DataTableName(tableID));
    const bool taken =
        !db.Execute("select 1 from " + TableName(tableID) +
                        " where l_id <> $1 and l_number = $2 and l_firstid = $3 limit 1",
                    {l_id, number, firstID})
             .IsEOF();
    int64_t changed = 0;
    if (!taken)
      db.Execute("update " + TableName(tableID) +
                     " set l_number = $1 where l_id = $2 and l_number is distinct from $1",
                 {number, l_id}, &changed);
    if (changed > 0)
      version = server::MoveChangeMark(db, tableID, l_id, author);
    else
      server::KeepNothing(db);
    answer = Variant::IntList({taken ? 0 : 1, version});
  });
}

}  // namespace

Variant Tree::DeleteMX(int32_t tableID, int32_t l_id, int32_t number, int32_t firstID) {
  return RemoveDetailRow(tableID, l_id, number, firstID, server::kNoChangeStamp).isInt()
             ? Variant::Int(1)
             : Variant::Int(0);
}

Variant Tree::DeleteMXStamped(int32_t tableID, int32_t l_id, int32_t number, int32_t firstID,
                              int32_t ReadStamp) {
  return RemoveDetailRow(tableID, l_id, number, firstID, server::SentVersion(ReadStamp));
}

Variant Tree::AlterTreeNumber(int32_t tableID, int32_t l_id, int32_t number, int32_t firstID) {
  const Variant answer = NumberDetailRow(tableID, l_id, number, firstID, server::kNoChangeStamp);
  return Variant::Int(answer.isIntList() ? answer.intList()[0] : 0);
}

Variant Tree::AlterTreeNumberStamped(int32_t tableID, int32_t l_id, int32_t number, int32_t firstID,
                                     int32_t ReadStamp) {
  return NumberDetailRow(tableID, l_id, number, firstID, server::SentVersion(ReadStamp));
}

namespace {

// The node's rows as a caller read them: "id,version,id,version ..." (empty: it read no row).
std::map<int32_t, int32_t> ReadVersions(std::string_view list) {
  std::map<int32_t, int32_t> read;
  if (text::Trim(list).empty()) return read;
  const std::vector<int32_t> pairs = server::ParseIntListText(list);
  if (pairs.size() % 2 != 0) throw db::Error("版本列表不完整: " + std::string(list));
  for (size_t i = 0; i < pairs.size(); i += 2) read[pairs[i]] = pairs[i + 1];
  return read;
}

// The rows of node `node` are as a caller read them (`read`: id and version of each): none changed
// or went since, none added. Their marks are held, in the order of their ids, and then the
// detail table's id lock, as a row's number takes them: no row is added to the node until the
// caller's change ends. Refused naming who changed a row (or added one), or "此行已被删除".
void RequireRowsAsRead(db::Connection& db, int32_t table, int32_t node,
                       const std::map<int32_t, int32_t>& read) {
  const auto rowsNow = [&] {
    std::set<int32_t> ids;
    for (db::Recordset rs = db.Execute(
             "select l_id from " + TableName(table) + " where l_firstid = $1", {node});
         !rs.IsEOF(); rs.MoveNext())
      ids.insert(rs.Fields(0).AsInt());
    return ids;
  };
  std::set<int32_t> held = rowsNow();
  for (const auto& entry : read) held.insert(entry.first);
  server::HoldChangeMarks(db, table, {held.begin(), held.end()});
  server::LockTableIds(db, server::DataTableName(table));
  std::set<int32_t> rows = rowsNow();
  for (int32_t id : held) rows.insert(id);
  for (int32_t id : rows) {
    const server::ChangeMark mark = server::PeekChangeMark(db, table, id);
    const auto seen = read.find(id);
    const bool exists =
        !db.Execute("select 1 from " + TableName(table) + " where l_id = $1 and l_firstid = $2",
                    {id, node})
             .IsEOF();
    // A row added since it was read: its naming is the change that tells who added it.
    if (seen == read.end() && mark.version == 0)
      throw db::Error("此类别已增加明细,请重新打开后再改!");
    server::RequireUnchanged(mark, seen == read.end() ? 0 : seen->second, exists,
                             server::kRowWords);
    if (!exists) throw db::Error(std::string(server::kRowWords.gone));
  }
}

// Rows of a node renumbered together: on the versions the caller read of the node's rows, or for
// a caller that read none (nullopt) on the version each row it changes is known to it at
// (server::VersionKnownTo). Answers the rows changed and their versions after, in pairs.
Variant RenumberRows(int32_t tableID, int32_t node,
                     const std::function<trees::Renumbering()>& renumbering,
                     const std::optional<std::string>& readList) {
  const std::optional<server::HeldRights> held = server::ThisSessionRights();
  if (!held) return server::EndedUnheld();
  return server::frame::Writing(Variant(), [&](db::Connection& db, Variant& answer) {
    const server::ChangeAuthor author = server::ThisSessionAuthor();
    const trees::Renumbering r = renumbering();
    // Under 修改, or of rows all the login's own; within their node's category.
    server::RequireRowsChangeRight(db, server::Held(held), tableID,
                                   trees::RowsRenumbered(db, tableID, r), author);
    if (readList) {
      RequireRowsAsRead(db, tableID, node, ReadVersions(*readList));
    } else {
      const std::vector<int32_t> ids = trees::RowsRenumbered(db, tableID, r);
      server::HoldChangeMarks(db, tableID, ids);
      for (int32_t id : ids)
        server::RequireUnchanged(
            server::PeekChangeMark(db, tableID, id),
            server::VersionKnownTo(db, author, tableID, id, server::kNoChangeStamp), true,
            server::kRowWords);
    }
    answer = Variant::IntList(trees::RenumberMarked(db, tableID, r, author));
  });
}

// The node's rows numbered from `number` on moved by count.
trees::Renumbering Shift(int32_t number, int32_t firstID, int32_t count) {
  trees::Renumbering shift;
  shift.number = "d.l_number + " + shift.bound.Bind(count);
  shift.which = "d.l_firstid = " + shift.bound.Bind(firstID) +
                " and d.l_number >= " + shift.bound.Bind(number);
  return shift;
}

// The rows of the list numbered 1, 2, 3 ... in its order; of node firstID only, when given.
trees::Renumbering Listed(std::string_view list, std::optional<int32_t> firstID) {
  std::vector<int32_t> ids, values;
  for (const auto& [id, number] : ReadNumbering(list)) {
    ids.push_back(id);
    values.push_back(number);
  }
  trees::Renumbering listed{.number = "v.n"};
  listed.source = "unnest(" + listed.bound.Bind(db::Param::IntArray(ids)) + "::int[], " +
                  listed.bound.Bind(db::Param::IntArray(values)) + "::int[]) as v(id, n)";
  listed.which = "d.l_id = v.id";
  if (firstID) listed.which += " and d.l_firstid = " + listed.bound.Bind(*firstID);
  return listed;
}

}  // namespace

Variant Tree::AlterNumber(int32_t tableID, int32_t number, int32_t firstID, int32_t count) {
  RenumberRows(tableID, firstID, [&] { return Shift(number, firstID, count); }, std::nullopt);
  return Variant();
}

Variant Tree::AlterNumberStamped(int32_t tableID, int32_t number, int32_t firstID, int32_t count,
                                 const std::string& ReadStamps) {
  return RenumberRows(
      tableID, firstID, [&] { return Shift(number, firstID, count); }, ReadStamps);
}

Variant Tree::AlterTreeDetailNumber(int32_t tableID, const std::string& StrNumber) {
  RenumberRows(tableID, 0, [&] { return Listed(StrNumber, std::nullopt); }, std::nullopt);
  return Variant();
}

Variant Tree::AlterTreeDetailNumberStamped(int32_t tableID, const std::string& StrNumber,
                                           int32_t firstID, const std::string& ReadStamps) {
  return RenumberRows(
      tableID, firstID, [&] { return Listed(StrNumber, firstID); }, ReadStamps);
}

namespace {

// One statement exchanges the two ids, so no third id is borrowed on the way. Each id now names
// another row than a window read under it: both marks move, so that window is told instead of
// changing the other row. Answers the rows and their versions after, in pairs; none when no row
// was exchanged.
std::vector<int32_t> ExchangeIds(db::Connection& db, int32_t tableID, int32_t ID, int32_t ID1,
                                 const server::ChangeAuthor& author) {
  server::HoldChangeMarks(db, tableID, {std::min(ID, ID1), std::max(ID, ID1)});
  int64_t exchanged = 0;
  db.Execute("update " + TableName(tableID) +
                 " set l_id = case when l_id = $1::int then $2::int else $1::int end "
                 "where l_id in ($1::int, $2::int)",
             {ID, ID1}, &exchanged);
  if (exchanged == 0 || ID == ID1) return {};
  return server::MoveChangeMarks(db, tableID, {ID, ID1}, author);
}

}  // namespace

// Both are steps of adding a child to node ID, under the tree's 新增 within the node's category.
Variant Tree::AddNextISDetail(int32_t tableID, int32_t ID, int32_t ID1) {
  const std::optional<server::HeldRights> held = server::ThisSessionRights();
  if (!held) return server::EndedUnheld();
  return server::frame::Writing(Variant(), [&](db::Connection& db, Variant& answer) {
    server::RequireCodeTableRight(db, server::Held(held), tableID, "新增", ID);
    const std::vector<int32_t> versions =
        ExchangeIds(db, tableID, ID, ID1, server::ThisSessionAuthor());
    if (versions.empty()) return server::KeepNothing(db);
    answer = Variant::IntList(versions);
  });
}

// Decided on what the node holds once both marks are held: a product added under the node holds
// the node's mark too, and none is added once the child stands under it.
Variant Tree::AddNextISDetailAsStored(int32_t tableID, int32_t ID, int32_t ID1, int32_t Kind,
                                      int32_t Agreed) {
  const std::optional<server::HeldRights> held = server::ThisSessionRights();
  if (!held) return server::EndedUnheld();
  return server::frame::Writing(Variant(), [&](db::Connection& db, Variant& answer) {
    server::RequireCodeTableRight(db, server::Held(held), tableID, "新增", ID);
    const server::ChangeAuthor author = server::ThisSessionAuthor();
    server::HoldChangeMarks(db, tableID, {std::min(ID, ID1), std::max(ID, ID1)});
    for (int32_t id : {ID, ID1})
      if (db.Execute("select 1 from " + TableName(tableID) + " where l_id = $1", {id}).IsEOF())
        throw db::Error(std::string(server::kRowWords.gone));
    bool holds = false;
    if (Kind == server::kind::kTree)
      holds = !db.Execute("select 1 from " + TableName(tableID + 1) +
                              " where l_firstid = $1 limit 1",
                          {ID})
                   .IsEOF();
    else if (Kind == server::kind::kSimpleTree)
      holds = trees::RowInUse(db, tableID, Kind, ID);
    if (holds && Agreed == 0) {
      server::KeepNothing(db);
      answer = Variant::Int(0);
      return;
    }
    const std::vector<int32_t> versions =
        holds ? ExchangeIds(db, tableID, ID, ID1, author) : std::vector<int32_t>{};
    if (versions.empty()) server::KeepNothing(db);
    // The new child, the login's own, now has the node's id: that id is the login's own too.
    else if (server::IsOwnRow(db.DefaultDatabase(), author, tableID, ID1))
      server::NoteOwnRow(db.DefaultDatabase(), author, tableID, ID);
    answer = Variant::IntList(versions);
  });
}

}  // namespace koval
