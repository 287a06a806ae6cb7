/*
 * Lists stored stock bill rows whose figures reach the bound, as text for the operator. For each
 * bill type it takes the figure fields in turn, passes over columns the database lacks, and
 * queries the rest for offending rows. One count of named rows runs through the whole search.
 */
#include "server/base/RowsBeyondBound.h"

#include <vector>

#include "platform/text/Figure.h"
#include "server/base/BillSetNumbers.h"
#include "server/base/DefinitionNames.h"

namespace koval::server {
namespace {

namespace storage = billset::billstorage;

constexpr int kRowsNamed = 5;

// The figure fields of a stock bill's rows that the reports sum.
std::vector<int32_t> FigureFields(const storage::StockBill& bill) {
  std::vector<int32_t> fields;
  for (int32_t field : {bill.quantity, bill.secondQuantity, bill.price, bill.amount, bill.cost})
    if (field != 0) fields.push_back(field);
  return fields;
}

}  // namespace

std::string RowsBeyondBound(db::Connection& db) {
  const std::string bound = "1e" + std::to_string(text::kFigureDigits);
  std::string rows;
  int named = 0;
  for (const storage::StockBill& bill : storage::kStockBills) {
    // The rows lie in the table numbered one above the bill type: type 10 has them in that of 11,
    // while its name is read under 10.
    const std::string table = DataTableName(bill.bill + 1);
    for (int32_t field : FigureFields(bill)) {
      const std::string column = FieldColumnName(field);
      // A bill type or a field deleted since has nothing to name.
      if (db.Execute("select 1 from pg_attribute where attrelid = to_regclass($1) and attname = $2"
                     " and not attisdropped",
                     {table, column})
              .IsEOF())
        continue;
      // PostgreSQL ranks NaN above all numbers and abs makes -Infinity positive, so >= finds
      // figures that are not finite too; NULL never matches.
      db::Recordset rs = db.Execute(
          "select coalesce((select rtrim(l_name) from ta_tablename where l_id = $1 limit 1), ''),"
          " a.l_billid, a.l_id,"
          " coalesce((select rtrim(L_FliedName) from ta_tablestruct where l_id = $2 limit 1), ''),"
          " a." +
              SqlName(column) + "::text from " + SqlName(table) + " as a where abs(a." +
              SqlName(column) + ") >= " + bound + " order by a.l_billid, a.l_id limit " +
              std::to_string(kRowsNamed),
          {bill.bill, field});
      // The query's limit holds for one column only; `named` holds for all: after 3 rows from one
      // column, 2 more fit.
      for (; !rs.IsEOF() && named < kRowsNamed; rs.MoveNext(), ++named)
        rows += rs.Fields(0).AsText() + "第" + rs.Fields(1).AsText() + "号单据第" +
                rs.Fields(2).AsText() + "行的" + rs.Fields(3).AsText() + ": " +
                rs.Fields(4).AsText() + "\n";
    }
  }
  return rows;
}

}  // namespace koval::server
