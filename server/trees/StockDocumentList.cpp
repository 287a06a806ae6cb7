#include "server/trees/StockDocumentList.h"

#include <map>
#include <set>
#include <tuple>

#include "server/base/BillSetNumbers.h"
#include "server/base/DesignerGrid.h"
#include "server/treequerysql/TreeQuerySqlGeneratorParts.h"

namespace koval::treequery {
namespace {

namespace parts = treequerysql::parts;
using parts::Window;

// A listed movement: the detail table it comes from, the factor its stock movement is shown
// with, and its window of dates (0 the period, 1 before its start, 2 up to its end).
using Source = std::tuple<int32_t, int, int>;

class ListedMovements {
 public:
  explicit ListedMovements(const treequerysql::TreeQueryDesign& design) {
    for (const parts::Item& item : parts::Items(design)) {
      std::set<Source>& sources = own_[item.column];
      const billset::billstorage::StockBill* bill =
          billset::billstorage::StockBillOf(item.table - 1);
      // p_item_moves knows only the stock bills; what another table's rows sum has no movement.
      if (!bill || item.window == Window::Unknown) continue;
      // The ledger signs a movement by the stock it moves: an issue's quantity is taken out.
      const int factor = (item.adds ? 1 : -1) * (bill->BringsIn() ? 1 : -1);
      sources.insert({item.table, factor,
                      item.window == Window::Before ? 1
                      : item.window == Window::UpTo ? 2
                                                    : 0});
    }
    for (const parts::QueryColumn& column : parts::QueryColumns(design)) {
      if (column.formula.empty()) continue;
      std::set<int> named;
      try {
        parts::TranslateFormula(column.formula, named);
      } catch (const treequerysql::FormulaError&) {
        continue;  // the generator refuses such a query: it is never stored
      }
      formulas_[column.k] = named;
    }
  }

  // The query columns that are figures: those with items or a formula.
  std::set<int> Figures() const {
    std::set<int> figures;
    for (const auto& [k, sources] : own_) figures.insert(k);
    for (const auto& [k, named] : formulas_) figures.insert(k);
    return figures;
  }

  // What the figure of column k rests on: its items' movements, or for a formula those of the
  // columns it names (its own items where it names itself).
  std::set<Source> Of(int k) const {
    std::set<Source> sources;
    std::set<int> seen;
    Collect(k, seen, sources);
    return sources;
  }

 private:
  void Own(int k, std::set<Source>& sources) const {
    if (const auto found = own_.find(k); found != own_.end())
      sources.insert(found->second.begin(), found->second.end());
  }
  void Collect(int k, std::set<int>& seen, std::set<Source>& sources) const {
    if (!seen.insert(k).second) return;
    const auto formula = formulas_.find(k);
    if (formula == formulas_.end()) return Own(k, sources);
    for (int named : formula->second)
      if (named == k)
        Own(k, sources);
      else
        Collect(named, seen, sources);
  }

  std::map<int, std::set<Source>> own_;
  std::map<int, std::set<int>> formulas_;
};

// The list's rows per tag (the client's grid column, the query column + 1). A figure whose
// documents the ledger cannot name gets a row of table 0, which no movement matches, so that it
// lists nothing rather than everything.
std::string ColumnRows(const treequerysql::TreeQueryDesign& design) {
  const ListedMovements listed(design);
  std::string values;
  const auto add = [&](int tag, int32_t table, int factor, int window) {
    values += (values.empty() ? "" : ", ") +
              ("(" + std::to_string(tag) + ", " + std::to_string(table) + ", " +
               std::to_string(factor) + ", " + std::to_string(window) + ")");
  };
  for (int k : listed.Figures()) {
    const std::set<Source> sources = listed.Of(k);
    if (sources.empty()) add(k + 1, 0, 0, 0);
    for (const auto& [table, factor, window] : sources) add(k + 1, table, factor, window);
  }
  return values.empty() ? "select null::int, null::int, null::int, null::int where false"
                        : "values " + values;
}

}  // namespace

// Movements of p_item_moves come with the sign they move stock by; a column shows a bill's
// movements with the sign its item adds them by (and adding 0 makes a -0 of a quantity taken out
// the 0 the list shows).
std::string DocumentListStatement(const std::string& headGrid, const std::string& itemGrid) {
  const treequerysql::TreeQueryDesign design{.head = treequerysql::ReadDesignerGrid(headGrid),
                                             .items = treequerysql::ReadDesignerGrid(itemGrid)};
  return (
      "create or replace function p_DW_KC_ShowDJ(p_begin varchar, p_end varchar, p_product int,"
      " p_tag int, p_warehouse int) returns table (l_number varchar, l_count double precision,"
      " l_fsl double precision) language sql stable as $body$ "
      "with d as (select coalesce(nullif(trim(p_begin), ''), '1900-01-01')::timestamp as b,"
      "                  coalesce(nullif(trim(p_end), ''), '1900-01-01')::timestamp as e),"
      " c (l_tag, l_table, l_factor, l_window) as (" +
      ColumnRows(design) +
      "),"
      " m as (select * from p_item_moves(p_product) where p_warehouse = 0 or l_ck = p_warehouse),"
      " listed as ("
      "  select m.l_date, m.l_table, m.l_billid, m.l_count * c.l_factor as l_count,"
      "         m.l_fsl * c.l_factor as l_fsl"
      "    from m join c on c.l_table = m.l_table and c.l_tag = p_tag cross join d"
      "   where case c.l_window when 1 then m.l_date < d.b when 2 then m.l_date <= d.e"
      "         else m.l_date >= d.b and m.l_date <= d.e end"
      "  union all"
      "  select m.l_date, m.l_table, m.l_billid, m.l_count, m.l_fsl from m cross join d"
      "   where not exists (select 1 from c where c.l_tag = p_tag)"
      "     and m.l_date >= d.b and m.l_date <= d.e)"
      " select (coalesce(t.l_name, '') || ' ' || l.l_billid)::varchar, l.l_count + 0,"
      "        l.l_fsl + 0"
      "   from listed as l left join ta_tablename as t on t.l_id = l.l_table - 1"
      "  order by l.l_date, l.l_table, l.l_billid $body$");
}

void CreateDocumentList(db::Connection& db) {
  db::Recordset stored = db.Execute("select l_grid, l_grid1 from ta_treequery where l_id = $1",
                                    {billset::billstorage::kStockCostQuery});
  db.Execute(stored.IsEOF()
                 ? DocumentListStatement("", "")
                 : DocumentListStatement(stored.Fields(0).AsText(), stored.Fields(1).AsText()));
}

}  // namespace koval::treequery
