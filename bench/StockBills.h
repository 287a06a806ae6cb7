#pragma once
// Bills of the delivered bill set written in bulk with COPY, for the benchmarks that need an
// account set of years: each bill a head row and its lines, every value given as text.
#include <pqxx/pqxx>
// The table writer is the one COPY writer of this client library that takes lines of any
// number of values; it is marked deprecated there.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <pqxx/tablewriter>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/TestServer.h"

namespace koval::bench {

using Values = std::vector<std::string>;

// Each bill's head carries its date and warehouse; its lines repeat the date.
struct BillStream {
  int32_t bill = 0;  // the head table's id; its lines lie in bill + 1
  std::string warehouseColumn;
  Values lineColumns;  // beside l_id, l_billid, l_fathertableid and l_date
  std::function<std::string(int32_t billid)> date;
  std::function<int32_t(int32_t billid)> warehouse;
  std::function<Values(int32_t billid, int32_t line)> line;
};

// One line of COPY text: the values carry no tab, newline or backslash.
inline std::string CopyLine(const Values& values) {
  std::string line;
  for (const std::string& value : values) line += (line.empty() ? "" : "\t") + value;
  return line;
}

inline std::string ConnectionText(const std::string& database) {
  const test::TestServer& server = test::TestServer::Get();
  return ("host=" + server.host + " port=" + server.port + " user=" + server.user +
          " password=" + server.password + " dbname=" + database);
}

// Bills numbered from 1 to bills, each of linesPerBill lines, in one transaction.
inline void CopyBills(const std::string& database, const BillStream& s, int32_t bills,
                      int32_t linesPerBill) {
  pqxx::connection connection(ConnectionText(database));
  pqxx::work work(connection);
  const std::string heads = "ta_" + std::to_string(s.bill);
  const std::string lines = "ta_" + std::to_string(s.bill + 1);
  {
    Values columns{"l_tabledetail", "l_billid", "l_date", s.warehouseColumn};
    pqxx::tablewriter out(work, heads, columns.begin(), columns.end());
    for (int32_t b = 1; b <= bills; ++b) {
      Values row{std::to_string(s.bill + 1), std::to_string(b), s.date(b),
                 std::to_string(s.warehouse(b))};
      out.write_raw_line(CopyLine(row));
    }
    out.complete();
  }
  {
    Values columns{"l_id", "l_billid", "l_fathertableid", "l_date"};
    columns.insert(columns.end(), s.lineColumns.begin(), s.lineColumns.end());
    pqxx::tablewriter out(work, lines, columns.begin(), columns.end());
    for (int32_t b = 1; b <= bills; ++b)
      for (int32_t l = 1; l <= linesPerBill; ++l) {
        Values row{std::to_string(l), std::to_string(b), std::to_string(s.bill), s.date(b)};
        for (std::string& value : s.line(b, l)) row.push_back(std::move(value));
        out.write_raw_line(CopyLine(row));
      }
    out.complete();
  }
  work.exec("analyze " + heads);
  work.exec("analyze " + lines);
  work.commit();
}

}  // namespace koval::bench

#pragma GCC diagnostic pop
