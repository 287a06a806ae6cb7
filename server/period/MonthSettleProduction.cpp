// The production-cost engine: the weighted-average engine with fixed steps of the bill set's
// production tables around it. Before costing, a production-cost amount is spread over the
// month's production by product weight, the unit costs are written into the production rows
// (so they feed the average where those rows are receipts) and per-product quantity ratios are
// taken; after costing, quantities and unit prices of the ratio tables are rescaled.
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "server/base/BillSetNumbers.h"
#include "server/period/MonthSettle.h"

namespace koval {
namespace {

namespace monthend = billset::monthend;
using period::CostRun;
using period::FillSlots;
using server::quoted::Column;
using server::quoted::Table;

// Amounts of at most this magnitude are not spread.
constexpr double kNoAmount = 0.00001;
// A weighted production of at most this magnitude takes no share (the tolerance of the system's
// real comparisons).
constexpr double kNoProduction = 0.00000001;

// The bounds of a divisor that the ratio steps divide by: above 0.00001 or below -0.0001.
constexpr std::string_view kBeyondThresholds = "({x} > 0.00001 or {x} < -0.0001)";

std::string Beyond(const std::string& value) {
  return FillSlots(kBeyondThresholds, {{"x", value}});
}

// Whether the table holds the field's column as a figure. A designer may remove a stock bill's
// second quantity or make it text: costing then leaves alone what it would work out from it.
bool HoldsFigures(db::Connection& db, int32_t table, std::initializer_list<int32_t> fields) {
  std::string columns;
  for (int32_t field : fields)
    columns += (columns.empty() ? "" : ",") + server::FieldColumnName(field);
  return db.Execute(
               "with wanted as (select distinct unnest(string_to_array($2, ',')) as name)"
               " select ((select count(*) from wanted) = (select count(*) from pg_attribute as a"
               " where a.attrelid = to_regclass($1) and a.attname in (select name from wanted)"
               " and not a.attisdropped and a.atttypid in ('double precision'::regtype,"
               " 'real'::regtype, 'numeric'::regtype, 'integer'::regtype, 'bigint'::regtype,"
               " 'smallint'::regtype)))::int",
               {Table(table), columns})
             .Fields(0)
             .AsInt() == 1;
}

// The unit cost of each parent product: the costs of its component rows, every row whatever
// its date.
void ComponentCosts(CostRun& run) {
  run.db().Execute(FillSlots(R"(
    create temp table cost_aa on commit drop as
    select l_fatherid as l_id, sum(coalesce({cost}, 0))::double precision as l_dj
      from {components} group by l_fatherid)",
                             {{"cost", Column(monthend::kComponentCostField)},
                              {"components", Table(monthend::kComponentTable)}}));
}

// A product's weight: its weight field in the product rows, 0 when it has none.
std::string WeightOf(std::string_view product) {
  return FillSlots(
      "coalesce((select w.{weight} from {products} as w where w.l_id = " + std::string(product) +
          " limit 1), 0)",
      {{"weight", Column(monthend::kWeightField)}, {"products", Table(monthend::kProductTable)}});
}

// Every parent product's unit cost grows by factor × its weight, the factor being the amount
// over the month's weighted production written with six decimals (a smaller one adds nothing).
void AllocateAmount(CostRun& run, double amount) {
  db::Connection& db = run.db();
  db.Execute(
      "create temp table cost_bb (l_id int, l_count double precision,"
      " l_XS double precision, l_Zcount double precision) on commit drop");
  for (const monthend::ProductionRows& rows : monthend::kProductionRows) {
    if (!rows.produced) continue;
    db.Execute(FillSlots(R"(
      insert into cost_bb (l_id, l_count, l_XS, l_Zcount)
      select a.{product}, sum(coalesce(a.{quantity}, 0)), 0, 0
        from {table} as a
       where a.l_date >= $1::timestamp and a.l_date < $2::timestamp
       group by a.{product})",
                         {{"product", Column(rows.product)},
                          {"quantity", Column(rows.quantity)},
                          {"table", Table(rows.table)}}),
               run.MonthParams());
  }
  db.Execute("update cost_bb as b set l_XS = " + WeightOf("b.l_id"));
  db.Execute("update cost_bb set l_Zcount = l_count * l_XS");
  const double total = db.Execute("select coalesce(sum(coalesce(l_Zcount, 0)), 0) from cost_bb")
                           .Fields(0)
                           .AsDouble();
  const double factor = std::abs(total) > kNoProduction ? amount / total : 0;
  char factorText[64];
  std::snprintf(factorText, sizeof factorText, "%f", factor);
  db.Execute("update cost_aa as a set l_dj = l_dj + $1::double precision * " + WeightOf("a.l_id"),
             {std::string(factorText)});
}

// The unit cost of the month's production rows, their amount (unit cost × quantity, as it
// comes) and their cost per second quantity where they have one.
void CostProduction(CostRun& run) {
  for (const monthend::ProductionRows& rows : monthend::kProductionRows) {
    const period::SlotNames names{
        {"table", Table(rows.table)},           {"product", Column(rows.product)},
        {"quantity", Column(rows.quantity)},    {"unitCost", Column(rows.unitCost)},
        {"amount", Column(rows.amount)},        {"second", Column(rows.secondQuantity)},
        {"secondCost", Column(rows.secondCost)}};
    run.db().Execute(FillSlots(R"(
      update {table} as a
         set {unitCost} = coalesce((select c.l_dj from cost_aa as c
                                     where c.l_id = a.{product} limit 1), 0)
       where a.l_date >= $1::timestamp and a.l_date < $2::timestamp)",
                               names),
                     run.MonthParams());
    run.db().Execute(FillSlots(R"(
      update {table} as a
         set {amount} = coalesce(a.{unitCost}, 0) * coalesce(a.{quantity}, 0)
       where a.l_date >= $1::timestamp and a.l_date < $2::timestamp)",
                               names),
                     run.MonthParams());
    if (!HoldsFigures(run.db(), rows.table, {rows.secondQuantity, rows.secondCost})) continue;
    run.db().Execute(FillSlots(R"(
      update {table} as a
         set {secondCost} = coalesce(a.{amount}, 0) / coalesce(a.{second}, 0)
       where a.l_date >= $1::timestamp and a.l_date < $2::timestamp
         and coalesce(a.{second}, 0) > 0)",
                               names),
                     run.MonthParams());
  }
}

// Per product the ratio of its net main quantity to its net second quantity, from every row of
// the ratio sources; 0 where the second quantity lies within the thresholds.
void QuantityRatios(CostRun& run) {
  db::Connection& db = run.db();
  db.Execute(
      "create temp table cost_aaa (l_id int, l_zsl double precision, l_fsl double precision)"
      " on commit drop");
  for (const monthend::RatioSource& source : monthend::kRatioSources) {
    // Rows without a second quantity tell no ratio.
    if (!HoldsFigures(db, source.table, {source.mainQuantity, source.secondQuantity})) continue;
    db.Execute(FillSlots(R"(
      insert into cost_aaa (l_id, l_zsl, l_fsl)
      select {product}, $1::int * sum(coalesce({main}, 0)), $1::int * sum(coalesce({second}, 0))
        from {table} group by {product})",
                         {{"product", Column(source.product)},
                          {"main", Column(source.mainQuantity)},
                          {"second", Column(source.secondQuantity)},
                          {"table", Table(source.table)}}),
               {source.sign});
  }
  db.Execute(R"(
    create temp table cost_aaaa on commit drop as
    select l_id, sum(l_zsl) as l_zsl, sum(l_fsl) as l_fsl, 0::double precision as l_BL
      from cost_aaa group by l_id)");
  db.Execute("update cost_aaaa set l_BL = l_zsl / l_fsl where " + Beyond("l_fsl"));
}

void ConvertByRatios(CostRun& run) {
  for (const monthend::RatioStep& step : monthend::kRatioSteps) {
    if (!HoldsFigures(run.db(), step.table, {step.target, step.from, step.by})) continue;
    const period::SlotNames names{{"table", Table(step.table)},
                                  {"target", Column(step.target)},
                                  {"from", Column(step.from)},
                                  {"by", Column(step.by)},
                                  {"divisorBeyond", Beyond("a." + Column(step.by))}};
    if (step.kind == monthend::Conversion::Scale)
      run.db().Execute(FillSlots(R"(
        update {table} as a
           set {target} = coalesce((select r.l_BL from cost_aaaa as r
                                     where r.l_id = a.{from} limit 1), 0) * a.{by}
         where a.l_date >= $1::timestamp and a.l_date < $2::timestamp)",
                                 names),
                       run.MonthParams());
    else
      run.db().Execute(FillSlots(R"(
        update {table} as a
           set {target} = a.{from} / a.{by}
         where a.l_date >= $1::timestamp and a.l_date < $2::timestamp and {divisorBeyond})",
                                 names),
                       run.MonthParams());
  }
}

}  // namespace

void MonthSettle::SettleCostMonthDW(db::Connection& db, period::CostingMode mode,
                                    const period::CostMonth& month, double amount) {
  CostRun run(db, mode, month);
  db.MarkSessionState();
  run.ClearFromMonth();
  ComponentCosts(run);
  if (std::abs(amount) > kNoAmount) AllocateAmount(run, amount);
  CostProduction(run);
  QuantityRatios(run);
  // Production rows written above feed the average where they are receipts; transfers move what
  // they move at the cost of the warehouse they leave, as in the weighted-average run.
  run.RecordReceipts();
  run.AverageCosts();
  run.MoveTransfers();
  run.CostIssues();
  run.ValueCostedTables();
  ConvertByRatios(run);
  run.CarryForward();
}

}  // namespace koval
