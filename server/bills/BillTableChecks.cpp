// Quantity checks before a bill is saved: whether its rows would take more of an item out of a
// warehouse than is in stock, or more than a project's plan. The stock and plan figures come
// from the stock procedures of the account set (p_CPKC, p_YLKC, p_CPKC_rk, p_YLKC_rk, their rk1
// forms and p_checkxmcount), called with bound arguments; each answers a row when the quantity
// offends. The work tables of a check are TEMP tables of its own transaction.
#include <cmath>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "common/serverframe/MethodFrame.h"
#include "platform/db/Error.h"
#include "platform/text/Figure.h"
#include "platform/text/Trim.h"
#include "server/base/BillSetNumbers.h"
#include "server/base/ColumnRoom.h"
#include "server/base/FrameAnswers.h"
#include "server/base/IntListText.h"
#include "server/base/MyClass.h"
#include "server/base/RowsBeyondBound.h"
#include "server/bills/BillTable.h"
#include "server/bills/BillTableSql.h"

namespace koval {
namespace {

namespace storage = billset::billstorage;
using billtable::Column;
using billtable::Table;

// One row of CPID: item, warehouse, count and quantity (a project check reads item and quantity
// only). The count is a figure like the quantity: a product's count past 2^31 or with a fraction
// is compared whole.
struct QuantityRow {
  int32_t item = 0;
  int32_t warehouse = 0;
  double count = 0;
  double quantity = 0;
};

// CPID: rows each closed by ";", their parts separated by ","; the ids, then the count and the
// quantity, each read as its whole figure, and a part missing or blank reads as 0. A stock row's
// quantity is the rest of the row (thousands marks read past); a plan row's parts after its second
// are not read. A part that is no figure, or an id with decimals or beyond the range of an
// integer, is refused, naming its row and part: a check never passes a quantity it cannot compare.
std::vector<QuantityRow> ReadQuantityRows(std::string_view CPID, bool withWarehouse) {
  std::vector<QuantityRow> rows;
  for (std::string_view rest : server::WalkEntries(CPID, ';')) {
    const size_t number = rows.size() + 1;
    auto next = [&rest] {
      const size_t comma = rest.find(',');
      const std::string_view part = rest.substr(0, comma);
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
      return part;
    };
    auto integer = [number](std::string_view part, std::string_view name) {
      return server::CheckedIntegerPart(part, [&] { return server::RowField(number, name); });
    };
    auto real = [number](std::string_view part, std::string_view name) {
      return server::CheckedFigure(part, [&] { return server::RowField(number, name); });
    };
    QuantityRow row;
    row.item = integer(next(), "产品");
    if (withWarehouse) {
      row.warehouse = integer(next(), "仓库");
      row.count = real(next(), "件数");
      row.quantity = real(rest, "数量");
    } else {
      row.quantity = real(next(), "数量");
    }
    rows.push_back(row);
  }
  return rows;
}

// Products (their category's l_type 0, or an item not found) are kept by whole count, materials
// by quantity; both count the rows' quantity (数量).
bool IsProduct(db::Connection& db, int32_t item) {
  db::Recordset rs = db.Execute("select coalesce(c.l_type, 0) from " + Table(storage::kItemTable) +
                                    " as i join " + Table(storage::kItemCategoryTable) +
                                    " as c on i.l_firstid = c.l_id where i.l_id = $1 limit 1",
                                {item});
  return rs.IsEOF() || rs.Fields(0).AsInt() == 0;
}

std::string ItemName(db::Connection& db, int32_t item) {
  std::string name;
  for (int32_t field : storage::kItemNameFields)
    name += (name.empty() ? "" : " || ") + ("coalesce(" + Column(field) + "::text, '')");
  db::Recordset rs = db.Execute(
      "select " + name + " from " + Table(storage::kItemTable) + " where l_id = $1 limit 1",
      {item});
  return rs.IsEOF() ? std::string() : rs.Fields(0).AsText();
}

// True when the procedure answers a row; `first` then holds its first column.
bool Offends(db::Connection& db, std::string_view procedure, const db::Params& args,
             db::Recordset* first = nullptr) {
  std::string call = "select * from " + std::string(procedure) + "(";
  for (size_t i = 1; i <= args.size(); ++i) call += (i > 1 ? ", $" : "$") + std::to_string(i);
  db::Recordset rs = db.Execute(call + ")", args);
  const bool offends = !rs.IsEOF();
  if (first) *first = std::move(rs);
  return offends;
}

// A TEMP table of the check's transaction; the pooled session is reset before its next use.
void MakeWorkTable(db::Connection& db, std::string_view name, std::string_view columns) {
  db.Execute("drop table if exists pg_temp." + std::string(name));
  db.Execute("create temp table " + std::string(name) + " (" + std::string(columns) +
             ") on commit drop");
  db.MarkSessionState();
}

// How a checked bill type moves stock: in, out, or both ways (a transfer).
enum class StockMove { In, Out, Transfer };

StockMove MoveOf(const storage::StockBill& bill) {
  if (bill.IsTransfer()) return StockMove::Transfer;
  return bill.BringsIn() ? StockMove::In : StockMove::Out;
}

// Every stock bill of the bill set, read with the roles the stock procedures count it by, and
// the two tables of another layout checked as issues.
const storage::StockBill& StockBillOf(int32_t tableID) {
  for (std::span<const storage::StockBill> bills :
       {std::span<const storage::StockBill>(storage::kStockBills),
        std::span<const storage::StockBill>(storage::kCheckedOnlyBills)})
    for (const storage::StockBill& bill : bills)
      if (bill.bill == tableID) return bill;
  throw db::Error("此单据类型不做库存检查: " + std::to_string(tableID));
}

// The stored rows of the bill enter the work table as taken away (the receiving side of a
// transfer as they stand), each with its own row number when tag is 0, the count being the
// quantity as stored. A transfer's rows leave their issuing warehouse when dbTag is 0.
void AddStoredRows(db::Connection& db, const storage::StockBill& bill, int32_t billid, int32_t tag,
                   int32_t dbTag) {
  const bool transfer = MoveOf(bill) == StockMove::Transfer;
  const bool asStored = transfer && dbTag != 0;
  const std::string sign = asStored ? "" : "-";
  const std::string warehouse =
      bill.warehouseInRow
          ? "a." + Column(bill.warehouse)
          : "b." + billtable::HeadColumn(transfer && dbTag == 0 ? bill.issuing : bill.warehouse);
  db.Execute(
      "insert into stock_check_rows (l_id, l_CKID, l_Count, l_FSL, l_number) select a." +
          Column(bill.product) + ", " + warehouse + ", " + sign + "a." + Column(bill.quantity) +
          ", " + sign + "a." + Column(bill.quantity) + ", " + (tag == 0 ? "a.l_id" : "0") +
          " from " + Table(bill.bill + 1) + " as a" +
          (bill.warehouseInRow ? std::string()
                               : " join " + Table(bill.bill) + " as b on a.l_billid = b.l_billid") +
          " where a.l_billid = $1",
      {billid});
}

// Which summed change of an item and warehouse offends: less stock where the bill type brings
// stock in, more taken where it takes stock out, any change on a transfer.
std::string OffendingChange(StockMove move) {
  switch (move) {
    case StockMove::In:
      return "sum(coalesce(l_Count, 0)) < 0 or sum(coalesce(l_FSL, 0)) < 0";
    case StockMove::Out:
      return "sum(coalesce(l_Count, 0)) > 0 or sum(coalesce(l_FSL, 0)) > 0";
    default:
      return "sum(coalesce(l_Count, 0)) <> 0 or sum(coalesce(l_FSL, 0)) <> 0";
  }
}

struct StockChange {
  int32_t item;
  int32_t warehouse;
  double count;
  double quantity;
};

std::vector<StockChange> OffendingChanges(db::Connection& db, StockMove move) {
  db::Recordset rs = db.Execute(
      "select l_id, l_CKID, sum(coalesce(l_Count, 0)), sum(coalesce(l_FSL, 0)) "
      "from stock_check_rows group by l_id, l_CKID having " +
      OffendingChange(move) + " order by max(l_number), l_id, l_CKID");
  std::vector<StockChange> changes;
  for (; !rs.IsEOF(); rs.MoveNext())
    changes.push_back({rs.Fields(0).AsInt(), rs.Fields(1).AsInt(), rs.Fields(2).AsDouble(),
                       rs.Fields(3).AsDouble()});
  return changes;
}

// The line of entry n when the change would leave the stock below zero on the bill's date (the
// rk procedures) or, asked only while nothing has been listed, over every bill (rk1).
std::string NegativeStockLine(db::Connection& db, int32_t n, const StockChange& change,
                              const std::string& date, bool askEveryDate) {
  const bool product = IsProduct(db, change.item);
  const std::string procedure = product ? "p_CPKC" : "p_YLKC";
  const db::Params args = {change.item, change.warehouse, product ? change.count : change.quantity,
                           date};
  db::Recordset stock;
  if (!Offends(db, procedure + "_rk", args, &stock) &&
      !(askEveryDate && Offends(db, procedure + "_rk1", args, &stock)))
    return {};
  return "第" + std::to_string(n) + "行" + ItemName(db, change.item) +
         "数量保存后将产生负库存,现有库存数量为" + text::FigureText(stock.Fields(0).AsDouble()) +
         "\n";
}

// A check that did not complete (a failed statement, a table it does not check) answers a line
// as an offending row does, so the save it guards is refused; the call is marked failed.
constexpr std::string_view kCheckFailed = "数量检查未能完成,不能保存单据!\n";

Variant Checked(const server::FrameWork& work) {
  return server::frame::AnswerIfCompleted({.transaction = true}, work,
                                          Variant::Text(std::string(kCheckFailed)));
}

// The bill's date as the stock is counted up to it; refused when it is no date.
std::string CheckDate(const std::string& Date) {
  return server::CheckedDate(Date, "单据日期").text();
}

// The rows (numbered from 1) that would take more than the stock of their item in their
// warehouse up to the date, the bill's own stored rows left out: a product's whole count, a
// material's quantity, each row on its own against the stock's quantity (数量), as p_CPKC and
// p_YLKC answer it. One statement for every row: the rows' items are read once, by index,
// whatever their number.
std::vector<int32_t> RowsOverStock(db::Connection& db, const std::vector<QuantityRow>& rows,
                                   const std::string& date, int32_t billid, int32_t detail) {
  std::vector<int32_t> items, warehouses;
  std::vector<double> counts, quantities;
  for (const QuantityRow& row : rows) {
    items.push_back(row.item);
    warehouses.push_back(row.warehouse);
    counts.push_back(row.count);
    quantities.push_back(row.quantity);
  }
  const std::string tolerance = "0.00000001";
  db::Recordset rs = db.Execute(
      "with r as (select * from unnest($1::int[], $2::int[], $3::float8[], $4::float8[])"
      "  with ordinality as r (l_item, l_ck, l_count, l_quantity, l_number)),"
      " s as (select m.l_item, m.l_ck, sum(m.l_count) as l_count"
      "  from p_items_moves($1::int[]) as m"
      "  where m.l_date <= coalesce(nullif(trim($5), ''), '1900-01-01')::timestamp"
      "  and (m.l_table, m.l_billid) is distinct from ($6, $7) group by 1, 2)"
      " select r.l_number from r left join s on s.l_item = r.l_item and s.l_ck = r.l_ck"
      " where case when coalesce((select c.l_type from " +
          Table(storage::kItemTable) + " as i join " + Table(storage::kItemCategoryTable) +
          " as c on i.l_firstid = c.l_id where i.l_id = r.l_item limit 1), 0) = 0"
          " then r.l_count > coalesce(s.l_count, 0) + " +
          tolerance + " else r.l_quantity > coalesce(s.l_count, 0) + " + tolerance +
          " end order by r.l_number",
      {db::Param::IntArray(items), db::Param::IntArray(warehouses), db::Param::RealArray(counts),
       db::Param::RealArray(quantities), date, detail, billid});
  std::vector<int32_t> numbers;
  for (; !rs.IsEOF(); rs.MoveNext()) numbers.push_back(rs.Fields(0).AsInt());
  return numbers;
}

}  // namespace

Variant BillTable::CheckCK(const std::string& Date, const std::string& CPID, int32_t billid,
                           int32_t tableID) {
  return Checked([&](db::Connection& db, Variant& answer) {
    const std::vector<QuantityRow> rows = ReadQuantityRows(CPID, true);
    std::string lines;
    if (!rows.empty())
      for (int32_t n : server::NamingRowsBeyondBound(
               db, [&] { return RowsOverStock(db, rows, CheckDate(Date), billid, tableID + 1); }))
        lines += "  第" + std::to_string(n) + "行的产品数量大于现有库存数量,\n";
    answer = Variant::Text(lines);
  });
}

// tag 0 checks taking the bill's stored rows away; any other tag the rows of CPID in their
// place. Once a line is written, the rk1 procedures are no longer asked.
Variant BillTable::CheckCK_RKD(const std::string& Date, const std::string& CPID, int32_t billid,
                               int32_t tag, int32_t tableID, int32_t dbTag) {
  return Checked([&](db::Connection& db, Variant& answer) {
    const storage::StockBill& bill = StockBillOf(tableID);
    const std::string date = CheckDate(Date);
    MakeWorkTable(db, "stock_check_rows",
                  "l_id int, l_CKID int, l_Count double precision, l_FSL double precision,"
                  " l_number int");
    if (tag != 0) {
      int32_t n = 0;
      for (const QuantityRow& row : ReadQuantityRows(CPID, true))
        db.Execute(
            "insert into stock_check_rows (l_id, l_CKID, l_Count, l_FSL, l_number) "
            "values ($1, $2, $3, $4, $5)",
            {row.item, row.warehouse, row.count, row.quantity, ++n});
    }
    AddStoredRows(db, bill, billid, tag, dbTag);

    std::string lines;
    int32_t n = 0;
    const StockMove move = MoveOf(bill);
    for (StockChange change : OffendingChanges(db, move)) {
      if (move != StockMove::In) {
        change.count = -change.count;
        change.quantity = -change.quantity;
      }
      lines += NegativeStockLine(db, ++n, change, date, lines.empty());
    }
    answer = Variant::Text(lines);
  });
}

// At most one line: the first row the plan procedure answers.
Variant BillTable::RQ_CheckCK(const std::string& CPID, int32_t billid, int32_t XMID) {
  return Checked([&](db::Connection& db, Variant& answer) {
    MakeWorkTable(db, "plan_check_rows",
                  "l_id int, l_Count double precision, l_FSL double precision, l_number int");
    int32_t n = 0;
    for (const QuantityRow& row : ReadQuantityRows(CPID, false))
      db.Execute("insert into plan_check_rows (l_id, l_Count, l_number) values ($1, $2, $3)",
                 {row.item, row.quantity, ++n});
    db::Recordset bit = db.Execute(
        "select coalesce(l_bit, 2) from ta_tablestruct where l_id = $1 order by l_number limit 1",
        {storage::kPlanDecimalsField});
    const int decimals = bit.IsEOF() ? 2 : bit.Fields(0).AsInt();

    db::Recordset excess;
    std::string line;
    if (Offends(db, "p_checkxmcount", {XMID, billid}, &excess)) {
      const double amount = excess.Fields(1).AsDouble();
      const std::string text = MyClass().FormatFigure(amount, decimals);
      line = "第" + std::to_string(excess.Fields(0).AsInt()) + "行数量保存后将超过计划数，超出" +
             text + ",\n";
    }
    answer = Variant::Text(line);
  });
}

}  // namespace koval
