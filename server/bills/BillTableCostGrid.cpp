// The cost components of a bill: the item quantities of the bill's rows, less what the rows of
// the day used of each item, broken down through the bill of materials, with the day's added
// rows taken off; answered per item with quantity, average unit price and amount. The
// contributions are gathered in the scratch table ta_a, a temporary table of the call, so calls
// running side by side (and the stocktaking import's table of that name) never meet.
#include <string>

#include "common/CellText.h"
#include "server/base/BillSetNumbers.h"
#include "server/base/ColumnRoom.h"
#include "server/base/FrameAnswers.h"
#include "server/bills/BillTable.h"
#include "server/bills/BillTableSql.h"

namespace koval {
namespace {

namespace cost = billset::costgrid;
using billtable::Column;
using billtable::Table;

// A remaining quantity closer to 0 than this is no quantity.
constexpr double kNoQuantity = 0.00000001;
constexpr int kAnswerColumns = 12;

// The divisor of the item that `item` names: its factor, 0 when it has none or no record.
std::string DivisorOf(const std::string& item) {
  return "(select coalesce(p." + Column(cost::kItemDivisorField) + ", 0) from " +
         Table(cost::kItemTable) + " as p where p.l_id = " + item + " order by p.l_id limit 1)";
}

// A quantity of `item` in items' own units: divided by the item's divisor, 0 without one.
std::string InItemUnits(const std::string& quantity, const std::string& item) {
  return "case when " + DivisorOf(item) + " <> 0 then " + quantity + " / " + DivisorOf(item) +
         " else 0 end";
}

void MakeScratchTable(db::Connection& db) {
  db.Execute("drop table if exists pg_temp.ta_a");
  db.Execute(
      "create temp table ta_a (l_shuliang double precision, l_danjia double precision,"
      " l_jine double precision, l_id1 int)");
  db.MarkSessionState();
}

// The bill's rows grouped by item and the two further keys, each group less what the rows of the
// day used of its item, broken down into the components of the item: quantity per parent times
// the group's quantity, at the component's price.
void AddComponents(db::Connection& db, int32_t billid, const std::string& day) {
  const std::string usedItem = "u." + Column(cost::kUsedItemField);
  db.Execute(
      "insert into pg_temp.ta_a (l_shuliang, l_danjia, l_jine, l_id1) "
      "with grouped as (select sum(coalesce(" +
          Column(cost::kBillQuantityField) + ", 0)) as quantity, " + Column(cost::kBillItemField) +
          " as item from " + Table(cost::kBillRows) + " where l_billid = $1 group by " +
          Column(cost::kBillItemField) + ", " + Column(cost::kBillSecondKeyField) + ", " +
          Column(cost::kBillThirdKeyField) +
          "),"
          " used as (select " +
          usedItem + " as item, " +
          InItemUnits("sum(coalesce(u." + Column(cost::kUsedQuantityField) + ", 0))", usedItem) +
          " as quantity from " + Table(cost::kUsedRows) + " as u where u.l_date = $2 group by " +
          usedItem +
          "),"
          " remaining as (select g.item, g.quantity - coalesce((select s.quantity from used as s"
          " where s.item = g.item), 0) as quantity from grouped as g) "
          "select c." +
          Column(cost::kComponentQuantityField) + " * r.quantity, c." +
          Column(cost::kComponentPriceField) + ", c." + Column(cost::kComponentQuantityField) +
          " * r.quantity * c." + Column(cost::kComponentPriceField) + ", c." +
          Column(cost::kComponentField) + " from remaining as r join " +
          Table(cost::kMaterialsTable) +
          " as c on c.l_Fatherid = r.item where abs(r.quantity) >= $3::double precision",
      {billid, day, kNoQuantity});
}

// The day's added rows, their quantities taken off in items' own units.
void AddDayRows(db::Connection& db, const std::string& day) {
  const std::string item = "a." + Column(cost::kAddedItemField);
  db.Execute("insert into pg_temp.ta_a (l_shuliang, l_danjia, l_jine, l_id1) select " +
                 InItemUnits("-coalesce(a." + Column(cost::kAddedQuantityField) + ", 0)", item) +
                 ", a." + Column(cost::kAddedPriceField) + ", a." +
                 Column(cost::kAddedAmountField) + ", " + item + " from " +
                 Table(cost::kAddedRows) + " as a where a.l_date = $1",
             {day});
}

// Per item: 0, 0, its three texts, the average unit price (0 without quantity), the quantity,
// the amount (rows without amount left out of it), an empty text and the item three times.
Variant ItemTotals(db::Connection& db) {
  std::string texts;
  for (int32_t field : cost::kItemTextFields)
    texts += "(select coalesce(p." + Column(field) + ", '') from " + Table(cost::kItemTable) +
             " as p where p.l_id = d.l_id1 order by p.l_id limit 1), ";
  db::Recordset rs = db.Execute(
      "with d as (select sum(coalesce(l_shuliang, 0)) as quantity, sum(l_jine) as amount, l_id1"
      " from pg_temp.ta_a group by l_id1) "
      "select 0, 0, " +
      texts +
      "case when d.quantity <> 0 then d.amount / d.quantity else 0 end, d.quantity, d.amount,"
      " '', d.l_id1, d.l_id1, d.l_id1 from d order by d.l_id1");
  return GridFromRecordset(rs, kAnswerColumns, CellRule::Billcore);
}

}  // namespace

Variant BillTable::FillCBBillGrid(int32_t /*tableID*/, int32_t billid, const std::string& mydate) {
  return server::frame::AnswerIfCompleted({}, [&](db::Connection& db, Variant& answer) {
    const std::string day = server::CheckedDate(mydate, "日期").text();
    MakeScratchTable(db);
    AddComponents(db, billid, day);
    AddDayRows(db, day);
    answer = ItemTotals(db);
  });
}

}  // namespace koval
