// The nodes of a coded tree: adding one under its parent (or as the first node of an empty tree),
// marking a parent, renumbering a subtree, writing the codes a client computed, and setting the
// category of a first-level subtree.
#include "server/trees/Tree.h"

#include <algorithm>
#include <climits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Error.h"
#include "platform/text/Trim.h"
#include "server/base/ChangeStamp.h"
#include "server/base/CodeTableRights.h"
#include "server/base/ColumnRoom.h"
#include "server/base/FrameAnswers.h"
#include "server/base/NextTableId.h"
#include "server/base/OwnRows.h"
#include "server/trees/TreeSql.h"

namespace koval {
namespace {

using showtable::Statement;
using showtable::TableName;
using trees::kLevelColumns;
using trees::Levels;

// Node ids are multiples of this; the ids between two nodes belong to the first one's detail
// rows.
constexpr int64_t kNodeIdStep = 10000;
// The first node of an empty tree is a level-1 node numbered 1 with these code widths, whatever
// the record says.
constexpr std::string_view kFirstNodeWidths = "333333";

// The next multiple of the step above the table's largest id; a largest id below the step is
// taken times the step. Taken under the table's id lock, so two additions never share an id. A
// node deleted leaves its change mark, so that a window still showing it or its products is told
// they went: its id counts as taken, or that window's change would reach the new node's rows.
int32_t NextNodeId(db::Connection& db, int32_t tableID) {
  server::LockTableIds(db, server::DataTableName(tableID));
  int64_t largest = db.Execute("select greatest(coalesce(max(l_id), 0), (select"
                               " coalesce(max(l_rowid), 0) from ta_ChangeStamp where l_tableid ="
                               " $1)) from " +
                                   TableName(tableID),
                               {tableID})
                        .Fields(0)
                        .AsInt();
  if (largest == 0) largest = 1;
  const int64_t next =
      largest < kNodeIdStep ? largest * kNodeIdStep : (largest / kNodeIdStep + 1) * kNodeIdStep;
  if (next > INT32_MAX || next < INT32_MIN)
    throw db::Error("树节点编号已超出范围: " + std::to_string(next));
  return static_cast<int32_t>(next);
}

bool IsEmptyTree(db::Connection& db, int32_t tableID) {
  return db.Execute("select (not exists (select 1 from " + TableName(tableID) + "))::int")
             .Fields(0)
             .AsInt() == 1;
}

// One more than the highest number among the node's siblings (1 for the first child): the rows
// of the parent's subtree share the parent's numbers above the node's level.
int32_t NextSiblingNumber(db::Connection& db, int32_t tableID, const TreeNodeRecord& record) {
  Statement statement;
  statement << "select coalesce(max(" << kLevelColumns[record.grade - 1] << "), 0) + 1 from "
            << TableName(tableID) << " where "
            << trees::PathCondition(statement, record.levels, record.grade - 1);
  return statement.Run(db).Fields(0).AsInt();
}

struct NewNode {
  int32_t id = 0;
  int32_t grade = 1;
  Levels path{};
  std::string widths;
  std::optional<int32_t> category;
};

void InsertNode(db::Connection& db, int32_t tableID, int32_t tabletype, const NewNode& node) {
  const std::string code = trees::TreeCode(node.path, node.grade, node.widths);
  db.Execute("insert into " + TableName(tableID) +
                 " (l_id, l_First, l_Second, l_Third, l_Fourth, l_Fifth, l_Sixth, l_Code,"
                 "  l_Grade, l_IsDetail, l_Struct, l_type)"
                 " values ($1, $2, $3, $4, $5, $6, $7, $8, $9, 1, $10, $11)",
             {node.id, node.path[0], node.path[1], node.path[2], node.path[3], node.path[4],
              node.path[5], code, node.grade, node.widths,
              node.category ? db::Param(*node.category) : db::Param::Null()});
  db.Execute("insert into ta_ID (l_id, l_tablenameid, l_type, l_code) values ($1, $2, $3, $4)",
             {node.id, tableID, tabletype, code});
}

// The number in a node's edit text, read as every typed figure is: a whole one within the range
// of an integer.
int32_t NewNumber(std::string_view editText) {
  if (text::Trim(editText).empty()) throw db::Error("节点编号必须是整数: \"\"");
  return server::CheckedIntegerPart(editText, [] { return std::string("节点编号"); });
}

// The category a node added under the record's parent takes: the parent's as stored now, not as
// the window read it, since the category is its subtree's and may have changed elsewhere. The
// marks of the parent and of its first-level node are held, in the order of their ids, before the
// parent is read: a subtree's category and a node's deletion hold them too, so neither can come
// between this read and the new node. A parent that is gone takes no child.
std::optional<int32_t> ParentCategory(db::Connection& db, int32_t tableID,
                                      const TreeNodeRecord& record) {
  const auto parent = [&] {
    Statement named;
    named << "select l_id, l_type from " << TableName(tableID) << " where "
          << trees::PathCondition(named, record.levels, record.grade - 1)
          << " and l_Grade = " << named.Bind(record.grade - 1) << " order by l_id limit 1";
    return named.Run(db);
  };
  db::Recordset seen = parent();
  if (seen.IsEOF()) throw db::Error(std::string(server::kRowWords.gone));
  db::Recordset first = db.Execute("select l_id from " + TableName(tableID) +
                                       " where l_Grade = 1 and l_First = $1 order by l_id limit 1",
                                   {record.levels[0]});
  std::vector<int32_t> held{seen.Fields(0).AsInt()};
  if (!first.IsEOF() && first.Fields(0).AsInt() != held[0]) held.push_back(first.Fields(0).AsInt());
  server::HoldChangeMarks(db, tableID, held);
  db::Recordset now = parent();
  if (now.IsEOF()) throw db::Error(std::string(server::kRowWords.gone));
  return now.Fields(1).IsNull() ? std::nullopt : std::optional<int32_t>(now.Fields(1).AsInt());
}

struct CodeEntry {
  std::string code;
  int32_t id = 0;
};

// "code,id;" entries; only entries closed by a semicolon count. An entry without a comma has no
// code and its id is read from the whole entry.
std::vector<CodeEntry> ReadCodeEntries(std::string_view list) {
  std::vector<CodeEntry> entries;
  for (size_t end = list.find(';'); end != std::string_view::npos; end = list.find(';')) {
    const std::string_view entry = list.substr(0, end);
    list.remove_prefix(end + 1);
    const size_t comma = entry.find(',');
    if (comma == std::string_view::npos)
      entries.push_back({"", text::LeadingInt(entry)});
    else
      entries.push_back(
          {std::string(entry.substr(0, comma)), text::LeadingInt(entry.substr(comma + 1))});
  }
  return entries;
}

}  // namespace

// A node is added under the tree's 新增, within its category (the parent's as stored) as the
// window's 增加同级 and 增加下级 are.
Variant Tree::NewAdd(int32_t tableID, int32_t tabletype, const Variant& para) {
  const std::optional<server::HeldRights> held = server::ThisSessionRights();
  if (!held) return server::EndedUnheld();
  std::string database;
  server::ChangeAuthor author;
  int32_t added = 0;
  const Variant answered = server::frame::Run(
      Variant(), {.transaction = true}, [&](db::Connection& db, Variant& answer) {
        author = server::ThisSessionAuthor();
        database = db.DefaultDatabase();
        const server::CodeTable table = server::CodeTableOf(db, tableID);
        server::RequireFineRight(db, server::Held(held), table.module, "新增");
        const TreeNodeRecord record = trees::ReadNodeRecord(para, true);
        NewNode node{.id = NextNodeId(db, tableID), .category = record.category};
        if (IsEmptyTree(db, tableID)) {
          node.path[0] = 1;
          node.widths = kFirstNodeWidths;
        } else {
          node.grade = record.grade;
          if (record.grade > 1) node.category = ParentCategory(db, tableID, record);
          for (int k = 0; k < record.grade - 1; ++k) node.path[k] = record.levels[k];
          node.path[record.grade - 1] = NextSiblingNumber(db, tableID, record);
          // A level full to its width has no number left that its code could hold (a level
          // without a width codes no number at all).
          const int width = TreeNodeRecord::WidthOf(record.widths, record.grade);
          if (width > 0 && !record.FitsOwnLevel(node.path[record.grade - 1]))
            throw db::Error(TreeNodeRecord::LevelFullText(width));
          node.widths = record.widths;
        }
        server::RequireCategoryRight(db, server::Held(held), table, node.category);
        InsertNode(db, tableID, tabletype, node);
        added = node.id;
        answer = Variant::Text(std::to_string(node.path[node.grade - 1]) + "," +
                               std::to_string(node.id));
      });
  // Once stored, the node is the login's own, as the window counts it.
  if (!answered.isEmpty()) server::NoteOwnRow(database, author, tableID, added);
  return answered;
}

// A step of adding a child: under the tree's 新增, within the node's category.
Variant Tree::NewDetail(int32_t tableID, int32_t tabletype, int32_t RowID) {
  const std::optional<server::HeldRights> held = server::ThisSessionRights();
  if (!held) return server::EndedUnheld();
  return server::frame::WithTransaction(Variant(), [&](db::Connection& db, Variant&) {
    server::RequireCodeTableRight(db, server::Held(held), tableID, "新增", RowID);
    int64_t marked = 0;
    db.Execute("update " + TableName(tableID) + " set l_IsDetail = 0 where l_ID = $1", {RowID},
               &marked);
    if (marked == 0) throw db::Error(std::string(server::kRowWords.gone));
  });
}

namespace {

// A node's number, as a caller that read the node's version `read` asks: the node and every node
// under it take it at the node's level, each one whose number changes moving its version on (the
// codes follow through AlterAllCode, which the client calls next). A caller that read none
// changes a node on the version known to it (server::VersionKnownTo); the node is the record's
// id, or for such a caller the node its path names. Answers the nodes changed and their versions after, in pairs.
Variant RenumberNode(int32_t tableID, const Variant& para, int32_t read) {
  const std::optional<server::HeldRights> held = server::ThisSessionRights();
  if (!held) return server::EndedUnheld();
  return server::frame::Writing(Variant(), [&](db::Connection& db, Variant& answer) {
    const TreeNodeRecord record = trees::ReadNodeRecord(para);
    const int32_t number = NewNumber(record.editText);
    // Cut to its level's width, the number would be coded as another one than it is stored as.
    if (!record.FitsOwnLevel(number))
      throw db::Error(
          TreeNodeRecord::TooWideText(TreeNodeRecord::WidthOf(record.widths, record.grade)));
    const server::ChangeAuthor author = server::ThisSessionAuthor();
    int32_t node = record.id;
    if (read == server::kNoChangeStamp) {
      Statement named;
      named << "select l_id from " << TableName(tableID) << " where "
            << trees::PathCondition(named, record.levels, record.grade)
            << " and l_Grade = " << named.Bind(record.grade);
      db::Recordset found = named.Run(db);
      node = found.IsEOF() ? 0 : found.Fields(0).AsInt();
    }
    // The window's number cell: under 修改, or the login's own node.
    server::RequireRowsChangeRight(db, server::Held(held), tableID, {node}, author);
    trees::Renumbering subtree{.column = std::string(kLevelColumns[record.grade - 1])};
    subtree.number = subtree.bound.Bind(number);
    subtree.which = trees::PathCondition(subtree.bound, record.levels, record.grade, "d.");
    const std::vector<int32_t> renumbered = trees::RowsRenumbered(db, tableID, subtree);
    trees::HoldRenumbered(db, tableID, renumbered, node);
    if (node != 0 || read != server::kNoChangeStamp)
      server::RowForChange(db, tableID, node,
                           server::VersionKnownTo(db, author, tableID, node, read), true);
    answer = Variant::IntList(trees::WriteRenumbered(db, tableID, subtree, renumbered, author));
  });
}

}  // namespace

Variant Tree::AlterTree(int32_t tableID, int32_t tabletype, const Variant& para) {
  RenumberNode(tableID, para, server::kNoChangeStamp);
  return Variant();
}

Variant Tree::AlterTreeStamped(int32_t tableID, const Variant& para, int32_t ReadStamp) {
  return RenumberNode(tableID, para, server::SentVersion(ReadStamp));
}

namespace {

// The codes of a list of "code,id;" entries (an id listed twice takes its last code), as a caller
// that read node `node`'s version `read` asks: each node whose code changes is a change of it and
// moves its version on; one whose code stays moves nothing. A caller that read none (node 0)
// changes a node's code on the version known to it (server::VersionKnownTo). The registry rows
// follow the codes. Answers the nodes changed and their versions after, in pairs.
Variant WriteCodes(int32_t tableID, std::string_view list, int32_t node, int32_t read) {
  const std::optional<server::HeldRights> held = server::ThisSessionRights();
  if (!held) return server::EndedUnheld();
  return server::frame::Writing(Variant(), [&](db::Connection& db, Variant& answer) {
    const server::ChangeAuthor author = server::ThisSessionAuthor();
    std::map<int32_t, std::string> codes;
    for (CodeEntry& entry : ReadCodeEntries(list)) codes[entry.id] = std::move(entry.code);
    std::vector<int32_t> changing;
    for (const auto& [id, code] : codes)
      if (!db.Execute("select 1 from " + TableName(tableID) +
                          " where l_id = $1 and l_code is distinct from $2",
                      {id, code})
               .IsEOF())
        changing.push_back(id);
    // The codes follow a node's number: as that did, under 修改 or of the login's own node; a
    // caller that names no node, of its own nodes only.
    server::RequireRowsChangeRight(db, server::Held(held), tableID,
                                   node != 0 ? std::vector<int32_t>{node} : changing, author);
    trees::HoldRenumbered(db, tableID, changing, node);
    if (node != 0 || read != server::kNoChangeStamp)
      server::RowForChange(db, tableID, node, read, true);
    else
      for (int32_t id : changing)
        server::RequireUnchanged(server::PeekChangeMark(db, tableID, id),
                                 server::VersionKnownTo(db, author, tableID, id, read), true,
                                 server::kRowWords);
    std::vector<int32_t> changed;
    for (const auto& [id, code] : codes) {
      int64_t written = 0;
      // Only a node whose mark is held: one whose code another call changed since the look is
      // left as that call left it.
      if (std::binary_search(changing.begin(), changing.end(), id))
        db.Execute("update " + TableName(tableID) +
                       " set l_code = $1 where l_id = $2 and l_code is distinct from $1",
                   {code, id}, &written);
      if (written > 0) changed.push_back(id);
      db.Execute(
          "update ta_ID set l_code = $1 where l_id = $2 and l_tablenameid = $3"
          " and l_code is distinct from $1",
          {code, id, tableID});
    }
    answer = Variant::IntList(server::MoveChangeMarks(db, tableID, changed, author));
  });
}

}  // namespace

Variant Tree::AlterAllCode(int32_t tableID, const std::string& Code) {
  WriteCodes(tableID, Code, 0, server::kNoChangeStamp);
  return Variant();
}

Variant Tree::AlterAllCodeStamped(int32_t tableID, const std::string& Code, int32_t NodeID,
                                  int32_t ReadStamp) {
  return WriteCodes(tableID, Code, NodeID, server::SentVersion(ReadStamp));
}

namespace {

// The category of a first-level subtree, as a caller that read the first-level node's version
// `read` asks: each node whose category changes moves its version on. A caller that read none
// names the subtree by its first level's number and changes it on the version of its node known
// to it (server::VersionKnownTo). Answers the nodes changed and their versions after, in pairs.
Variant CategorizeSubtree(int32_t tableID, int32_t node, int32_t first, int32_t category,
                          int32_t read) {
  const std::optional<server::HeldRights> held = server::ThisSessionRights();
  if (!held) return server::EndedUnheld();
  return server::frame::Writing(Variant(), [&](db::Connection& db, Variant& answer) {
    const server::ChangeAuthor author = server::ThisSessionAuthor();
    const auto firstOf = [&](std::string_view condition, int32_t value) {
      db::Recordset rs = db.Execute("select l_id, l_First from " + TableName(tableID) +
                                        " where l_Grade = 1 and " + std::string(condition),
                                    {value});
      if (!rs.IsEOF()) {
        node = rs.Fields(0).AsInt();
        first = rs.Fields(1).AsInt();
      }
    };
    if (read == server::kNoChangeStamp)
      firstOf("l_First = $1", first);
    else
      firstOf("l_id = $1", node);
    trees::Renumbering subtree{.column = "l_type"};
    subtree.number = subtree.bound.Bind(category);
    subtree.which = "d.l_First = " + subtree.bound.Bind(first);
    trees::HoldRenumbered(db, tableID, trees::RowsRenumbered(db, tableID, subtree), node);
    if (node != 0 || read != server::kNoChangeStamp)
      server::RowForChange(db, tableID, node,
                           server::VersionKnownTo(db, author, tableID, node, read), true);
    if (first == 0 && read != server::kNoChangeStamp) throw db::Error("选择类别不正确!");
    // As the window's radios: the login holds the right of the category the subtree leaves and
    // of the one it takes.
    const server::CodeTable table = server::CodeTableOf(db, tableID);
    if (node != 0) server::RequireNodeCategoryRight(db, server::Held(held), tableID, node);
    server::RequireCategoryRight(db, server::Held(held), table, category);
    // Picked again once the first-level node's mark is held: a node added under the subtree
    // meanwhile (NewAdd holds that mark) took the old category and takes the new one too.
    answer = Variant::IntList(trees::RenumberMarked(db, tableID, subtree, author));
  });
}

}  // namespace

Variant Tree::AlterLeiBie(int32_t tableID, const std::string& FirstCode, int32_t LeiBie) {
  return CategorizeSubtree(tableID, 0, text::LeadingInt(FirstCode), LeiBie, server::kNoChangeStamp)
                 .isIntList()
             ? Variant::Int(1)
             : Variant();
}

Variant Tree::AlterLeiBieStamped(int32_t tableID, int32_t FirstID, int32_t LeiBie,
                                 int32_t ReadStamp) {
  return CategorizeSubtree(tableID, FirstID, 0, LeiBie, server::SentVersion(ReadStamp));
}

}  // namespace koval
