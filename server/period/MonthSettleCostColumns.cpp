// What a tree query's costs rest on: the columns whose figures month-end costing writes, and the
// first month up to a date that has not been costed.
#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

#include "common/DateParam.h"
#include "common/FieldRoles.h"
#include "common/PackedGrid.h"
#include "common/serverframe/HostFrame.h"
#include "server/period/MonthSettle.h"
#include "server/period/MonthSettlePeriods.h"
#include "server/treequerysql/TreeQuerySqlGeneratorParts.h"

namespace koval {
namespace {

using treequerysql::parts::Items;
using treequerysql::parts::QueryColumns;

// The fields month-end costing writes: a row's cost and, beside its l_cb, the amount of a
// cost-valued table's rows and of a transfer's.
std::set<std::pair<int32_t, int32_t>> CostFields(db::Connection& db) {
  std::set<std::pair<int32_t, int32_t>> fields;
  for (db::Recordset rs =
           db.Execute(R"(
         select s.L_tablenameID, s.l_id from ta_tablestruct as s
          where s.l_FliedProperty = $1
             or (s.l_FliedProperty = $2
                 and (s.L_tablenameID in (select l_id from ta_tablename
                                            where l_FliedProperty in (2, -2))
                      or s.L_tablenameID - 1 in (select l_tablenameid from ta_billstruct
                                                   where l_FliedProperty = $3
                                                 intersect
                                                 select l_tablenameid from ta_billstruct
                                                   where l_FliedProperty = $4))))",
                      {fieldrole::kCost, fieldrole::kAmount, fieldrole::kIssuingWarehouse,
                       fieldrole::kReceivingWarehouse});
       !rs.IsEOF(); rs.MoveNext())
    fields.insert({rs.Fields(0).AsInt(), rs.Fields(1).AsInt()});
  return fields;
}

// The query's columns (numbered from 1) that sum a cost field, or whose formula names such a
// column.
std::vector<int32_t> CostColumnsOf(db::Connection& db, int32_t tableID) {
  db::Recordset layout =
      db.Execute("select l_grid, l_grid1 from ta_treequery where l_id = $1", {tableID});
  if (layout.IsEOF()) return {};
  treequerysql::TreeQueryDesign design;
  design.head = treequerysql::ReadDesignerGrid(layout.Fields(0).AsText());
  design.items = treequerysql::ReadDesignerGrid(layout.Fields(1).AsText());
  const std::set<std::pair<int32_t, int32_t>> costFields = CostFields(db);
  std::set<int> costed;
  for (const treequerysql::parts::Item& item : Items(design))
    if (costFields.contains({item.table, item.sum})) costed.insert(item.column);
  const std::vector<treequerysql::parts::QueryColumn> columns = QueryColumns(design);
  for (bool grew = true; grew;) {
    grew = false;
    for (const treequerysql::parts::QueryColumn& column : columns) {
      if (column.formula.empty() || costed.contains(column.k)) continue;
      std::set<int> named;
      try {
        treequerysql::parts::TranslateFormula(column.formula, named);
      } catch (const treequerysql::FormulaError&) {
        continue;  // a formula the query cannot run shows nothing either
      }
      if (std::any_of(named.begin(), named.end(), [&](int k) { return costed.contains(k); })) {
        costed.insert(column.k);
        grew = true;
      }
    }
  }
  return {costed.begin(), costed.end()};
}

std::string PeriodLabel(const period::CostMonth& month, const period::CostMonth& opening) {
  if (month.Ordinal() == opening.Ordinal()) return "前期";
  char label[32];
  std::snprintf(label, sizeof label, "%04d年%02d月", month.year, month.month);
  return label;
}

// The first month from the opening period's up to the one of `date` that no costing run has
// recorded and that is not settled; empty when there is none.
std::string FirstUncostedMonth(db::Connection& db, const std::string& startDate,
                               const db::Param& date) {
  const period::CostMonth opening = period::CostMonthOf({}, startDate);
  const int32_t last = db.Execute(
                             "select (extract(year from d) * 12 + extract(month from d) - 1)::int"
                             " from (select $1::timestamp as d) as t",
                             {date})
                           .Fields(0)
                           .AsInt();
  std::set<int32_t> costed;
  for (db::Recordset rs = db.Execute("select l_Year * 12 + l_Month - 1 from TA_CostedMonth");
       !rs.IsEOF(); rs.MoveNext())
    costed.insert(rs.Fields(0).AsInt());
  for (db::Recordset rs = db.Execute(
           "select coalesce(l_Year, 0), coalesce(l_Month, 0) from ta_MonthSettle where l_tag = 1");
       !rs.IsEOF(); rs.MoveNext())
    try {
      costed.insert(
          period::CostMonthOf({rs.Fields(0).AsInt(), rs.Fields(1).AsInt()}, startDate).Ordinal());
    } catch (const db::Error&) {
      // a record of no period costs nothing
    }
  for (int32_t ordinal = opening.Ordinal(); ordinal <= last; ++ordinal)
    if (!costed.contains(ordinal))
      return PeriodLabel(period::CostMonth::FromOrdinal(ordinal), opening);
  return {};
}

}  // namespace

Variant MonthSettle::UncostedColumns(int32_t TableID, const std::string& Date) {
  return server::frame::RunForHost(
      Variant(), {.transaction = true},
      [&](db::Connection& db, Variant& answer, const HostInfoRecord& host) {
        PackedGridWriter grid(2);
        const std::string month = FirstUncostedMonth(db, host.startDate, DateParam(Date));
        const std::vector<int32_t> columns =
            month.empty() ? std::vector<int32_t>() : CostColumnsOf(db, TableID);
        if (!month.empty())
          for (int32_t column : columns) {
            grid.AddCell(std::to_string(column));
            grid.AddCell(month);
          }
        answer = grid.Finish();
      });
}

}  // namespace koval
