/*
 * Decides whether the held rights allow an action on a code table, throwing or refusing where they
 * do not. CodeTableOf first maps the table to the module its rights are kept under, turning away
 * bill and order tables. The named right is then checked on that module, and for product trees
 * also the right of each category the touched rows fall in, which is read from the tree's nodes.
 */
#include "server/base/CodeTableRights.h"

#include <algorithm>
#include <string>

#include "server/base/DefinitionNames.h"
#include "server/base/DefinitionWriter.h"
#include "server/base/OwnRows.h"

namespace koval::server {

CodeTable CodeTableOf(db::Connection& db, int32_t tableID) {
  db::Recordset rs = db.Execute(
      "select l_type, coalesce(l_tableDetail, 0) from ta_tablename where l_id = $1 limit 1",
      {tableID});
  // A table with no definition row gets type 0 and goes through the same switch.
  const int32_t type = rs.IsEOF() ? 0 : rs.Fields(0).AsInt();
  switch (type) {
    case kind::kBasic:
    case kind::kTree:
    case kind::kSimpleTree:
      return {tableID, type};
    case kind::kTreeDetail:
      // A detail table shares the rights of its tree: the one l_tableDetail names or, where that
      // is 0 or null, the table numbered one below, so 205 falls back to 204.
      return {rs.Fields(1).AsInt() != 0 ? rs.Fields(1).AsInt() : tableID - 1, type};
    case kind::kBill:
    case kind::kBillDetail:
    case kind::kOrder:
    case kind::kOrderDetail:
      RefuseLogged(db.DefaultDatabase(), "单据的数据只能在单据中修改!");
    default:
      RefuseLogged(db.DefaultDatabase(), "此表的数据不能在此修改!");
  }
}

std::string_view CategoryRightName(std::optional<int32_t> category) {
  // A category that is null counts as 0.
  switch (category.value_or(0)) {
    case 0:
      return "成品权限";
    case 1:
      return "原料权限";
    default:
      return "其他权限";
  }
}

namespace {

// Only a product tree's rows have categories: a node's own, as stored, and a product's its node's
// (the window's radios show the selected node's). Rows that are not there name none.
void RequireCategoryRights(db::Connection& db, const HeldRights& held, const CodeTable& table,
                           int32_t tableID, const std::vector<int32_t>& rowIds) {
  // Other kinds of table have no categories and pass here without a query.
  if (rowIds.empty() || (table.kind != kind::kTree && table.kind != kind::kTreeDetail)) return;
  const std::string tree = SqlName(DataTableName(table.module));
  // For the tree itself the ids are nodes and their l_type is read directly; for a detail table
  // they are products, joined to their node through l_firstid. The distinct makes it one check per
  // category, however many rows are named, and all of the categories must be allowed.
  db::Recordset rs =
      table.kind == kind::kTree
          ? db.Execute("select distinct l_type from " + tree + " where l_id = any($1)",
                       {db::Param::IntArray(rowIds)})
          : db.Execute("select distinct n.l_type from " + tree + " as n join " +
                           SqlName(DataTableName(tableID)) +
                           " as d on d.l_firstid = n.l_id where d.l_id = any($1)",
                       {db::Param::IntArray(rowIds)});
  for (; !rs.IsEOF(); rs.MoveNext())
    RequireCategoryRight(
        db, held, table,
        rs.Fields(0).IsNull() ? std::nullopt : std::optional<int32_t>(rs.Fields(0).AsInt()));
}

// A node is a row of the tree, whichever of its tables the call names.
void RequireNodeCategory(db::Connection& db, const HeldRights& held, const CodeTable& table,
                         int32_t node) {
  // The kind is switched to kTree so that the id is looked up among the nodes. Passed on as
  // kTreeDetail, it would be matched against product ids.
  if (table.kind == kind::kTreeDetail)
    RequireCategoryRights(db, held, {table.module, kind::kTree}, table.module, {node});
  else
    RequireCategoryRights(db, held, table, table.module, {node});
}

}  // namespace

void RequireCategoryRight(db::Connection& db, const HeldRights& held, const CodeTable& table,
                          std::optional<int32_t> category) {
  if (table.kind != kind::kTree && table.kind != kind::kTreeDetail) return;
  RequireFineRight(db, held, table.module, CategoryRightName(category), kNoCategoryRight);
}

void RequireNodeCategoryRight(db::Connection& db, const HeldRights& held, int32_t tableID,
                              int32_t node) {
  RequireNodeCategory(db, held, CodeTableOf(db, tableID), node);
}

void RequireCodeTableRight(db::Connection& db, const HeldRights& held, int32_t tableID,
                           std::string_view name, std::optional<int32_t> node) {
  // The right on the module is required first; the node's category comes on top of it and is
  // checked only when a node is given.
  const CodeTable table = CodeTableOf(db, tableID);
  RequireFineRight(db, held, table.module, name);
  if (node) RequireNodeCategory(db, held, table, *node);
}

void RequireRowsChangeRight(db::Connection& db, const HeldRights& held, int32_t tableID,
                            const std::vector<int32_t>& rowIds, const ChangeAuthor& author) {
  const CodeTable table = CodeTableOf(db, tableID);
  // The change right is waived only if every row is the author's own; one other row among them
  // brings it back. The test for empty is needed because all_of is true for an empty list, which
  // would waive the right with no row named.
  const bool own = !rowIds.empty() && std::all_of(rowIds.begin(), rowIds.end(), [&](int32_t id) {
    return IsOwnRow(db.DefaultDatabase(), author, tableID, id);
  });
  if (!own) RequireFineRight(db, held, table.module, "修改");
  // Category rights are required for the author's own rows too.
  RequireCategoryRights(db, held, table, tableID, rowIds);
}

}  // namespace koval::server
