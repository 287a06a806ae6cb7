// Deleting a node with its subtree, asking before a row goes whether anything refers to it, and
// moving the bill heads that refer to a leaf over to its first child.
//
// A reference is a column that may hold ids of the table in question: a bill head control's
// ll_<field> or a table or row field's l_<field> whose source is the table. Orders have no fields
// of their own: their heads and rows carry the fields of the bill they were made from, so those
// fields are looked for in the order tables too.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Error.h"
#include "server/base/ChangeStamp.h"
#include "server/base/CodeTableRights.h"
#include "server/base/DefinitionWriter.h"
#include "server/base/FrameAnswers.h"
#include "server/base/HeldRights.h"
#include "server/base/OwnRows.h"
#include "server/trees/Tree.h"
#include "server/trees/TreeSql.h"

namespace koval {
namespace {

namespace kind = server::kind;
using showtable::Statement;
using showtable::TableName;

// The ids between a leaf's id and the next multiple of this are its detail rows.
constexpr int64_t kDetailRange = 10000;

struct Reference {
  int32_t table = 0;
  int32_t field = 0;
  bool head = false;  // a bill head control (ll_<field>) rather than a field (l_<field>)
};

using References = std::vector<Reference>;

void AddReferences(db::Connection& db, References& references, std::string_view sql, int32_t source,
                   bool head) {
  db::Recordset rs = db.Execute(sql, {source});
  for (; !rs.IsEOF(); rs.MoveNext())
    references.push_back({rs.Fields(0).AsInt(), rs.Fields(1).AsInt(), head});
}

// What may hold the id of a row of a list or simple tree: bill head controls (of the bills and
// of the orders made from them), then table and row fields (of bills, lists and trees, and of
// the orders' rows), then the fields derived from such a field, which hold copies of its ids.
References ListReferences(db::Connection& db, int32_t table) {
  References r;
  AddReferences(db, r,
                "select l_tablenameid, l_id from ta_billstruct where l_tablesouceid = $1 and "
                "l_tablenameid in (select l_id from ta_tablename where l_type <= 5) "
                "order by l_tablenameid, l_id",
                table, true);
  AddReferences(
      db, r,
      "select o.l_id, f.l_id from ta_billstruct as f join ta_tablename as o "
      "on o.l_type = 11 and o.l_sourcetableid <> 0 and o.l_sourcetableid = f.l_tablenameid "
      "where f.l_tablesouceid = $1 order by o.l_id, f.l_id",
      table, true);
  AddReferences(db, r,
                "select l_tablenameid, l_id from ta_tablestruct where l_tablesouceid = $1 and "
                "l_tabletype <= 5 order by l_tablenameid, l_id",
                table, false);
  AddReferences(db, r,
                "select o.l_id, f.l_id from ta_tablestruct as f join ta_tablename as o "
                "on o.l_type = 12 and o.l_sourcetableid <> 0 "
                "and o.l_sourcetableid = f.l_tablenameid - 1 "
                "where f.l_tablesouceid = $1 order by o.l_id, f.l_id",
                table, false);
  AddReferences(db, r,
                "select l_tablenameid, l_id from ta_tablestruct where l_Fliedid in "
                "(select l_id from ta_tablestruct where l_tablesouceid = $1 "
                " and (l_tabletype <= 3 or l_tabletype = 7)) order by l_tablenameid, l_id",
                table, false);
  return r;
}

// What may hold a detail row of a tree (or, in the range above a leaf's id, the leaf itself):
// the row fields picked from the tree, of bills and of the orders made from them.
References DetailReferences(db::Connection& db, int32_t detailTable) {
  References r;
  AddReferences(db, r,
                "select l_tablenameid, l_id from ta_tablestruct where l_tablesouceid = $1 and "
                "l_tabletype <= 5 and l_tree = 1 order by l_tablenameid, l_id",
                detailTable, false);
  AddReferences(db, r,
                "select o.l_id + 1, f.l_id from ta_tablestruct as f join ta_tablename as o "
                "on o.l_type = 11 and o.l_sourcetableid <> 0 "
                "and o.l_sourcetableid = f.l_tablenameid - 1 "
                "where f.l_tree = 1 and f.l_tablesouceid = $1 order by o.l_id, f.l_id",
                detailTable, false);
  return r;
}

std::string ColumnOf(const Reference& reference) {
  return reference.head ? server::HeadColumnName(reference.field)
                        : server::FieldColumnName(reference.field);
}

// The column's value as an id. A column that is no integer column (a lookup a designer typed as
// text) is read as an id when it holds one, as the original database converted it.
std::string IdValue(db::Connection& db, const Reference& reference) {
  const std::string column = ColumnOf(reference);
  const std::string quoted = "r." + server::SqlName(column);
  const std::optional<std::string> type = trees::ColumnType(db, reference.table, column);
  // A missing column is named as it is, so the check fails with the server's own message.
  if (!type || trees::IsIntegerType(type)) return quoted;
  const std::string value = "trim(" + quoted + "::text)";
  return "(case when " + value + " ~ '^[+-]?[0-9]{1,10}$' then " + value + "::bigint end)";
}

enum class Match {
  Id,           // the column holds one of the ids
  DetailRange,  // the column holds an id from a leaf's id up to the next node's
};

bool Holds(db::Connection& db, const Reference& reference, const std::vector<int32_t>& ids,
           Match match) {
  const std::string value = IdValue(db, reference);
  const std::string table = TableName(reference.table) + " as r";
  const std::string sql = match == Match::Id ? "select (exists (select 1 from " + table +
                                                   " where " + value + " = any($1::int[])))::int"
                                             : "select (exists (select 1 from " + table +
                                                   " join unnest($1::int[]) as c(id) on " + value +
                                                   " >= c.id and " + value + " < c.id::bigint + " +
                                                   std::to_string(kDetailRange) + "))::int";
  return db.Execute(sql, {db::Param::IntArray(ids)}).Fields(0).AsInt() == 1;
}

bool AnyHolds(db::Connection& db, const References& references, const std::vector<int32_t>& ids,
              Match match) {
  if (ids.empty()) return false;
  for (const Reference& reference : references)
    if (Holds(db, reference, ids, match)) return true;
  return false;
}

// The row itself for a list; for a tree every leaf whose code begins with the node's code (the
// node itself when it is a leaf).
std::vector<int32_t> Candidates(db::Connection& db, int32_t table, bool list, int32_t id) {
  const std::string t = TableName(table);
  db::Recordset rs =
      list ? db.Execute("select l_id from " + t + " where l_id = $1", {id})
           : db.Execute("select l.l_id from " + t + " as l join " + t +
                            " as n on n.l_id = $1 where starts_with(lower(l.l_code), "
                            "lower(n.l_code)) and l.l_isdetail = 1 order by l.l_code, l.l_id",
                        {id});
  std::vector<int32_t> ids;
  for (; !rs.IsEOF(); rs.MoveNext()) ids.push_back(rs.Fields(0).AsInt());
  return ids;
}

// The statement on the rows of table whose level columns 1 to upTo equal the record's path.
std::string Subtree(Statement& statement, int32_t table, const TreeNodeRecord& record, int upTo) {
  return "select l_id from " + TableName(table) + " where " +
         trees::PathCondition(statement, record.levels, upTo);
}

std::vector<int32_t> IdsOf(db::Recordset rs) {
  std::vector<int32_t> ids;
  for (; !rs.IsEOF(); rs.MoveNext()) ids.push_back(rs.Fields(0).AsInt());
  return ids;
}

// Each node and product that goes is a change of it: its mark moves on, so a window still
// showing it is told it went, and its id is not given to a new one. The marks are held before the
// rows are deleted, as every change holds them; a product added meanwhile is marked as it goes.
void DeleteSubtree(db::Connection& db, int32_t tableID, const TreeNodeRecord& record,
                   bool withDetail, const server::ChangeAuthor& author) {
  Statement picked;
  picked << Subtree(picked, tableID, record, record.grade) << " order by l_id";
  const std::vector<int32_t> nodes = IdsOf(picked.Run(db));
  server::HoldChangeMarks(db, tableID, nodes);
  if (withDetail) {
    server::HoldChangeMarks(
        db, tableID + 1,
        IdsOf(db.Execute("select l_id from " + TableName(tableID + 1) +
                             " where l_firstid = any($1) order by l_id",
                         {db::Param::IntArray(nodes)})));
    Statement detail;
    detail << "delete from " << TableName(tableID + 1) << " where l_firstid in ("
           << Subtree(detail, tableID, record, record.grade) << ") returning l_id";
    const std::vector<int32_t> gone = IdsOf(detail.Run(db));
    server::HoldChangeMarks(db, tableID + 1, gone);
    server::MoveChangeMarks(db, tableID + 1, gone, author);
  }
  Statement deleted;
  deleted << "delete from " << TableName(tableID) << " where "
          << trees::PathCondition(deleted, record.levels, record.grade) << " returning l_id";
  const std::vector<int32_t> gone = IdsOf(deleted.Run(db));
  server::HoldChangeMarks(db, tableID, gone);
  server::MoveChangeMarks(db, tableID, gone, author);
}

// Every registry row of the table whose row is gone, also those left by earlier failures.
void DeleteOrphanedRegistryRows(db::Connection& db, int32_t table) {
  db.Execute(
      "delete from ta_ID as i where i.l_tablenameid = $1 and not exists "
      "(select 1 from " +
          TableName(table) + " as t where t.l_id = i.l_id)",
      {table});
}

// A parent whose subtree is down to itself is a leaf again.
void MarkLeafWhenChildless(db::Connection& db, int32_t tableID, const TreeNodeRecord& record) {
  const int parentLevel = record.grade - 1;
  if (parentLevel == 0) return;
  Statement count;
  count << "select count(*)::int from (" << Subtree(count, tableID, record, parentLevel)
        << ") as s";
  if (count.Run(db).Fields(0).AsInt() != 1) return;
  Statement leaf;
  leaf << "update " << TableName(tableID) << " set l_IsDetail = 1 where "
       << trees::PathCondition(leaf, record.levels, parentLevel);
  leaf.Run(db);
}

}  // namespace

namespace trees {

bool RowInUse(db::Connection& db, int32_t tableID, int32_t type, int32_t id) {
  const bool list = type == kind::kBasic;
  const std::vector<int32_t> candidates = Candidates(db, tableID, list, id);
  return list || type == kind::kSimpleTree
             ? AnyHolds(db, ListReferences(db, tableID), candidates, Match::Id)
             : AnyHolds(db, DetailReferences(db, tableID + 1), candidates, Match::DetailRange);
}

bool DetailRowInUse(db::Connection& db, int32_t detailTable, int32_t id) {
  return AnyHolds(db, DetailReferences(db, detailTable), {id}, Match::Id);
}

}  // namespace trees

namespace {

// The stored place of node `id` (its level and path) in place of the record's: a window's
// record may name a place another node took since.
bool StoredPlace(db::Connection& db, int32_t tableID, int32_t id, TreeNodeRecord& record) {
  db::Recordset rs =
      db.Execute("select l_Grade, l_First, l_Second, l_Third, l_Fourth, l_Fifth, l_Sixth from " +
                     TableName(tableID) + " where l_id = $1",
                 {id});
  if (rs.IsEOF()) return false;
  record.grade = rs.Fields(0).AsInt();
  for (int k = 0; k < TreeNodeRecord::kLevels; ++k)
    record.levels[static_cast<size_t>(k)] = rs.Fields(k + 1).AsInt();
  return true;
}

// A node deleted with its subtree as a caller that read the node's version `read` asks (a change
// of the node: refused when it changed or went since). A caller that read none names the node by
// the record's path and deletes it on the version known to it (server::VersionKnownTo); one that
// read a version, by the record's id. Answers the node's version after.
Variant RemoveNode(const Variant& para, int32_t treetype, int32_t tableID, int32_t read) {
  const std::optional<server::HeldRights> held = server::ThisSessionRights();
  if (!held) return server::EndedUnheld();
  return server::frame::Writing(Variant(), [&](db::Connection& db, Variant& answer) {
    const server::ChangeAuthor author = server::ThisSessionAuthor();
    TreeNodeRecord record = trees::ReadNodeRecord(para);
    int32_t node = record.id;
    if (read == server::kNoChangeStamp) {
      Statement named;
      named << Subtree(named, tableID, record, record.grade)
            << " and l_Grade = " << named.Bind(record.grade);
      db::Recordset found = named.Run(db);
      node = found.IsEOF() ? 0 : found.Fields(0).AsInt();
    }
    // The window's 删除: under 修改, or the login's own node; within its category.
    server::RequireRowsChangeRight(db, server::Held(held), tableID, {node}, author);
    // Nothing at the record's place: nothing is deleted, and the caller is told so.
    if (node == 0) throw db::Error(std::string(server::kRowWords.gone));
    // The subtree's marks in the order of their ids, the node's among them, before it is read.
    StoredPlace(db, tableID, node, record);
    Statement picked;
    picked << Subtree(picked, tableID, record, record.grade) << " order by l_id";
    trees::HoldRenumbered(db, tableID, IdsOf(picked.Run(db)), node);
    server::RowForChange(db, tableID, node,
                         server::VersionKnownTo(db, author, tableID, node, read), true);
    StoredPlace(db, tableID, node, record);
    // The caller's look may be older than a bill that took one of its products since.
    if (trees::RowInUse(db, tableID, treetype, node)) throw db::Error(std::string(trees::kInUse));
    const bool withDetail = treetype != kind::kSimpleTree;
    DeleteSubtree(db, tableID, record, withDetail, author);
    DeleteOrphanedRegistryRows(db, tableID);
    if (withDetail) DeleteOrphanedRegistryRows(db, tableID + 1);
    MarkLeafWhenChildless(db, tableID, record);
    answer = Variant::Int(server::ReadChangeStamp(db, tableID, node));
  });
}

}  // namespace

Variant Tree::Del(int32_t HostID, const Variant& para, int32_t treetype, int32_t tableID) {
  return RemoveNode(para, treetype, tableID, server::kNoChangeStamp).isInt() ? Variant::Int(1)
                                                                             : Variant::Int(0);
}

Variant Tree::DelStamped(const Variant& para, int32_t treetype, int32_t tableID,
                         int32_t ReadStamp) {
  return RemoveNode(para, treetype, tableID, server::SentVersion(ReadStamp));
}

// A check that could not run answers 1, so that the caller does not delete.
Variant Tree::CheckDelData(int32_t tableID, int32_t type, int32_t ID) {
  return server::frame::WithTransaction(Variant::Int(1), [&](db::Connection& db, Variant& answer) {
    answer = Variant::Int(trees::RowInUse(db, tableID, type, ID) ? 1 : 0);
  });
}

Variant Tree::CheckDelDataDetail(int32_t tableID, int32_t ID) {
  return server::frame::WithTransaction(Variant::Int(1), [&](db::Connection& db, Variant& answer) {
    answer = Variant::Int(trees::DetailRowInUse(db, tableID + 1, ID) ? 1 : 0);
  });
}

// Only bill heads are re-pointed; row and table fields keep the old id. Each bill re-pointed is a
// change of the bill: its mark, held in the order of the numbers before its head is written, moves
// on once, so a window that read the bill before is told instead of saving the old id back. It is
// part of adding a child to a node (the child takes the node's bills), under the tree's 新增 as
// the window's 增加下级 is; an audited bill is never changed, so none is moved then.
Variant Tree::AlterBillData(int32_t tableID, int32_t ID, int32_t NextID) {
  const std::optional<server::HeldRights> held = server::ThisSessionRights();
  if (!held) return server::EndedUnheld();
  return server::frame::WithTransaction(Variant(), [&](db::Connection& db, Variant&) {
    server::RequireCodeTableRight(db, server::Held(held), tableID, "新增", ID);
    const bool hasLeaf = db.Execute("select (exists (select 1 from " + TableName(tableID) +
                                    " where l_isdetail = 1))::int")
                             .Fields(0)
                             .AsInt() == 1;
    if (!hasLeaf || ID == NextID) return;
    const server::ChangeAuthor author = server::ThisSessionAuthor();
    std::map<int32_t, std::vector<std::string>> heads;
    for (db::Recordset rs = db.Execute(
             "select a.L_tablenameID, a.l_id from ta_billstruct as a join ta_tablename as b "
             "on a.l_tablenameid = b.l_id where b.l_type < 6 and a.l_tableSouceID = $1 "
             "order by a.L_tablenameID, a.l_id",
             {tableID});
         !rs.IsEOF(); rs.MoveNext())
      heads[rs.Fields(0).AsInt()].push_back(
          server::SqlName(server::HeadColumnName(rs.Fields(1).AsInt())));
    for (const auto& [head, columns] : heads) {
      const std::string table = TableName(head);
      std::vector<int32_t> bills;
      for (const std::string& column : columns)
        for (db::Recordset named =
                 db.Execute("select l_billid from " + table + " where " + column + " = $1", {ID});
             !named.IsEOF(); named.MoveNext())
          bills.push_back(named.Fields(0).AsInt());
      server::HoldChangeMarks(db, head, bills);
      for (const std::string& column : columns)
        if (db::Recordset audited = db.Execute(
                "select l_billid, coalesce(rtrim(l_aidmen), '') from " + table + " where " +
                    column + " = $1 and coalesce(l_Aid, 0) <> 0 order by l_billid limit 1",
                {ID});
            !audited.IsEOF())
          server::RefuseLogged(db.DefaultDatabase(),
                               "第" + audited.Fields(0).AsText() + "号单据已经由" +
                                   audited.Fields(1).AsText() + "审核,不能修改!");
      std::vector<int32_t> changed;
      for (const std::string& column : columns)
        for (db::Recordset moved =
                 db.Execute("update " + table + " set " + column + " = $1 where " + column +
                                " = $2 returning l_billid",
                            {NextID, ID});
             !moved.IsEOF(); moved.MoveNext())
          changed.push_back(moved.Fields(0).AsInt());
      server::MoveChangeMarks(db, head, changed, author);
    }
  });
}

}  // namespace koval
