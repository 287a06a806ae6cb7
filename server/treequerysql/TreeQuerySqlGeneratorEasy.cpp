// Tree queries without detail: the rows are the nodes of a simple tree, and a bill belongs to
// the node its head field names. Each computed item is summed once per node into a table of its
// own; the nodes then add their items up and take the sums of their subtrees.
#include <set>

#include "server/treequerysql/TreeQuerySqlGenerator.h"
#include "server/treequerysql/TreeQuerySqlGeneratorParts.h"

namespace koval::treequerysql {

using namespace parts;

namespace {

// How the bills of every item are restricted by the second condition id1: not at all, to the
// bills whose condition field holds a node under id1, or to those whose field is id1 (all bills
// when id1 is 0).
enum class Restriction { None, Subtree, Equal };

constexpr std::string_view kNodeOrder =
    " order by a.l_first, a.l_second, a.l_third, a.l_fourth, a.l_fifth, a.l_sixth";

std::string ItemTableName(const Item& item) {
  return "tq_item_" + std::to_string(item.row);
}

// The item's sums per node, over the bill rows of its window.
std::string ItemTable(const Item& item, Restriction restriction, int32_t conditionSource) {
  const std::string condition = "h." + HeadColumn(item.headCondition);
  std::string where = WindowTest(item.window, "s");
  // An item without a condition field of its own is not restricted.
  if (item.headCondition != 0 && restriction == Restriction::Subtree)
    where += " and " + condition + " in (select r.l_id from ta_ID as r where r.l_tablenameid = " +
             std::to_string(conditionSource) +
             " and r.l_code like (select q.l_code from ta_ID as q where q.l_id = id1"
             " and q.l_tablenameid = " +
             std::to_string(conditionSource) + " limit 1) || '%')";
  if (item.headCondition != 0 && restriction == Restriction::Equal)
    where += " and (" + condition + " = id1 or id1 = 0)";
  const std::string node = "h." + HeadColumn(item.link);
  const std::string name = ItemTableName(item);
  return "drop table if exists pg_temp." + name + ";\ncreate temp table " + name +
         " on commit drop as select " + node + " as l_node, coalesce(sum(s." + Column(item.sum) +
         "), 0) as money from " + Table(item.table) + " as s join " + Table(item.table - 1) +
         " as h on s.l_billid = h.l_billid where " + where + " group by " + node + ";\n";
}

std::string Term(const Item& item) {
  return "coalesce((select sum(m.money) from " + ItemTableName(item) +
         " as m where m.l_node = a.l_id), 0)";
}

// The items that feed numeric columns and have one of the three windows.
std::vector<Item> UsedItems(const std::vector<QueryColumn>& columns,
                            const std::vector<Item>& items) {
  std::set<int> numeric;
  for (const QueryColumn& column : columns)
    if (!column.display) numeric.insert(column.k);
  std::vector<Item> used;
  for (const Item& item : items)
    if (numeric.contains(item.column) && item.window != Window::Unknown) used.push_back(item);
  return used;
}

std::string NodeColumns(const std::vector<QueryColumn>& columns, const std::vector<Item>& items) {
  const QueryColumn* first = nullptr;
  for (const QueryColumn& column : columns)
    if (column.display && !first) first = &column;
  std::string select;
  for (const QueryColumn& column : columns) {
    const std::string name = ColumnName(column, first);
    if (column.display) {
      select +=
          "\n, repeat('  ', a.l_grade - 1) || a." + Column(column.field) + "::text as " + name;
      continue;
    }
    select += "\n, b";
    for (const Item& item : items)
      if (item.column == column.k) select += std::string(item.adds ? " + " : " - ") + Term(item);
    select += " as " + name;
  }
  return select;
}

}  // namespace

TreeQueryTexts GenerateEasyTreeQuery(const TreeQueryDesign& design, int32_t conditionSource) {
  const std::vector<QueryColumn> columns = QueryColumns(design);
  const std::vector<Item> items = UsedItems(columns, Items(design));
  const std::string updates = FormulaUpdates(columns);
  const int32_t tree = design.treeTable;
  const int32_t conditionField = ConditionField(design);
  const bool unrestricted = conditionSource == tree || conditionField == 0;
  const Restriction restriction = unrestricted           ? Restriction::None
                                  : conditionSource == 1 ? Restriction::Subtree
                                                         : Restriction::Equal;

  std::string itemTables;
  for (const Item& item : items) itemTables += ItemTable(item, restriction, conditionSource);
  const std::string select = "select a.l_id, a.l_isdetail, a.l_grade" +
                             NodeColumns(columns, items) + "\n, a.l_code from " + Table(tree) +
                             " as a";
  // Every node with its sums, or the nodes under id1 only.
  const std::string everyNode = select + std::string(kNodeOrder);
  const std::string nodesUnder =
      select + " where a.l_id in (select r.l_id from ta_ID as r where r.l_code ~ '[1-9]'" +
      " and r.l_tablenameid = " + std::to_string(tree) +
      " and r.l_code like (select q.l_code from ta_ID as q where q.l_id = id1" +
      " and q.l_tablenameid = " + std::to_string(tree) + " limit 1) || '%')" +
      std::string(kNodeOrder);
  const auto batch = [&](const std::string& nodes) {
    return Body({itemTables, WorkTableFrom(nodes), RollUp(columns, false, "a.l_isdetail = 0"),
                 updates, TotalsRow(columns, "l_isdetail = 1", "'999999999'"), kSummaryOrder});
  };

  TreeQueryTexts texts{.definition = TreeQueryDefinitionText(design),
                       .conditionField = conditionField,
                       .itemCount = static_cast<int32_t>(design.items.size())};
  texts.summary = batch(everyNode);
  texts.summaryByCondition = batch(unrestricted ? nodesUnder : everyNode);
  return texts;
}

}  // namespace koval::treequerysql
