// The choices of a lookup field: plain, or narrowed for a tree's detail table by the category
// filter of the definition being edited, by department (G_) or by the items of a project (RQ_).
#include <optional>
#include <string>
#include <vector>

#include "common/CellText.h"
#include "common/PackedGrid.h"
#include "common/serverframe/MethodFrame.h"
#include "platform/db/Error.h"
#include "platform/text/Trim.h"
#include "server/base/BillSetNumbers.h"
#include "server/base/DefinitionWriter.h"
#include "server/billcore/ShowTable.h"
#include "server/trees/CategoryFilter.h"
#include "server/trees/ShowTableSql.h"

namespace koval {
namespace {

using showtable::ColumnName;
using showtable::Statement;
using showtable::TableName;

// How the rows of a tree's detail table are narrowed; the other kinds of source are not.
struct Narrowing {
  // The filter of this definition (the one being edited) applies: only rows under nodes whose
  // category passes it, with restrictedSubtree only those under the restricted node's subtree.
  std::optional<int32_t> filterOf;
  bool restrictedSubtree = false;
  // Only rows of this department (0: rows without one).
  std::optional<int32_t> department;
  // Only the items of the project whose item set the call filled.
  bool projectItems = false;
};

struct Source {
  int32_t table = 0;
  int32_t field = 0;
};

// A field that is a lookup offers its source's values; followed one step only. A field without
// a definition row, or with only half a source, offers its own column.
Source FollowLookup(db::Connection& db, int32_t tableID, int32_t fliedid) {
  db::Recordset rs = db.Execute(
      "select coalesce(l_tableSouceID, 0), coalesce(l_FliedID, 0) from ta_tablestruct "
      "where l_id = $1 order by l_number limit 1",
      {fliedid});
  if (!rs.IsEOF() && rs.Fields(0).AsInt() != 0 && rs.Fields(1).AsInt() != 0)
    return {rs.Fields(0).AsInt(), rs.Fields(1).AsInt()};
  return {tableID, fliedid};
}

std::optional<int32_t> KindOf(db::Connection& db, int32_t table) {
  db::Recordset rs = db.Execute("select l_type from ta_tablename where l_id = $1", {table});
  if (rs.IsEOF()) return std::nullopt;
  return rs.Fields(0).AsInt();
}

std::string FilterOf(db::Connection& db, int32_t definition) {
  db::Recordset rs =
      db.Execute("select coalesce(l_filter, '') from ta_tablename where l_id = $1", {definition});
  return rs.IsEOF() ? std::string() : std::string(text::TrimRight(rs.Fields(0).AsText()));
}

// The conditions on the rows b of detail table `table`; its tree is the table before it.
void NarrowDetailRows(db::Connection& db, Statement& statement, int32_t table,
                      const Narrowing& narrowing) {
  std::vector<std::string> conditions;
  if (narrowing.filterOf) {
    const auto filter = server::CategoryFilter::Parse(FilterOf(db, *narrowing.filterOf));
    if (!filter.IsEmpty()) {
      const std::string category = statement.Bind(filter.Value());
      std::string nodes = "b.l_firstid in (select n.l_id from " + TableName(table - 1) +
                          " as n where " + filter.Condition("coalesce(n.l_type, 0)", category);
      if (narrowing.restrictedSubtree)
        nodes +=
            " and n.l_code like " + statement.Bind(std::string(billset::kRestrictedNodeCode) + "%");
      conditions.push_back(nodes + ")");
    }
  }
  if (narrowing.department)
    conditions.push_back("coalesce(b." + ColumnName(billset::kDepartmentField) +
                         ", 0) = " + statement.Bind(*narrowing.department));
  if (narrowing.projectItems)
    conditions.push_back("b.l_id in (select l_id from " +
                         server::SqlName(showtable::kProjectItems) + ")");
  for (size_t i = 0; i < conditions.size(); ++i)
    statement << (i == 0 ? " where " : " and ") << conditions[i];
}

// Row id and value of every row a source offers: a tree only its leaves, a tree's detail table
// the rows the narrowing keeps. For RQ_ the project's item set is filled first, whatever the
// source is.
Variant Choices(int32_t tableID, int32_t fliedid, const Narrowing& narrowing,
                std::optional<int32_t> project = std::nullopt) {
  return server::frame::WithoutTransaction(Variant(), [&](db::Connection& db, Variant& answer) {
    const Source source = FollowLookup(db, tableID, fliedid);
    const std::optional<int32_t> kind = KindOf(db, source.table);
    if (project) showtable::FillProjectItems(db, *project);
    // A source without a definition offers nothing.
    if (!kind) {
      answer = PackedGridWriter(2).Finish();
      return;
    }
    Statement statement;
    statement << "select b.l_id, b." << ColumnName(source.field) << " from "
              << TableName(source.table) << " as b";
    switch (*kind) {
      case server::kind::kBasic:
      case server::kind::kBill:
        break;
      case server::kind::kTree:
      case server::kind::kSimpleTree:
        statement << " where b.l_IsDetail = 1";
        break;
      case server::kind::kTreeDetail:
        NarrowDetailRows(db, statement, source.table, narrowing);
        break;
      default:
        throw db::Error("类型为 " + std::to_string(*kind) + " 的表不能提供选项");
    }
    statement << " order by b.l_id";
    db::Recordset rs = statement.Run(db);
    answer = GridFromRecordset(rs, 2, CellRule::Billcore);
  });
}

}  // namespace

Variant ShowTable::FillCombobox(int32_t tableID, int32_t fliedid) {
  return Choices(tableID, fliedid, Narrowing{});
}

Variant ShowTable::FillComboboxFilter(int32_t tableID, int32_t fliedid, int32_t CurTableID,
                                      int32_t tag) {
  return Choices(tableID, fliedid,
                 Narrowing{.filterOf = CurTableID, .restrictedSubtree = tag == 1});
}

Variant ShowTable::G_FillComboboxFilter(int32_t tableID, int32_t fliedid, int32_t CurTableID,
                                        int32_t BMID, int32_t tag) {
  return Choices(tableID, fliedid,
                 Narrowing{.filterOf = CurTableID, .department = tag == 0 ? 0 : BMID});
}

Variant ShowTable::RQ_FillComboboxFilter(int32_t tableID, int32_t fliedid, int32_t CurTableID,
                                         int32_t XM, int32_t tag) {
  return Choices(tableID, fliedid, Narrowing{.filterOf = CurTableID, .projectItems = tag == 0}, XM);
}

}  // namespace koval
