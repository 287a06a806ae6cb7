#pragma once
// The SQL generators of the tree-query designers: they turn the two grids of a designer (the
// query head, one row per column, and the computed items, one row per summed item) into the
// column definition text and the PL/pgSQL bodies of the query's procedures, which the designers
// send to Billcore (ITreeQuery::CreateTreeQuery) with the grids' layout.
//
// A body follows the contract of the tree-query procedures (server/trees/TreeQueryDefinition.h):
// PL/pgSQL statements run with startdate, enddate, id1 (and id in the detail procedures) that
// open the cursor `result` for their rows: l_id, l_isdetail, l_grade, one column per query
// column in row order (a display column's text, or ll_<k> for the numeric column of data row
// k), then l_code (summary) or l_number (detail); the totals row last.
//
// Every table and column a body names is built from the numbers in the grids' id cells through
// the generated-name quoting; a formula is read into column references, numbers and arithmetic
// and written again, so no text of a cell reaches a body as it stands.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "server/base/DesignerGrid.h"

namespace koval::treequerysql {

// What the generators read of a designer.
struct TreeQueryDesign {
  std::vector<GridRow> head;    // m_HeadGrid's data rows, 15 cells
  std::vector<GridRow> items;   // m_CalcGrid's data rows, 17 cells
  int32_t treeTable = 0;        // m_TreeTableID: the tree ta_N (its detail table is N + 1)
  int32_t treeDetailField = 0;  // m_DoubleConditionFieldID: a field of the detail table, or 0
  std::string treeName;         // the text shown in m_TreeCombo
};

// What is sent to CreateTreeQuery.
struct TreeQueryTexts {
  std::string definition;          // TableValue: the column rows
  std::string summary;             // TableValue2
  std::string detail;              // Detailacount
  std::string summaryByCondition;  // SQL2
  std::string detailByCondition;   // SQL3
  int32_t conditionField = 0;      // sourceid: the head field of the second condition
  int32_t itemCount = 0;           // tableCols: the computed items
};

// A formula the generators cannot write as SQL. what() is the message for the implementer.
class FormulaError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The column definition text: per head row its name, type, width, position, the total and
// thousands flags, t_id, l_id, formula, the derived and tree flags; flags "√" 1, "主" 2, else 0.
std::string TreeQueryDefinitionText(const TreeQueryDesign& design);

// DesignerGridText: per data row every cell, column 0 sent empty, separated by TABs, the row
// closed by ";". ReadDesignerGrid reads the rows back (text after the last ";" is no row).
std::string DesignerGridText(const std::vector<GridRow>& rows);

// True when a head row shows a field of the tree: a query with detail then names its items as
// ITreeQuery::TreeShowCol answers for the tree's detail table.
bool NeedsItemName(const TreeQueryDesign& design);

// The conditions that keep a formula's update off the rows where one of its divisors is 0:
// " and <divisor> <> 0" per division. Throws FormulaError.
std::string NonZeroFilter(std::string_view formula);

// True when a head row's formula divides, or multiplies columns by one another: a node's figure
// is then no formula of its items' sums (a quantity times a price summed over the items is not
// the summed quantity times the summed price), and the designer's 创建 uses GenerateTreeQuery,
// which computes every column on the items first.
bool ComputesOnItems(const TreeQueryDesign& design);

// The head field of the first computed item that has one (双重条件), 0 when none has.
int32_t ConditionField(const TreeQueryDesign& design);

// Tree queries with detail (kind 8). itemName is ITreeQuery::TreeShowCol's answer for the tree's
// detail table. GenerateTreeQuery computes every column on the detail items and adds them up
// into the nodes by code; GenerateTreeQueryPlain computes each node from all the items of its
// subtree. Both throw FormulaError.
TreeQueryTexts GenerateTreeQuery(const TreeQueryDesign& design, std::string_view itemName);
TreeQueryTexts GenerateTreeQueryPlain(const TreeQueryDesign& design, std::string_view itemName);

// A tree query without detail (kind 9) over a simple tree, its bills linked through a head
// field. conditionSource is the table the condition field takes its values from
// (IBillTable::SourceTableID), 0 without a condition field. Throws FormulaError.
TreeQueryTexts GenerateEasyTreeQuery(const TreeQueryDesign& design, int32_t conditionSource);

}  // namespace koval::treequerysql
