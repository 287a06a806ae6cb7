#pragma once
// What the tests of BillTable's bill-set services share: rows written straight into the delivered
// tables, chosen cells of a grid answer, and the failure a call without a login gives.
#include <string>
#include <vector>

#include "tests/server/bills/BillTableFixture.h"

namespace koval::test {

class BillSetsFixture : public BillTableFixture {
 protected:
  // One row of ta_<table>: the columns named, with their values bound.
  void Put(int32_t table, const std::string& columns, const db::Params& values) {
    std::string marks;
    for (size_t i = 1; i <= values.size(); ++i) marks += (i > 1 ? ", $" : "$") + std::to_string(i);
    accountSet_.Exec("insert into ta_" + S(table) + " (" + columns + ") values (" + marks + ")",
                     values);
  }
  // A bill head of ta_<table>: number, date, audit flag, and further columns with their values.
  void PutHead(int32_t table, int32_t number, const std::string& date, int32_t aid = 0,
               const std::string& columns = "", const db::Params& values = {}) {
    db::Params all{number, table + 1, date, "张三", aid};
    all.insert(all.end(), values.begin(), values.end());
    Put(table,
        "l_billid, l_tableDetail, l_date, l_recordmen, l_Aid" +
            (columns.empty() ? "" : ", " + columns),
        all);
  }
  // A body row of ta_<rows>: bill number, row number, and further columns.
  void PutRow(int32_t rows, int32_t bill, int32_t row, const std::string& columns,
              const db::Params& values) {
    db::Params all{bill, row, rows - 1};
    all.insert(all.end(), values.begin(), values.end());
    Put(rows, "l_billid, l_id, l_fathertableid, " + columns, all);
  }

  // The chosen cells of every row of a grid answer, joined by "|"; "not a grid" for none.
  static Lines Cells(const Variant& answer, const std::vector<int>& columns) {
    auto grid = PackedGrid::FromVariant(answer);
    if (!grid) return {"not a grid"};
    Lines lines;
    for (int r = 0; r < grid->Rows(); ++r) {
      std::string line;
      for (int c : columns) line += (line.empty() ? "" : "|") + grid->CellString(r, c);
      lines.push_back(line);
    }
    return lines;
  }
};

}  // namespace koval::test
