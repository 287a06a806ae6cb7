// What month-end costing leaves uncosted: the products a bill type's rows name when costing has
// no role for it. Costing reads the roles the delivered bill set gives its stock bills; a bill
// type designed later has none (the designer has no place for them), and rows that name products
// in it are neither stock nor cost. The operator is told which, rather than told all was costed.
#include <algorithm>

#include "common/FieldRoles.h"
#include "common/PackedGrid.h"
#include "common/serverframe/HostFrame.h"
#include "server/base/BillSetNumbers.h"
#include "server/base/DefinitionWriter.h"
#include "server/billset/BillSetProfile.h"
#include "server/period/MonthSettle.h"
#include "server/period/MonthSettlePeriods.h"

namespace koval {
namespace {

namespace kind = server::kind;

// The item tables whose rows costing keys its stock by: the products, and the stocktaking items.
constexpr int32_t kItemTables[] = {billset::billstorage::kItemTable,
                                   billset::stocktaking::kItemTable};

struct Uncosted {
  int32_t rows = 0;  // the detail table
  std::string name;
  std::vector<std::string> fields;  // columns naming items; none: every row counts
};

// Bill types the delivered set does not have, without a costing role, whose rows name items.
std::vector<Uncosted> DesignedWithItems(db::Connection& db) {
  std::vector<Uncosted> found;
  for (db::Recordset rs = db.Execute(
           "select t.l_id, coalesce(h.l_name, ''), s.l_id from ta_tablename as t"
           " join ta_tablename as h on h.l_id = t.l_id - 1 and h.l_type = $2"
           " join ta_tablestruct as s on s.L_tablenameID = t.l_id and s.l_tableSouceID = any($1)"
           " where t.l_type = $3 and coalesce(t.l_cbpeoperty, 0) = 0"
           " and coalesce(t.l_FliedProperty, 0) not in (2, -2) order by t.l_id, s.l_number",
           {db::Param::IntArray(
                std::vector<int32_t>(std::begin(kItemTables), std::end(kItemTables))),
            kind::kBill, kind::kBillDetail});
       !rs.IsEOF(); rs.MoveNext()) {
    const int32_t rows = rs.Fields(0).AsInt();
    const delivered::DefinitionSpec* delivered = delivered::DefinitionOf(rows - 1);
    if (delivered && delivered->kind == kind::kBill) continue;
    if (found.empty() || found.back().rows != rows) found.push_back({rows, rs.Fields(1).AsText()});
    found.back().fields.push_back(server::quoted::Column(rs.Fields(2).AsInt()));
  }
  return found;
}

// Bill types with a costing group whose fields lack the product or the quantity role.
std::vector<Uncosted> RolesIncomplete(db::Connection& db) {
  std::vector<Uncosted> found;
  for (db::Recordset rs =
           db.Execute("select t.l_id, coalesce(h.l_name, '') from ta_tablename as t"
                      " join ta_tablename as h on h.l_id = t.l_id - 1"
                      " where t.l_type = $1 and (coalesce(t.l_cbpeoperty, 0) in (1, -1)"
                      "   or coalesce(t.l_FliedProperty, 0) in (2, -2))"
                      " and (select count(distinct s.l_FliedProperty) from ta_tablestruct as s"
                      "      where s.L_tablenameID = t.l_id and s.l_FliedProperty in ($2, $3)) < 2"
                      " order by t.l_id",
                      {kind::kBillDetail, fieldrole::kProduct, fieldrole::kQuantity});
       !rs.IsEOF(); rs.MoveNext())
    found.push_back({rs.Fields(0).AsInt(), rs.Fields(1).AsText(), {}});
  return found;
}

}  // namespace

Variant MonthSettle::UncostedBills(int32_t Year, const Variant& MonthVar) {
  return server::frame::RunForHost(
      Variant(), {.transaction = true},
      [&](db::Connection& db, Variant& answer, const HostInfoRecord& host) {
        std::vector<int32_t> ordinals;
        for (int32_t number : period::ReadMonthVar(MonthVar))
          ordinals.push_back(
              period::CostMonthOf(period::PeriodOf(Year, number), host.startDate).Ordinal());
        PackedGridWriter grid(2);
        if (!ordinals.empty()) {
          const auto [first, last] = std::minmax_element(ordinals.begin(), ordinals.end());
          const std::string from = period::CostMonth::FromOrdinal(*first).FirstDay();
          const std::string to = period::CostMonth::FromOrdinal(*last).NextFirstDay();
          std::vector<Uncosted> uncosted = DesignedWithItems(db);
          for (Uncosted& bill : RolesIncomplete(db)) uncosted.push_back(std::move(bill));
          std::sort(uncosted.begin(), uncosted.end(),
                    [](const Uncosted& a, const Uncosted& b) { return a.rows < b.rows; });
          for (const Uncosted& bill : uncosted) {
            std::string named;
            for (const std::string& field : bill.fields)
              named += (named.empty() ? " and (" : " or ") + ("coalesce(" + field + ", 0) <> 0");
            if (!named.empty()) named += ")";
            const int32_t rows =
                db.Execute("select count(*)::int from " + period::Table(bill.rows) +
                               " where l_date >= $1::timestamp and l_date < $2::timestamp" + named,
                           {from, to})
                    .Fields(0)
                    .AsInt();
            if (rows == 0) continue;
            grid.AddCell(bill.name);
            grid.AddCell(std::to_string(rows));
          }
        }
        answer = grid.Finish();
      });
}

}  // namespace koval
