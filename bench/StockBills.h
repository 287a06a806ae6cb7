#pragma once
// Bills of the delivered bill set written in bulk for the benchmarks that need an account set of
// years: each bill type's heads and lines by one INSERT ... SELECT over generate_series, the
// values given as SQL expressions of the bill number b and the line number l.
#include <string>
#include <utility>
#include <vector>

#include "tests/support/AccountSet.h"

namespace koval::bench {

struct BillSeries {
  int32_t bill = 0;  // the head table's id; its lines lie in bill + 1
  std::string warehouseColumn;
  std::string warehouse;  // of b
  std::string date;       // of b, a timestamp; the lines repeat it
  std::vector<std::pair<std::string, std::string>> lineColumns;  // beside l_id, l_billid,
                                                                 // l_fathertableid and l_date; of
                                                                 // b and l
};

// Bills numbered from 1 to bills, each of linesPerBill lines.
inline void InsertBills(const test::AccountSet& set, const BillSeries& s, long bills,
                        int linesPerBill) {
  const std::string heads = "ta_" + std::to_string(s.bill);
  const std::string lines = "ta_" + std::to_string(s.bill + 1);
  const std::string numbers =
      " from generate_series(1::bigint, " + std::to_string(bills) + ") as b";
  set.Exec("insert into " + heads + " (l_tabledetail, l_billid, l_date, " + s.warehouseColumn +
           ") select " + std::to_string(s.bill + 1) + ", b, " + s.date + ", " + s.warehouse +
           numbers);
  std::string columns = "l_id, l_billid, l_fathertableid, l_date", values;
  for (const auto& [column, value] : s.lineColumns) {
    columns += ", " + column;
    values += ", " + value;
  }
  set.Exec("insert into " + lines + " (" + columns + ") select l, b, " + std::to_string(s.bill) +
           ", " + s.date + values + numbers + ", generate_series(1, " +
           std::to_string(linesPerBill) + ") as l");
  set.Exec("analyze " + heads + "; analyze " + lines);
}

}  // namespace koval::bench
