// Loading a bill: its head row, its body rows (of one bill, of several, or of finished products
// only) and the order links of its rows. A field that looks its value up in another table comes
// back twice: as the text the database looks up in the same statement, and as the stored id.
#include <string>
#include <vector>

#include "common/CellText.h"
#include "common/serverframe/MethodFrame.h"
#include "platform/text/Trim.h"
#include "server/base/BillSetNumbers.h"
#include "server/base/DefinitionWriter.h"
#include "server/base/IntListText.h"
#include "server/bills/BillTable.h"
#include "server/bills/BillTableSql.h"
#include "server/bills/CreateDDFulfilment.h"

namespace koval {
namespace {

using billtable::ColumnKinds;
using billtable::Table;
using server::frame::WithoutTransaction;

// The head controls of the bill window.
constexpr int kHeadControls = 8;

// Select items and how many columns they make.
struct SelectList {
  std::string items;
  int columns = 0;

  void Add(std::string_view item) {
    items += items.empty() ? "" : ", ";
    items += item;
    ++columns;
  }
  void Append(const SelectList& more) {
    if (more.items.empty()) return;
    items += items.empty() ? "" : ", ";
    items += more.items;
    columns += more.columns;
  }
  // ", items" after a fixed list, nothing when there are none.
  std::string After() const { return items.empty() ? "" : ", " + items; }
};

std::string RowColumn(std::string_view row, std::string_view column) {
  return std::string(row) + "." + server::SqlName(column);
}

// The text a head lookup into the detail table of a tree shows: the fields the tree picker
// shows, each followed by a blank.
std::string TreeItemText(db::Connection& db, int32_t sourceTable) {
  db::Recordset rs = db.Execute(
      "select l_id from ta_tablestruct where L_tablenameID = $1 and l_isTreeShow = 1 "
      "order by l_number",
      {sourceTable});
  std::string shown = "''";
  for (; !rs.IsEOF(); rs.MoveNext())
    shown += " || coalesce(s." + billtable::Column(rs.Fields(0).AsInt()) + "::text, '') || ' '";
  return shown;
}

// What each head field shows, then what each stores.
SelectList HeadFields(db::Connection& db, int32_t tableID) {
  db::Recordset rs = db.Execute(
      "select a.L_FliedDataName, coalesce(a.l_tableSouceID, 0), coalesce(a.l_FliedID, 0),"
      " coalesce((select t.l_type from ta_tablename as t"
      "           where t.l_id = a.l_tableSouceID limit 1), 0) "
      "from ta_billstruct as a where a.L_tablenameID = $1 order by a.l_number",
      {billtable::DefinitionOwner(db, tableID)});
  const ColumnKinds kinds = ColumnKinds::Of(db, tableID);
  SelectList shown, stored;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const std::string column(text::TrimRight(rs.Fields(0).AsText()));
    const int32_t source = rs.Fields(1).AsInt();
    const int32_t field = rs.Fields(2).AsInt();
    stored.Add(RowColumn("a", column));
    if (source == 0)
      shown.Add(RowColumn("a", column));
    else if (rs.Fields(3).AsInt() == server::kind::kTreeDetail)
      shown.Add(billtable::LookupExpression(source, TreeItemText(db, source), "a", column,
                                            kinds.Kind(column)));
    else
      shown.Add(billtable::LookupField(source, field, "a", column, kinds.Kind(column)));
  }
  // The bill window takes the texts of its eight head controls from column 10 and their stored
  // values from column 18 on: empty texts fill a shorter head up to eight, so that its stored
  // values stand there whatever the number of fields.
  if (shown.columns > 0)
    while (shown.columns < kHeadControls) shown.Add("''");
  shown.Append(stored);
  return shown;
}

// What each body field shows, then the stored id of each lookup. A lookup whose source field is
// itself a lookup shows that field's source (one step only); a field marked 不改变 shows the
// text column saved beside it.
SelectList BodyFields(db::Connection& db, int32_t tableID) {
  db::Recordset rs = db.Execute(
      "select a.L_FliedDataName, coalesce(a.l_tableSouceID, 0), coalesce(a.l_FliedID, 0),"
      " a.l_id, coalesce(a.l_isVar, 0), coalesce(f.l_tableSouceID, 0), coalesce(f.l_FliedID, 0) "
      "from ta_tablestruct as a"
      " left join lateral (select s.l_tableSouceID, s.l_FliedID from ta_tablestruct as s"
      "                    where s.l_id = a.l_FliedID order by s.l_number limit 1) as f"
      " on true "
      "where a.L_tablenameID = $1 order by a.l_number",
      {billtable::DefinitionOwner(db, tableID) + 1});
  const ColumnKinds kinds = ColumnKinds::Of(db, tableID + 1);
  SelectList shown, stored;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const std::string column(text::TrimRight(rs.Fields(0).AsText()));
    int32_t source = rs.Fields(1).AsInt();
    int32_t field = rs.Fields(2).AsInt();
    if (source == 0) {
      shown.Add(RowColumn("b", column));
      continue;
    }
    stored.Add(RowColumn("b", column));
    if (rs.Fields(5).AsInt() != 0 && rs.Fields(6).AsInt() != 0) {
      source = rs.Fields(5).AsInt();
      field = rs.Fields(6).AsInt();
    }
    if (rs.Fields(4).AsInt() != 0)
      shown.Add("b." + billtable::Companion(rs.Fields(3).AsInt()));
    else
      shown.Add(billtable::LookupField(source, field, "b", column, kinds.Kind(column)));
  }
  shown.Append(stored);
  return shown;
}

// The head cells 0 to 9; cell 8 is the bill's state as a source of other bills.
std::string HeadFixedColumns(int32_t tableID) {
  return "a.l_id, a.l_billid, a.l_tableDetail, a.l_date, a.l_recordmen, a.l_Aid,"
         " coalesce(a.l_aidmen, ''),"
         // The several source bills taken over at once when there are any, else the one order.
         " case when coalesce(rtrim(a.l_DDMoreBill), '') = ''"
         "      then coalesce(a.l_DDbillid, 0)::text else a.l_DDMoreBill end,"
         " coalesce(a." +
         std::string(fulfilment::SourceStateColumn(tableID)) + ", 0), coalesce(a.l_VoucherID, 0)";
}
constexpr int kHeadFixedCount = 10;

constexpr std::string_view kBodyFixedColumns = "b.l_billid, b.l_fathertableid";
constexpr int kBodyFixedCount = 2;

// The body rows of ta_<tableID + 1> that the condition picks, laid out by the definitions.
Variant BodyRows(db::Connection& db, int32_t tableID, std::string_view condition,
                 std::string_view order, const db::Params& params) {
  const SelectList fields = BodyFields(db, tableID);
  db::Recordset rs = db.Execute("select " + std::string(kBodyFixedColumns) + fields.After() +
                                    " from " + Table(tableID + 1) + " as b where " +
                                    std::string(condition) + " order by " + std::string(order),
                                params);
  return GridFromRecordset(rs, kBodyFixedCount + fields.columns, CellRule::Billcore);
}

// The product column of the rows FillBillGridVM filters; l_0, which no table has, for another
// bill type.
int32_t ProductRowField(int32_t tableID) {
  for (const auto& bill : billset::billstorage::kProductRowBills)
    if (bill.bill == tableID) return bill.productField;
  return 0;
}

}  // namespace

Variant BillTable::FillBill(int32_t tableID, int32_t billid) {
  return WithoutTransaction(Variant(), [&](db::Connection& db, Variant& answer) {
    const SelectList fields = HeadFields(db, tableID);
    const int32_t bill = billtable::BillOrLowest(db, tableID, billid);
    db::Recordset rs =
        db.Execute("select " + HeadFixedColumns(tableID) + fields.After() + " from " +
                       Table(tableID) + " as a where a.l_billid = $1 order by a.l_id",
                   {bill});
    answer = GridFromRecordset(rs, kHeadFixedCount + fields.columns, CellRule::Billcore);
  });
}

Variant BillTable::FillBillGrid(int32_t tableID, int32_t billid) {
  return WithoutTransaction(Variant(), [&](db::Connection& db, Variant& answer) {
    const int32_t bill = billtable::BillOrLowest(db, tableID, billid);
    answer = BodyRows(db, tableID, "b.l_billid = $1", "b.l_id", {bill});
  });
}

// billid lists the bills, each followed by ","; the rows come bill by bill in number order.
Variant BillTable::FillBillDDMore(int32_t tableID, const std::string& billid) {
  return WithoutTransaction(Variant(), [&](db::Connection& db, Variant& answer) {
    const std::vector<int32_t> bills = server::ParseClosedIntList(billid);
    answer = BodyRows(db, tableID, "b.l_billid = any($1)", "b.l_billid, b.l_id",
                      {db::Param::IntArray(bills)});
  });
}

// Only the rows whose product hangs under a node of l_type 0 (or none) of the product tree.
Variant BillTable::FillBillGridVM(int32_t tableID, int32_t billid) {
  namespace chains = billset::orderchains;
  return WithoutTransaction(Variant(), [&](db::Connection& db, Variant& answer) {
    const int32_t bill = billtable::BillOrLowest(db, tableID, billid);
    const std::string condition =
        "b.l_billid = $1 and b." + billtable::Column(ProductRowField(tableID)) +
        " in (select p.l_id from " + Table(chains::kVmProductTable) +
        " as p where p.l_firstid in (select c.l_id from " + Table(chains::kVmCategoryTable) +
        " as c where coalesce(c.l_type, 0) = 0))";
    answer = BodyRows(db, tableID, condition, "b.l_id", {bill});
  });
}

Variant BillTable::FillSelectNumber(int32_t tableID, int32_t billid) {
  return server::frame::WithTransaction(Variant(), [&](db::Connection& db, Variant& answer) {
    db::Recordset rs = db.Execute(
        "select coalesce(a.l_DDbillid, 0), coalesce(a.l_DDNumberID, 0), b.l_DDdate from " +
            Table(tableID + 1) + " as a join " + Table(tableID) +
            " as b on a.l_billid = b.l_billid where a.l_billid = $1 order by a.l_id",
        {billid});
    answer = GridFromRecordset(rs, 3, CellRule::Billcore);
  });
}

}  // namespace koval
