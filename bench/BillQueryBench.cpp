// The bill query window over a million stored sales delivery bills (one line each, written with
// COPY into the delivered account set): the time to the first screen of lines through the
// window's model (the waiting program, the bill-list service's first slice, the lines laid out)
// against the raw SQL of the same query (a cursor's first screen, and every row as the original
// grid waited for), the time to fetch every line through the model, and the memory each takes.
//
//   bench_bill_query [bills]        (1000000 when not given)
#include <QApplication>
#include <QDate>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <pqxx/pqxx>
#include <string>

#include "bench/BenchClock.h"
#include "client/query/QueryBillModel.h"
#include "client/shell/CTradedeskApp.h"
#include "platform/db/Connection.h"
#include "platform/ui/MessageHook.h"
#include "tests/support/TestServer.h"
#include "tests/support/client/ClientInstall.h"

using namespace koval;

namespace {

constexpr int kDays = 730;
const QDate kFirstDay(2023, 1, 1);

double MillisSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// The bills, numbered in date order over two years, and their lines, streamed with COPY.
void WriteBills(const std::string& database, int bills) {
  const test::TestServer& server = test::TestServer::Get();
  pqxx::connection connection("host=" + server.host + " port=" + server.port + " user=" +
                              server.user + " password=" + server.password + " dbname=" + database);
  pqxx::work work(connection);
  {
    pqxx::stream_to heads(
        work, "ta_54",
        std::vector<std::string>{"l_tabledetail", "l_billid", "l_date", "l_billdateid", "l_aid",
                                 "l_recordmen", "ll_145", "ll_151", "l_ddbillid", "l_ddtag"});
    for (int bill = 1; bill <= bills; ++bill) {
      const int day = static_cast<int>(static_cast<int64_t>(bill - 1) * kDays / bills);
      const std::string date = kFirstDay.addDays(day).toString(Qt::ISODate).toStdString();
      heads << std::make_tuple(55, bill, date, bill, bill % 5 ? 1 : 0,
                               std::string(bill % 2 ? "张三" : "李四"), bill % 3 ? 7 : 8, 0, 0, 0);
    }
    heads.complete();
  }
  {
    pqxx::stream_to lines(
        work, "ta_55",
        std::vector<std::string>{"l_id", "l_billid", "l_fathertableid", "l_date", "l_230", "l_236",
                                 "l_239", "l_3079", "l_247", "l_1074"});
    const int products[] = {111, 112, 121};
    for (int bill = 1; bill <= bills; ++bill) {
      const int day = static_cast<int>(static_cast<int64_t>(bill - 1) * kDays / bills);
      const std::string date = kFirstDay.addDays(day).toString(Qt::ISODate).toStdString();
      const double quantity = 1 + bill % 7;
      lines << std::make_tuple(1, bill, 54, date, products[bill % 3], quantity, 0.0, 2.5,
                               quantity * 2.5, 31);
    }
    lines.complete();
  }
  work.commit();
  pqxx::nontransaction analyse(connection);
  analyse.exec("analyze ta_54");
  analyse.exec("analyze ta_55");
}

// The statement the bill-list service runs for the sales query's columns (the lookups of the
// product and warehouse lines and of the partner), over the whole period.
std::string SameQuery() {
  return "select a.l_billid, a.l_date, coalesce(a.l_BillDateID, 0), coalesce(a.l_aid, 0),"
         " (select s.l_20 from ta_9 as s where s.l_id = b.l_230 limit 1), b.l_236, b.l_239,"
         " b.l_3079, b.l_247,"
         " (select s.l_3013 from ta_72 as s where s.l_id = b.l_1074 limit 1),"
         " (select s.l_3011 from ta_70 as s where s.l_id = a.ll_145 limit 1), a.ll_151,"
         " b.l_230, b.l_1074, coalesce(a.l_DDbillid, 0), coalesce(a.l_DDTag, 0)"
         " from ta_55 as b join ta_54 as a on b.l_billid = a.l_billid"
         " where true and a.l_date >= '2023-01-01'::timestamp and a.l_date <= "
         "'2024-12-31'::timestamp"
         " order by a.l_date, a.l_BillDateID nulls first, b.l_billid, b.l_id";
}

// The raw SQL's first screen: a cursor over the statement, its first rows fetched.
double RawFirstScreen(const test::ClientInstall& client, int rows) {
  db::Connection db;
  client.accountSet().Open(db);
  const auto start = std::chrono::steady_clock::now();
  db.BeginTrans();
  db.Execute("declare lines no scroll cursor for " + SameQuery());
  db::Recordset screen = db.Execute("fetch " + std::to_string(rows) + " from lines");
  int read = 0;
  for (; !screen.IsEOF(); screen.MoveNext()) read += screen.Fields(0).AsInt() > 0;
  db.RollbackTrans();
  const double millis = MillisSince(start);
  if (read != rows) std::fprintf(stderr, "raw first screen read %d rows\n", read);
  return millis;
}

double RawWhole(const test::ClientInstall& client, int64_t& rows) {
  db::Connection db;
  client.accountSet().Open(db);
  const auto start = std::chrono::steady_clock::now();
  db::Recordset all = db.Execute(SameQuery());
  rows = 0;
  for (; !all.IsEOF(); all.MoveNext()) ++rows;
  return MillisSince(start);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int bills = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000000;
  ui::MessageRecorder messages;

  test::ClientInstall client;
  client.accountSet().Exec(
      "insert into ta_70 (l_id, l_Code, l_Grade, l_IsDetail, l_3011) values"
      " (7, '001', 1, 1, '甲公司'), (8, '002', 1, 1, '乙公司')");
  client.accountSet().Exec("insert into ta_72 (l_id, l_3013) values (31, '一号库')");
  client.accountSet().Exec(
      "insert into ta_9 (l_id, l_firstid, l_fathertableid, l_number, l_20, l_1245) values"
      " (111, 10000, 8, 1, '橙汁', 2.5), (112, 10000, 8, 2, '苹果汁', 4),"
      " (121, 20000, 8, 1, '绿茶', 10)");
  std::string rights = ",";
  for (auto ids = client.QueryAccountSet("select l_SmallPurivewID from TA_SmallPurview");
       !ids.IsEOF(); ids.MoveNext())
    rights += std::to_string(ids.Fields(0).AsInt()) + ",";
  const int clerk = client.AddOperator("王五", "secret", rights);
  if (!client.LogIn(clerk, "secret")) {
    std::fprintf(stderr, "login refused\n");
    return 1;
  }
  auto start = std::chrono::steady_clock::now();
  WriteBills(client.accountSet().name(), bills);
  std::printf("%d bills and lines written with COPY in %.0f ms\n", bills, MillisSince(start));

  const int screen = client::query::QueryBillModel::kFirstScreenRows;
  double raw = 1e300, model = 1e300, rawWhole = 1e300;
  long long modelGrowth = 0;
  int64_t rows = 0;
  for (int round = 0; round < 3; ++round) {
    raw = std::min(raw, RawFirstScreen(client, screen));
    client::query::QueryBillModel window;
    window.m_nQueryTableID = 88;
    window.m_strTitle = "销售明细查询";
    window.m_nSourceTableID = 55;
    window.OnInitDialog(kFirstDay.addDays(kDays - 1));
    window.m_dtStart = kFirstDay;
    const long long before = bench::ResidentBytes();
    start = std::chrono::steady_clock::now();
    if (!window.OnQuery() || window.List().LineCount() < screen) {
      std::fprintf(stderr, "the model's first screen failed\n");
      return 1;
    }
    model = std::min(model, MillisSince(start));
    // The first round's growth: later rounds reuse what the first one's memory left.
    if (round == 0) modelGrowth = bench::ResidentBytes() - before;
  }
  std::printf(
      "first screen (%d lines): raw SQL cursor %.1f ms, window model %.1f ms, ratio %.2f"
      " (target at most 2)\n",
      screen, raw, model, model / raw);
  std::printf("resident memory the first screen added: %.1f MB\n", modelGrowth / 1e6);

  for (int round = 0; round < 2; ++round) rawWhole = std::min(rawWhole, RawWhole(client, rows));
  std::printf("every line, raw SQL: %lld rows in %.0f ms\n", static_cast<long long>(rows),
              rawWhole);

  client::query::QueryBillModel window;
  window.m_nQueryTableID = 88;
  window.m_strTitle = "销售明细查询";
  window.m_nSourceTableID = 55;
  window.OnInitDialog(kFirstDay.addDays(kDays - 1));
  window.m_dtStart = kFirstDay;
  const long long before = bench::ResidentBytes();
  start = std::chrono::steady_clock::now();
  window.OnQuery();
  window.List().FetchAll();
  const double all = MillisSince(start);
  std::printf(
      "every line through the window model: %d lines in %.0f ms (%d calls),"
      " %.1f MB held; peak resident %.1f MB\n",
      window.List().LineCount(), all, window.List().Calls(),
      (bench::ResidentBytes() - before) / 1e6, bench::PeakResidentBytes() / 1e6);
  return 0;
}
