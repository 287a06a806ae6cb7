#pragma once
// What the tree-query generators share: the grids read into query columns and computed items,
// the formulas written as updates, and the names and pieces of the bodies.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "server/base/DefinitionNames.h"
#include "server/treequerysql/TreeQuerySqlGenerator.h"

namespace koval::treequerysql::parts {

// A cell's text, empty when the row is shorter.
const std::string& CellOf(const GridRow& row, size_t column);
// A cell read as a decimal integer from its leading digits; 0 when it has none.
int32_t NumberOf(const GridRow& row, size_t column);

// A data row of the query head: column k of the query.
struct QueryColumn {
  int k = 0;
  bool display = false;  // its l_id cell names a field of the tree: the node's (or item's) name
  int32_t field = 0;     // that field
  std::string formula;
};
std::vector<QueryColumn> QueryColumns(const TreeQueryDesign& design);

// Which bill rows an item sums, by the bill date: the period, before its start, up to its end.
enum class Window { Period, Before, UpTo, Unknown };

// A data row of the computed items.
struct Item {
  int row = 0;     // its data-row number l
  int column = 0;  // k of the query column it feeds
  bool adds = true;
  int32_t table = 0;  // T: a bill's body table (its head T - 1) or the tree's detail table
  int32_t sum = 0;    // S: the summed column of T
  int32_t link = 0;   // B: the column that names the tree row
  Window window = Window::Period;
  int32_t headCondition = 0;  // D2: a head field of the bill compared with id1
  int32_t rowCondition = 0;   // D3: a body field compared with id1
};
std::vector<Item> Items(const TreeQueryDesign& design);

// Quoted generated names.
using server::quoted::Column;
using server::quoted::HeadColumn;
using server::quoted::Table;

// The date test of a window on the rows of alias ("s.l_date >= startdate and ...").
std::string WindowTest(Window window, std::string_view alias);

// The name of the work-table column of query column k: ll_<k>, or for a display column l_name
// (the first one) and l_name_<k>.
std::string ColumnName(const QueryColumn& column, const QueryColumn* firstDisplay);

// A formula's assignments as SQL ("ll_4 = ll_2 / ll_3") and the guards of its divisors
// (" and ll_3 <> 0"). The work-table columns it names go into `columns`. Throws FormulaError.
struct FormulaSql {
  std::string assignments;
  std::string guards;
};
FormulaSql TranslateFormula(std::string_view formula, std::set<int>& columns);

// The formula updates of the query columns in row order, each "update tq_rows set ... where
// true ...;". Throws FormulaError, also for a formula that names a column that is not numeric.
std::string FormulaUpdates(const std::vector<QueryColumn>& columns);

// "drop ...; create temp table tq_rows ... as <select>" of a body's work table.
std::string WorkTableFrom(const std::string& select);
// A body: its statements in a block that declares the starting value b of the numeric columns.
std::string Body(const std::vector<std::string>& statements);
// The roll-up of every numeric column into the nodes (" where <nodes>"), nothing without one.
std::string RollUp(const std::vector<QueryColumn>& columns, bool withZero, std::string_view nodes);
// The statements that answer a run's rows, the totals row last.
extern const std::string kSummaryOrder;
extern const std::string kDetailOrder;

// The totals row: the label of every display column and the sums of the numeric columns over
// the rows `rows`, with `key` as its l_code or l_number.
std::string TotalsRow(const std::vector<QueryColumn>& columns, std::string_view rows,
                      std::string_view key);

}  // namespace koval::treequerysql::parts
