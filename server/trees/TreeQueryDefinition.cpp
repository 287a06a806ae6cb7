#include "server/trees/TreeQueryDefinition.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "common/FieldDefText.h"
#include "common/TabRowText.h"
#include "platform/text/RoundMoney.h"
#include "platform/text/Trim.h"
#include "server/base/BillSetNumbers.h"
#include "server/base/DefinitionNames.h"
#include "server/base/DefinitionWriter.h"
#include "server/base/NextTableId.h"
#include "server/trees/StockDocumentList.h"

namespace koval::treequery {
namespace {

struct ProcedureShape {
  Procedure procedure;
  std::string_view suffix;
  std::string_view parameters;
};

constexpr std::string_view kSummaryParameters =
    "startdate timestamp, enddate timestamp, id1 integer";
constexpr std::string_view kDetailParameters =
    "startdate timestamp, enddate timestamp, id integer, id1 integer";

constexpr std::array<ProcedureShape, 5> kShapes = {{
    {Procedure::Summary, "", kSummaryParameters},
    {Procedure::Detail, "_detail", kDetailParameters},
    {Procedure::Chart, "_TB",
     "startdate timestamp, enddate timestamp, id1 integer, type integer, monthtype integer"},
    {Procedure::SummaryByCondition, "_noQQ", kSummaryParameters},
    {Procedure::DetailByCondition, "_noQQ_detail", kDetailParameters},
}};

const ProcedureShape& ShapeOf(Procedure procedure) {
  for (const ProcedureShape& shape : kShapes)
    if (shape.procedure == procedure) return shape;
  return kShapes[0];
}

// The chart body fills the run's table; the days after its first one up to the end of the
// period that it left out count 0, and the rows of the period are summed by day, week, month,
// quarter or year, each of its own year. Weeks are counted as the original's week names counted
// them: week 1 holds the first of January, and a week begins on a Sunday.
constexpr std::string_view kChartPrologue =
    "drop table if exists pg_temp.tq_chart;\n"
    "create temp table tq_chart (l_date timestamp, l_sum double precision,"
    " l_max double precision) on commit drop;\n";
constexpr std::string_view kChartTail =
    "insert into tq_chart (l_date, l_sum, l_max)\n"
    "  select d, 0, 0 from generate_series(((select min(l_date) from tq_chart)::date + 1)"
    "::timestamp, enddate::date::timestamp, interval '1 day') as d\n"
    "  where not exists (select 1 from tq_chart as t where t.l_date::date = d::date);\n"
    "open result for\n"
    "  with periods as (\n"
    "    select max(l_date) as l_date, sum(coalesce(l_sum, 0)) as l_sum from tq_chart\n"
    "    where l_date <= enddate and monthtype between 0 and 4\n"
    "    group by case monthtype\n"
    "      when 1 then date_trunc('year', l_date) + ((extract(doy from l_date)::integer - 1\n"
    "        + extract(dow from date_trunc('year', l_date))::integer) / 7) * interval '7 days'\n"
    "      else date_trunc(case monthtype when 0 then 'day' when 2 then 'month'"
    " when 3 then 'quarter' else 'year' end, l_date) end),\n"
    "  largest as (select coalesce(max(l_sum), 0) as l_max from periods)\n"
    "  select p.l_date,\n"
    "         case when m.l_max > 1000000 then ";
// A large series is charted in ten thousands, rounded as money is.
constexpr std::string_view kChartSumInTenThousands = "p.l_sum / 10000";
constexpr std::string_view kChartEnd =
    "::double precision\n"
    "              else p.l_sum end,\n"
    "         trunc(m.l_max)\n"
    "  from periods as p cross join largest as m order by p.l_date;\n";

// A dollar quote that the body does not contain.
std::string DollarTag(std::string_view body) {
  std::string tag = "$tq$";
  for (int n = 1; body.find(tag) != std::string_view::npos; ++n)
    tag = "$tq" + std::to_string(n) + "$";
  return tag;
}

// Every "ta_table_ID" of a body becomes the query's own work table, wherever it stands.
std::string WithWorkTable(std::string body, int32_t id) {
  constexpr std::string_view kPlaceholder = "ta_table_ID";
  const std::string table = WorkTableName(id);
  for (size_t at = body.find(kPlaceholder); at != std::string::npos;
       at = body.find(kPlaceholder, at + table.size()))
    body.replace(at, kPlaceholder.size(), table);
  return body;
}

void CreateProcedure(db::Connection& db, int32_t id, Procedure procedure, const std::string& body) {
  const bool chart = procedure == Procedure::Chart;
  std::string code = "\n#variable_conflict use_column\ndeclare\n  result refcursor;\nbegin\n";
  if (chart) code += kChartPrologue;
  code += WithWorkTable(body, id) + "\n";
  if (chart) {
    code += std::string(kChartTail) + text::RoundMoneySql(kChartSumInTenThousands);
    code += kChartEnd;
  }
  code += "return result;\nend\n";
  const std::string tag = DollarTag(code);
  db.Execute("create function " + ProcedureName(id, procedure) + "(" +
             std::string(ShapeOf(procedure).parameters) +
             ") returns refcursor language plpgsql as " + tag + code + tag);
}

// Kinds 8 and 9 have procedures: the summary with its detail (and chart) when it has a summary
// body, the pair restricted by the second condition when that body is more than one character
// (one byte in the original's code page).
void CreateProcedures(db::Connection& db, int32_t id, const TreeQueryRequest& request,
                      bool withChart) {
  if (request.kind != server::kind::kTreeQuery && request.kind != server::kind::kPlainTreeQuery)
    return;
  const ProcedureBodies& bodies = request.bodies;
  if (!bodies.summary.empty()) {
    CreateProcedure(db, id, Procedure::Summary, bodies.summary);
    CreateProcedure(db, id, Procedure::Detail, bodies.detail);
    if (withChart) CreateProcedure(db, id, Procedure::Chart, bodies.chart);
  }
  if (bodies.summaryByCondition.size() > 1) {
    CreateProcedure(db, id, Procedure::SummaryByCondition, bodies.summaryByCondition);
    CreateProcedure(db, id, Procedure::DetailByCondition, bodies.detailByCondition);
  }
}

void DropProcedures(db::Connection& db, int32_t id) {
  for (const ProcedureShape& shape : kShapes)
    db.Execute("drop function if exists " + ProcedureName(id, shape.procedure) + "(" +
               std::string(shape.parameters) + ")");
}

void InsertDefinitionRow(db::Connection& db, int32_t id, const TreeQueryRequest& request) {
  server::RequireTitleFits(request.name, server::kDefinitionName);
  server::RequireTitleFits(request.module, server::kModuleName);
  db.Execute(
      "insert into ta_tablename (l_id, l_name, l_type, l_tablename, l_extern, IsDoubleGridHeade,"
      "                          IsDoublePrint, IsDoublePrintData, l_Filter, l_warn,"
      "                          l_showdetail, l_TreeID) "
      "values ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12)",
      {id, request.name, request.kind, server::DataTableName(id), request.module,
       request.doublePrint.empty() ? 0 : 1, request.doublePrint, request.doublePrintData,
       request.filter, request.warn, request.showDetail, request.treeId});
}

// The head field the query is filtered by: a copy of a bill's head field, without its column.
void CopyHeadField(db::Connection& db, int32_t id, int32_t sourceid) {
  db.Execute("delete from ta_billstruct where L_tablenameID = $1", {id});
  db.Execute(
      "insert into ta_billstruct (l_id, l_Station, l_State, l_Name, l_property, l_tableSouceID,"
      "                           l_FliedID, l_tablename, L_FliedDataName, L_tablenameID,"
      "                           l_IsNull, l_FliedProperty, L_FliedDataType) "
      "select $1, l_Station, l_State, l_Name, l_property, l_tableSouceID, l_FliedID, '', '', $2,"
      "       l_IsNull, 0, coalesce(L_FliedDataType, '') "
      "from ta_billstruct where l_id = $3",
      {server::NextTableId(db, "ta_billstruct"), id, sourceid});
}

void SetHeadFieldSource(db::Connection& db, int32_t id, int32_t table, int32_t field) {
  db.Execute(
      "update ta_billstruct set l_tableSouceID = $1, l_FliedID = $2, l_property = '编辑框',"
      " l_Name = (select l_FliedName from ta_tablestruct where l_id = $2 limit 1)"
      " where L_tablenameID = $3",
      {table, field, id});
}

// One ta_tablestruct row per TabRowText row of thirteen cells: name, type word, width,
// alignment word, total, thousands, source table, source field, formula, derived, tree, second
// heading (the name when empty) and chart type.
void InsertColumnRows(db::Connection& db, int32_t id, const TreeQueryRequest& request,
                      bool withChartType) {
  TabRowReader reader(request.columns);
  while (reader.NextRow()) {
    const std::string name(reader.NextCell());
    const std::string dataType = FieldTypeToSql(reader.NextCell());
    const int width = reader.NextInt();
    const int align = AlignWordToCode(reader.NextCell());
    const int total = reader.NextInt(), thousands = reader.NextInt();
    const int sourceTable = reader.NextInt(), sourceField = reader.NextInt();
    const std::string formula(reader.NextCell());
    const int derive = reader.NextInt(), tree = reader.NextInt();
    std::string secondHeading(reader.NextCell());
    if (secondHeading.empty()) secondHeading = name;
    const db::Param chartType = withChartType ? db::Param(reader.NextInt()) : db::Param::Null();
    const int32_t fieldId = server::NextTableId(db, "ta_tablestruct");
    db.Execute(
        "insert into ta_tablestruct (l_id, l_tablename, l_tabletype, L_tableCols, L_tablenameID,"
        "                            L_FliedName, L_FliedDataType, L_FliedDataName, l_width,"
        "                            l_align, l_tableSouceID, l_FliedID, l_istotal, l_isbit,"
        "                            l_Formula, l_isDerive, L_Tree, DoubleGridHeadeName,"
        "                            l_TBtype) "
        "values ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, $17,"
        "        $18, $19)",
        {fieldId, server::DataTableName(id), request.kind, request.tableCols, id, name, dataType,
         server::FieldColumnName(fieldId), width, align, sourceTable, sourceField, total, thousands,
         formula, derive, tree, secondHeading, chartType});
  }
}

}  // namespace

std::string ProcedureName(int32_t id, Procedure procedure) {
  return server::SqlName("p_" + std::to_string(id) + std::string(ShapeOf(procedure).suffix));
}

std::string WorkTableName(int32_t id) {
  return "ta_table_" + std::to_string(id);
}

std::string ItemNameSelect(db::Connection& db, int32_t table) {
  std::string name;
  for (db::Recordset rs =
           db.Execute("select coalesce(L_FliedDataName, '') from ta_tablestruct"
                      " where L_tablenameID = $1 and l_isTreeShow = 1 order by l_number",
                      {table});
       !rs.IsEOF(); rs.MoveNext()) {
    const std::string column(text::TrimRight(rs.Fields(0).AsText()));
    if (column.empty()) continue;
    name += (name.empty() ? "" : " || '\\' || ") + std::string("coalesce(") +
            server::SqlName(column) + "::text, '')";
  }
  // Without tree-show columns every item is named 0, as a text, so that the nodes' names fit the
  // same column.
  return "," + (name.empty() ? std::string("'0'::text") : name) + " as l_name";
}

void StoreLayout(db::Connection& db, int32_t id, const Layout& layout) {
  db.Execute("delete from ta_treequery where l_id = $1", {id});
  db.Execute(
      "insert into ta_treequery"
      " (l_id, l_Name, l_externName, l_treeName, l_grid, l_grid1, l_DoubleConditionID)"
      " values ($1, $2, $3, $4, $5, $6, $7)",
      // -1, the field list's "no choice", is no field.
      {id, layout.name, layout.module, layout.treeName, layout.headGrid, layout.itemGrid,
       std::max(layout.doubleCondition, 0)});
  // The stock detail lists the documents of the stock-cost query's figures where they stand now.
  if (id == billset::billstorage::kStockCostQuery)
    db.Execute(DocumentListStatement(layout.headGrid, layout.itemGrid));
}

void WriteTreeQuery(db::Connection& db, int32_t id, const TreeQueryRequest& request) {
  InsertDefinitionRow(db, id, request);
  if (request.sourceid > 0) CopyHeadField(db, id, request.sourceid);
  if (request.headSourceTable != 0)
    SetHeadFieldSource(db, id, request.headSourceTable, request.headSourceField);
  InsertColumnRows(db, id, request, true);
  CreateProcedures(db, id, request, true);
}

void RewriteTreeQuery(db::Connection& db, int32_t id, const TreeQueryRequest& request) {
  for (std::string_view table : {"ta_tablename", "ta_tablestruct", "ta_billstruct"})
    server::LockTableIds(db, table);
  // The definition row stays with what names it and what the designer does not show (its
  // console picture and place, print options, filter, alarm and detail settings); its tree goes
  // only for another one.
  server::RequireTitleFits(request.name, server::kDefinitionName);
  server::RequireTitleFits(request.module, server::kModuleName);
  db.Execute(
      "update ta_tablename set l_name = $2, l_type = $3, l_tablename = $4, l_extern = $5,"
      " l_TreeID = case when $6 > 0 then $6 else l_TreeID end where l_id = $1",
      {id, request.name, request.kind, server::DataTableName(id), request.module, request.treeId});
  db.Execute("delete from ta_tablestruct where L_tablenameID = $1", {id});
  db.Execute("delete from ta_billstruct where L_tablenameID = $1", {id});
  DropProcedures(db, id);
  if (request.sourceid > 0) CopyHeadField(db, id, request.sourceid);
  InsertColumnRows(db, id, request, false);
  CreateProcedures(db, id, request, false);
}

}  // namespace koval::treequery
