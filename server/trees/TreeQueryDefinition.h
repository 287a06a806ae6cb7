#pragma once
// Writes a tree query: its definition row, its column rows, its head field and its procedures.
// TreeQuery's creator and the builder of the delivered account set both write through here, on
// the caller's connection inside the caller's transaction, so a definition appears whole or not
// at all.
//
// The procedures are PL/pgSQL functions p_<id>, p_<id>_detail, p_<id>_TB, p_<id>_noQQ and
// p_<id>_noQQ_detail that answer a cursor (refcursor). A body from the design platform is a list
// of PL/pgSQL statements (a block of its own may declare variables); it runs with the parameters
// startdate and enddate (timestamp) and id1 (integer), the detail procedures also with id, the
// chart procedure also with type and monthtype, and it opens the cursor variable `result` for
// the rows it answers. The text "ta_table_ID" in a body stands for the query's work table
// ta_table_<id>, which every run makes as a TEMP table holding the tree rows chosen for that run.
// The chart body fills the TEMP table tq_chart (l_date, l_sum, l_max) of its run; the procedure
// adds the days that have no row and sums the rows by the period asked for.
#include <cstdint>
#include <string>

#include "platform/db/Connection.h"

namespace koval::treequery {

enum class Procedure { Summary, Detail, Chart, SummaryByCondition, DetailByCondition };

// The quoted name of a procedure of definition id.
std::string ProcedureName(int32_t id, Procedure procedure);
// The name of the run's work table ("ta_table_<id>").
std::string WorkTableName(int32_t id);

struct ProcedureBodies {
  std::string summary;             // TableValue2: p_<id>, with p_<id>_detail and p_<id>_TB
  std::string detail;              // Detailacount
  std::string chart;               // TBSTR
  std::string summaryByCondition;  // SQL2: p_<id>_noQQ, with p_<id>_noQQ_detail
  std::string detailByCondition;   // SQL3
};

struct TreeQueryRequest {
  std::string name;
  std::string columns;  // TableValue: the column rows
  int32_t kind = 0;     // 8 with detail, 9 without; procedures only for those two
  int32_t tableCols = 0;
  std::string module;
  ProcedureBodies bodies;
  int32_t sourceid = 0;  // a head field to copy as the query's own; 0 for none
  std::string doublePrint;
  std::string doublePrintData;
  std::string filter;
  int32_t warn = 0;
  int32_t showDetail = 0;
  int32_t treeId = 0;
  int32_t headSourceTable = 0;  // KJTableID: the copied head field's source table, 0 to keep it
  int32_t headSourceField = 0;  // KJFliedID
};

// The select item that names a tree item in the generated procedures: the tree-show columns of
// table `table` joined by a backslash, as l_name.
std::string ItemNameSelect(db::Connection& db, int32_t table);

// The design platform's layout of definition `id` (ta_treequery), replacing an earlier one.
struct Layout {
  std::string name;
  std::string module;
  std::string treeName;
  std::string headGrid;
  std::string itemGrid;
  int32_t doubleCondition = 0;  // the tree detail's double-condition field, 0 for none
};
void StoreLayout(db::Connection& db, int32_t id, const Layout& layout);

// A new definition under `id`; its field ids are taken under the tables' id locks.
void WriteTreeQuery(db::Connection& db, int32_t id, const TreeQueryRequest& request);

// Definition `id` rebuilt in place: its column rows and procedures are replaced, its definition
// row renamed (its tree replaced when `request.treeId` names one) and otherwise kept; the chart
// procedure is dropped and not made again, the head field's source and the columns' chart types
// are not written.
void RewriteTreeQuery(db::Connection& db, int32_t id, const TreeQueryRequest& request);

}  // namespace koval::treequery
