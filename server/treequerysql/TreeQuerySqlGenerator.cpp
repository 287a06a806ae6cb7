// The grids read into query columns and computed items, the texts every generator sends, and the
// two generators of tree queries with detail.
#include "server/treequerysql/TreeQuerySqlGenerator.h"

#include <algorithm>
#include <optional>

#include "platform/text/Trim.h"
#include "server/treequerysql/TreeQuerySqlGeneratorParts.h"

namespace koval::treequerysql {
namespace parts {

// The rows of a run in the order of their codes (numbers), the totals row last: a node without a
// code comes first, as the original's order put it.
const std::string kSummaryOrder =
    "open result for select * from tq_rows order by l_code nulls first";
// Detail rows sort by item number, those without one first. The totals row carries the key
// 999999999 and so follows all smaller numbers.
const std::string kDetailOrder =
    "open result for select * from tq_rows order by l_number nulls first";

// A row shorter than the grid reads as if its missing cells were empty. The result refers to the
// row's own cell or to the static empty string, so it may be kept only as long as the row lives.
const std::string& CellOf(const GridRow& row, size_t column) {
  static const std::string empty;
  return column < row.size() ? row[column] : empty;
}

int32_t NumberOf(const GridRow& row, size_t column) {
  return text::LeadingInt(CellOf(row, column));
}

// k counts all head rows from 1, display columns included, so the numeric names can have gaps: a
// display row followed by two numeric rows gives l_name, ll_2 and ll_3. A filled field cell is
// what makes a column a display column.
std::vector<QueryColumn> QueryColumns(const TreeQueryDesign& design) {
  std::vector<QueryColumn> columns;
  int k = 0;
  for (const GridRow& row : design.head) {
    QueryColumn column{.k = ++k, .formula = std::string(text::Trim(CellOf(row, kHeadFormula)))};
    column.display = !CellOf(row, kHeadField).empty();
    if (column.display) column.field = NumberOf(row, kHeadField);
    columns.push_back(std::move(column));
  }
  return columns;
}

// An empty cell is the query period, one mark everything before its start, two marks everything up
// to its end. Any other text becomes Unknown, and DetailTerms::Term then drops the item unless it
// sums the tree's own detail table, where no window applies.
Window WindowOf(std::string_view cell) {
  if (cell.empty()) return Window::Period;
  if (cell == "√") return Window::Before;
  if (cell == "√√") return Window::UpTo;
  return Window::Unknown;
}

// column holds the k of the query column the item feeds. Only the exact sign 加项 adds; any other
// cell, an empty one too, makes the item subtract.
std::vector<Item> Items(const TreeQueryDesign& design) {
  std::vector<Item> items;
  int l = 0;
  for (const GridRow& row : design.items)
    items.push_back({.row = ++l,
                     .column = NumberOf(row, kItemColumn),
                     .adds = CellOf(row, kItemSign) == "加项",
                     .table = NumberOf(row, kItemTable),
                     .sum = NumberOf(row, kItemSum),
                     .link = NumberOf(row, kItemLink),
                     .window = WindowOf(CellOf(row, kItemWindow)),
                     .headCondition = NumberOf(row, kItemHeadCondition),
                     .rowCondition = NumberOf(row, kItemRowCondition)});
  return items;
}

// startdate and enddate are variables the body runs with, both days inclusive for the period.
// Before with alias s gives "s.l_date < startdate".
std::string WindowTest(Window window, std::string_view alias) {
  const std::string date = std::string(alias) + ".l_date";
  switch (window) {
    case Window::Before:
      return date + " < startdate";
    case Window::UpTo:
      return date + " <= enddate";
    default:
      return date + " >= startdate and " + date + " <= enddate";
  }
}

// The first display column is recognised by its address, so column must be an element of the very
// vector firstDisplay points into; a copy of it would be named l_name_<k> instead.
std::string ColumnName(const QueryColumn& column, const QueryColumn* firstDisplay) {
  if (!column.display) return "ll_" + std::to_string(column.k);
  if (&column == firstDisplay) return "l_name";
  return "l_name_" + std::to_string(column.k);
}

// The table goes away at commit, but a second query in the same transaction would still find it,
// hence the drop first. The select fixes the column order, which the later inserts rely on because
// they name no columns.
std::string WorkTableFrom(const std::string& select) {
  return "drop table if exists pg_temp.tq_rows;\ncreate temp table tq_rows on commit drop as\n" +
         select;
}

// b is the zero that each numeric column starts from, and it makes the sums double precision.
// Empty statements are left out, so a step with nothing to do can pass an empty text. A statement
// ending in a newline counts as already closed and gets no semicolon.
std::string Body(const std::vector<std::string>& statements) {
  std::string body = "declare\n  b double precision := 0.0;\nbegin\n";
  for (const std::string& statement : statements)
    if (!statement.empty()) body += statement + (statement.back() == '\n' ? "" : ";\n");
  return body + "end;";
}

// A row belongs to a node when its code starts with the node's code: node 01 takes in 01, 0101 and
// 0102. The subselects read tq_rows as it was before the update, so the order in which nodes are
// updated does not matter. With withZero, nulls and empty sums become 0. Without numeric columns
// there is nothing to set, and the text is empty.
std::string RollUp(const std::vector<QueryColumn>& columns, bool withZero, std::string_view nodes) {
  std::string sets;
  for (const QueryColumn& column : columns) {
    if (column.display) continue;
    const std::string name = "ll_" + std::to_string(column.k);
    const std::string summed = withZero ? "coalesce(r." + name + ", 0)" : "r." + name;
    std::string value =
        "(select sum(" + summed + ") from tq_rows as r where r.l_code like a.l_code || '%')";
    if (withZero) value = "coalesce(" + value + ", 0)";
    sets += (sets.empty() ? "" : ", ") + name + " = " + value;
  }
  if (sets.empty()) return {};
  return "update tq_rows as a set " + sets + " where " + std::string(nodes);
}

// Fills the row by position: l_id 0, l_isdetail 0, l_grade 1, the query columns, then the sort
// key. The key must suit the last column: a bare number for l_number, a quoted text for l_code.
// The condition must pick rows that do not contain one another, or figures count twice.
std::string TotalsRow(const std::vector<QueryColumn>& columns, std::string_view rows,
                      std::string_view key) {
  std::string select = "insert into tq_rows select 0, 0, 1";
  for (const QueryColumn& column : columns)
    select +=
        column.display ? ", '合   计'" : ", sum(coalesce(ll_" + std::to_string(column.k) + ", 0))";
  return select + ", " + std::string(key) + " from tq_rows where " + std::string(rows);
}

}  // namespace parts

using namespace parts;

namespace {

// Where a term's sum runs: the item of the row (a.l_id), or every item of the subtree of the
// node of the row (by a.l_code).
enum class Scope { Item, Node };

// Writes the correlated subselect for one computed item. The texts refer to the outer row as a, so
// they fit only into a select that gives its table that alias. The tree table is N and its detail
// table N + 1.
class DetailTerms {
 public:
  explicit DetailTerms(const TreeQueryDesign& design)
      : tree_(design.treeTable), detail_(design.treeTable + 1), field_(design.treeDetailField) {}

  // The item's sum for the row, or nothing when its window is none of the three.
  std::optional<std::string> Term(const Item& item, Scope scope, bool variant) const {
    // Tested before the window, because an item on the tree's own detail table has no date test
    // and its window cell has no effect.
    if (item.table == detail_) return DetailTableTerm(item, scope, variant);
    if (item.window == Window::Unknown) return std::nullopt;
    // Under the second condition a head field takes precedence, and a row field counts only when
    // no head field is chosen. The head table is numbered one below the item's table: an item on
    // table 12 looks up its bills in table 11 and keeps those whose field equals id1.
    std::string where;
    if (variant && item.headCondition != 0)
      where += "s.l_billid in (select h.l_billid from " + Table(item.table - 1) + " as h where h." +
               HeadColumn(item.headCondition) + " = id1) and ";
    where += "s." + Column(item.link) + Linked(scope) + " and " + WindowTest(item.window, "s");
    if (variant && item.headCondition == 0 && item.rowCondition != 0)
      where += " and s." + Column(item.rowCondition) + " = id1";
    // The inner coalesce covers null cells, the outer one a sum over no rows. A term is therefore
    // never null and cannot turn the whole column value null.
    return "coalesce((select sum(coalesce(s." + Column(item.sum) + ", 0)) from " +
           Table(item.table) + " as s where " + where + "), 0)";
  }

 private:
  // An item on the tree's own detail table sums its column for the item itself; restricted,
  // only when its field of the second condition equals id1 (no field chosen: unrestricted).
  std::string DetailTableTerm(const Item& item, Scope scope, bool variant) const {
    std::string where;
    if (variant && field_ != 0) where = "s." + Column(field_) + " = id1 and ";
    where += "s.l_id" + Linked(scope);
    return "coalesce((select sum(coalesce(s." + Column(item.sum) + ", 0)) from " +
           Table(item.table) + " as s where " + where + "), 0)";
  }

  // Starts with a blank because it is appended straight to a column name. For a node the ids come
  // from the items hanging on the nodes with l_isdetail 1 in its subtree, itself included, so an
  // inner node reaches items several levels below.
  std::string Linked(Scope scope) const {
    if (scope == Scope::Item) return " = a.l_id";
    return " in (select i.l_id from " + Table(detail_) +
           " as i where i.l_firstid in (select n.l_id from " + Table(tree_) +
           " as n where n.l_code like a.l_code || '%' and n.l_isdetail = 1))";
  }

  int32_t tree_;
  int32_t detail_;
  int32_t field_;
};

// A numeric column's value: b plus and minus the terms of its items, in their rows' order.
std::string ColumnValue(const std::vector<Item>& items, int k, const DetailTerms& terms,
                        Scope scope, bool variant) {
  // One added and one subtracted item give "b + coalesce(...) - coalesce(...)". A column without
  // items keeps the bare b, so it still exists as a double precision 0.
  std::string value = "b";
  for (const Item& item : items) {
    if (item.column != k) continue;
    if (std::optional<std::string> term = terms.Term(item, scope, variant))
      value += std::string(item.adds ? "\n  + " : "\n  - ") + *term;
  }
  return value;
}

// Points into the given vector, so the vector must not change while the result is in use; null
// when no column is for display.
const QueryColumn* FirstDisplay(const std::vector<QueryColumn>& columns) {
  for (const QueryColumn& column : columns)
    if (column.display) return &column;
  return nullptr;
}

// The select items of the query columns for rows of the detail items: the first display column
// shows the item's name, every other one an empty text.
std::string ItemColumns(const std::vector<QueryColumn>& columns, const std::vector<Item>& items,
                        const DetailTerms& terms, std::string_view itemName, Scope scope,
                        bool variant) {
  const QueryColumn* first = FirstDisplay(columns);
  std::string select;
  for (const QueryColumn& column : columns) {
    const std::string name = ColumnName(column, first);
    // Unlike the other two branches, the first display column gets neither comma nor alias here:
    // itemName goes in as it stands and must bring both, naming its column l_name.
    if (!column.display)
      select += "\n, " + ColumnValue(items, column.k, terms, scope, variant) + " as " + name;
    else if (&column == first)
      select += "\n" + std::string(itemName);
    else
      select += "\n, ''::text as " + name;
  }
  return select;
}

// The name of a node: its field indented by two blanks per level below the top.
std::string NodeName(const QueryColumn& column, bool emptyNameIndents) {
  // Grade 1 gets no blanks, grade 3 gets four. Joining a null field gives null in SQL, so without
  // emptyNameIndents a node with no name shows null rather than its indentation.
  const std::string field = "a." + Column(column.field);
  return "repeat('  ', a.l_grade - 1) || " +
         (emptyNameIndents ? "coalesce(" + field + "::text, '')" : field + "::text");
}

TreeQueryTexts Texts(const TreeQueryDesign& design) {
  return {.definition = TreeQueryDefinitionText(design),
          .conditionField = ConditionField(design),
          .itemCount = static_cast<int32_t>(design.items.size())};
}

// What both generators share for one design. Members are initialised in declaration order, so
// columns must stay ahead of updates, which is made from it. The design is held by reference and
// must outlive the object.
struct Generation {
  const TreeQueryDesign& design;
  std::vector<QueryColumn> columns;
  std::vector<Item> items;
  DetailTerms terms;
  std::string updates;
  std::string itemName;

  Generation(const TreeQueryDesign& d, std::string_view name)
      : design(d),
        columns(QueryColumns(d)),
        items(Items(d)),
        terms(d),
        updates(FormulaUpdates(columns)),
        itemName(name) {}

  // The detail items of node id, with the totals over them.
  std::string DetailBatch(bool variant, int itemMark) const {
    // The mark written into l_isdetail of the item rows is the one TotalsRow selects by, so both
    // must come from the same value. The formula updates run before the totals are added, so the
    // totals sum finished figures and no formula runs on the totals row.
    const std::string mark = std::to_string(itemMark);
    const std::string select = "select a.l_id, " + mark + " as l_isdetail, 1 as l_grade" +
                               ItemColumns(columns, items, terms, itemName, Scope::Item, variant) +
                               "\n, a.l_number from " + Table(design.treeTable + 1) +
                               " as a where a.l_firstid = id order by a.l_number";
    return Body({WorkTableFrom(select), updates,
                 TotalsRow(columns, "l_isdetail = " + mark, "999999999"), kDetailOrder});
  }
};

// Only the order in which nodes enter tq_rows; the rows handed out are sorted again by
// kSummaryOrder.
constexpr std::string_view kNodeOrder =
    " order by a.l_first, a.l_second, a.l_third, a.l_fourth, a.l_fifth, a.l_sixth";

// Every item of the tree with its values, the formulas on the items, the nodes added with the
// sums of their subtrees' items, the items removed, and the totals over the nodes that hold
// items.
std::string SummedFromItems(const Generation& g, bool variant) {
  // Items enter with l_isdetail -1 to tell them from nodes, and carry the code of their node so
  // that RollUp can match them by prefix. An item whose node is not found gets an empty code,
  // which matches no node that has a code.
  const int32_t tree = g.design.treeTable;
  const std::string items =
      "select a.l_id, -1 as l_isdetail, 1 as l_grade" +
      ItemColumns(g.columns, g.items, g.terms, g.itemName, Scope::Item, variant) +
      "\n, coalesce((select n.l_code from " + Table(tree) +
      " as n where n.l_id = a.l_firstid limit 1), '') as l_code from " + Table(tree + 1) +
      " as a order by a.l_number";
  // Numeric columns start at 0, so in the roll-up a node's own row and the nodes below it add
  // nothing and only the items count. Values go in by position and must follow the column order of
  // the items' select.
  std::string nodes = "insert into tq_rows select a.l_id, a.l_isdetail, a.l_grade";
  for (const QueryColumn& column : g.columns)
    nodes += column.display ? ", " + NodeName(column, true) : ", 0";
  nodes += ", a.l_code from " + Table(tree) + " as a";
  // The order matters. Formulas run while only items are present; nodes are summed before the
  // items are deleted; totals come last, over the nodes holding items. With 5 on node 0101 and 7
  // on 0102, node 01 shows 12 and the total is 12, not 24.
  return Body({WorkTableFrom(items), g.updates, nodes, RollUp(g.columns, true, "a.l_isdetail >= 0"),
               "delete from tq_rows where l_isdetail < 0",
               TotalsRow(g.columns, "l_isdetail = 1", "'999999999'"), kSummaryOrder});
}

// Every node of the tree with the sums over the items of its subtree, the formulas on the
// nodes, and the totals over the nodes that hold items.
std::string SummedPerNode(const Generation& g, bool variant) {
  // No roll-up is needed: Scope::Node makes the terms of an inner node cover its whole subtree.
  // The formulas then work on each node's sums, and the totals again take only nodes with
  // l_isdetail 1, since their ancestors repeat the same figures.
  const QueryColumn* first = FirstDisplay(g.columns);
  std::string select = "select a.l_id, a.l_isdetail, a.l_grade";
  for (const QueryColumn& column : g.columns)
    select += column.display
                  ? "\n, " + NodeName(column, false) + " as " + ColumnName(column, first)
                  : "\n, " + ColumnValue(g.items, column.k, g.terms, Scope::Node, variant) +
                        " as " + ColumnName(column, first);
  select += "\n, a.l_code from " + Table(g.design.treeTable) + " as a" + std::string(kNodeOrder);
  return Body({WorkTableFrom(select), g.updates,
               TotalsRow(g.columns, "l_isdetail = 1", "'999999999'"), kSummaryOrder});
}

}  // namespace

std::string TreeQueryDefinitionText(const TreeQueryDesign& design) {
  const auto flag = [](const std::string& cell) -> std::string {
    if (cell == "√") return "1";
    if (cell == "主") return "2";
    return "0";
  };
  std::string text;
  for (const GridRow& row : design.head) {
    for (size_t cell : {kHeadName, kHeadType, kHeadWidth, kHeadAlign})
      text += CellOf(row, cell) + "\t";
    text += flag(CellOf(row, kHeadTotal)) + "\t" + flag(CellOf(row, kHeadThousands)) + "\t";
    for (size_t cell : {kHeadTable, kHeadField, kHeadFormula}) text += CellOf(row, cell) + "\t";
    // A row has twelve tabs: one after each of its eleven cells and one for an empty cell before
    // the closing semicolon.
    text += flag(CellOf(row, kHeadDerived)) + "\t" + flag(CellOf(row, kHeadTree)) + "\t\t;";
  }
  return text;
}

bool NeedsItemName(const TreeQueryDesign& design) {
  for (const GridRow& row : design.head)
    if (!CellOf(row, kHeadField).empty()) return true;
  return false;
}

// Starting at column 1 with the tab in front leaves column 0 empty: the cells 7, A, B become tab,
// A, tab, B, semicolon.
std::string DesignerGridText(const std::vector<GridRow>& rows) {
  std::string text;
  for (const GridRow& row : rows) {
    for (size_t c = 1; c < row.size(); ++c) text += "\t" + row[c];
    text += ";";
  }
  return text;
}

// Looks only at the part after the first equals sign, or at the whole text without one. Any
// division counts, even by a constant. A multiplication counts when the part has more than one
// opening bracket: [c]=[a]*[b] does, [c]=[a]*2 does not, and [c]=[a]+[b]*2 does as well.
bool ComputesOnItems(const TreeQueryDesign& design) {
  for (const GridRow& row : design.head) {
    const std::string_view formula = CellOf(row, kHeadFormula);
    const size_t equals = formula.find('=');
    const std::string_view value =
        equals == std::string_view::npos ? formula : formula.substr(equals + 1);
    if (value.find('/') != std::string_view::npos) return true;
    const bool multiplies = value.find('*') != std::string_view::npos;
    if (multiplies && std::count(value.begin(), value.end(), '[') > 1) return true;
  }
  return false;
}

// Only the first item's field is reported. DetailTerms::Term restricts each item by that item's
// own field, which may differ.
int32_t ConditionField(const TreeQueryDesign& design) {
  for (const GridRow& row : design.items)
    if (NumberOf(row, kItemHeadCondition) > 0) return NumberOf(row, kItemHeadCondition);
  return 0;
}

TreeQueryTexts GenerateTreeQuery(const TreeQueryDesign& design, std::string_view itemName) {
  const Generation g(design, itemName);
  TreeQueryTexts texts = Texts(design);
  texts.summary = SummedFromItems(g, false);
  texts.detail = g.DetailBatch(false, -1);
  // Without a condition field both ByCondition texts stay empty.
  if (texts.conditionField > 0) {
    texts.summaryByCondition = SummedFromItems(g, true);
    texts.detailByCondition = g.DetailBatch(true, -1);
  }
  return texts;
}

// Formulas see a node's sums here, not single items. For a quantity times price column over items
// 2 at 3 and 4 at 5, this gives 6 times 8, or 48, where GenerateTreeQuery gives 6 plus 20, or 26.
// Its detail rows are marked 1 instead of -1.
TreeQueryTexts GenerateTreeQueryPlain(const TreeQueryDesign& design, std::string_view itemName) {
  const Generation g(design, itemName);
  TreeQueryTexts texts = Texts(design);
  texts.summary = SummedPerNode(g, false);
  texts.detail = g.DetailBatch(false, 1);
  if (texts.conditionField > 0) {
    texts.summaryByCondition = SummedPerNode(g, true);
    texts.detailByCondition = g.DetailBatch(true, 1);
  }
  return texts;
}

}  // namespace koval::treequerysql
