// Saving a new purchase receipt (bill type 14) of 10 and of 100 rows through SaveBillData against
// the raw SQL save of the same rows: one transaction that takes the bill type's number lock,
// reads the largest number plus one and inserts the head and every row with bound values. Then
// the same at 8 workstations saving at once (8 processes of this program, each with its own
// server sessions): bills saved per second through the service against the raw save. Both in
// alternating rounds, medians; the table holds a number of stored bills first.
//
//   bench_bill_save [stored bills]        (100000 when not given)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchClock.h"
#include "bench/StockBills.h"
#include "common/BillSaveRecord.h"
#include "platform/com/CreateObject.h"
#include "platform/db/Connection.h"
#include "server/base/NextTableId.h"
#include "server/bills/IBillTable.h"
#include "tests/support/AccountSet.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestServer.h"
#include "tests/support/Workstation.h"

using namespace koval;

namespace {

constexpr int32_t kReceipt = 14;
constexpr int32_t kProduct = 50004;
constexpr int kWorkstations = 8;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "bench_bill_save: %s\n", what.c_str());
  std::exit(1);
}

// Supplier 1, warehouse 1, no project.
const std::string kHead = "1,1,0,";

// Product, quantity, second quantity, unit price, amount.
std::string Grid(int rows) {
  std::string grid;
  for (int r = 0; r < rows; ++r)
    grid += std::to_string(kProduct) + "," + std::to_string(r % 7 + 1) + ",0,3.5," +
            std::to_string((r % 7 + 1) * 3.5) + ",\t;";
  return grid;
}

void ServiceSave(const std::string& grid) {
  BillSaveRecord record;
  record.IsNew = 1;
  record.Date = "2024-03-05";
  record.RecordMen = "制单人";
  auto bills = com::CreateInstance<IBillTable>("Billcore.BillTable");
  if (!bills) Fail("Billcore.BillTable cannot be created");
  Variant number = bills->SaveBillData(kReceipt, record.ToVariant(), grid, kHead, "", "");
  if (bills.Failed() || !number.isInt() || number.asInt() <= 0) Fail("SaveBillData failed");
}

// The hand-written save: the head, then every row in one statement.
void RawSave(const std::string& database, int rows) {
  db::Connection db;
  test::TestServer::Get().Open(db, database);
  db.BeginTrans();
  server::LockTableIds(db, "ta_14");
  const int32_t bill =
      db.Execute("select coalesce(max(l_billid), 0) + 1 from ta_14").Fields(0).AsInt();
  db.Execute(
      "insert into ta_14 (l_tableDetail, l_billid, l_date, l_recordmen, l_Aid, l_DDbillid,"
      " l_DDTag, l_DDMoreBill, l_SaveDate, l_DDdate, ll_1, ll_2, ll_13)"
      " values (15, $1, $2, $3, 0, 0, 0, '', localtimestamp, '1900-01-01', $4, $5, $6)",
      {bill, "2024-03-05", "制单人", 1, 1, 0});
  std::string sql =
      "insert into ta_15 (l_billid, l_fathertableid, l_id, l_date, l_DDbillid, l_DDNumberID,"
      " l_DDTag, l_88, l_72, l_75, l_3017, l_2017) values ";
  db::Params params{bill, "2024-03-05"};
  for (int r = 0; r < rows; ++r) {
    const size_t p = params.size();
    auto at = [p](int k) { return "$" + std::to_string(p + k); };
    sql += (r ? ", (" : "(") + std::string("$1, 14, ") + at(1) + ", $2::timestamp, 0, 0, 0, " +
           at(2) + ", " + at(3) + ", " + at(4) + ", " + at(5) + ", " + at(6) + ")";
    params.push_back(r + 1);
    params.push_back(kProduct);
    params.push_back(r % 7 + 1);
    params.push_back(0.0);
    params.push_back(3.5);
    params.push_back((r % 7 + 1) * 3.5);
  }
  db.Execute(sql, params);
  db.CommitTrans();
}

// Median microseconds per call of each, called in turn so that both meet the same load of the
// machine.
template <class A, class B>
std::pair<double, double> InTurn(int n, A&& a, B&& b) {
  for (int i = 0; i < 5; ++i) a(), b();
  const auto [first, second] = bench::InTurns(n, a, b);
  return {first * 1000, second * 1000};
}

// A workstation's process: one save to warm up, "ready", then `count` saves once told "go".
int Worker(const std::string& mode, const std::string& database, int rows, int count) {
  const std::string grid = Grid(rows);
  auto save = [&] {
    if (mode == "service")
      ServiceSave(grid);
    else
      RawSave(database, rows);
  };
  save();
  std::printf("ready\n");
  std::fflush(stdout);
  std::string go;
  if (!std::getline(std::cin, go) || go != "go") return 1;
  for (int i = 0; i < count; ++i) save();
  std::printf("done\n");
  std::fflush(stdout);
  return 0;
}

// Bills per second of `workstations` processes saving `count` bills each at once.
double Throughput(const std::string& mode, const std::string& database, int rows, int count,
                  int workstations) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  std::vector<std::unique_ptr<test::ChildProcess>> children;
  for (int i = 0; i < workstations; ++i)
    children.push_back(std::make_unique<test::ChildProcess>(std::vector<std::string>{
        self, "--worker", mode, database, std::to_string(rows), std::to_string(count)}));
  for (auto& child : children)
    if (child->ReadLine() != "ready") Fail("a " + mode + " workstation did not start");
  const auto start = std::chrono::steady_clock::now();
  for (auto& child : children) child->WriteLine("go");
  for (auto& child : children)
    if (child->ReadLine() != "done" || child->Wait() != 0)
      Fail("a " + mode + " workstation failed");
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  return workstations * count / elapsed.count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 6 && std::string(argv[1]) == "--worker")
    return Worker(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]));
  const long stored = bench::SizeArgument(argc, argv, 100000);

  test::AccountSet accountSet;
  test::Workstation workstation(accountSet.ztId());
  const std::string& database = accountSet.name();
  bench::BillSeries receipts{kReceipt, "ll_2", "1",
                             "(date '2024-01-01' + (b % 360)::int)::timestamp"};
  receipts.lineColumns = {{"l_88", std::to_string(kProduct)},
                          {"l_72", "l % 7 + 1"},
                          {"l_3017", "3.5"},
                          {"l_2017", "(l % 7 + 1) * 3.5"}};
  bench::InsertBills(accountSet, receipts, stored, 10);
  std::printf("%ld purchase receipts of 10 rows stored first\n", stored);

  std::printf("one workstation, a new purchase receipt per call:\n");
  const auto [call, bare] = InTurn(
      300, [] { com::CreateInstance<IBillTable>("Billcore.BillTable")->billid(kReceipt); },
      [&] {
        db::Connection db;
        test::TestServer::Get().Open(db, database);
        db.Execute("select coalesce(max(l_billid), 0) + 1 from ta_14");
      });
  auto kept = com::CreateInstance<IBillTable>("Billcore.BillTable");
  const auto [keptCall, keptBare] = InTurn(
      300, [&] { kept->billid(kReceipt); },
      [&] {
        db::Connection db;
        test::TestServer::Get().Open(db, database);
        db.Execute("select coalesce(max(l_billid), 0) + 1 from ta_14");
      });
  std::printf(
      "  (a call of one statement, billid: %.0f us, %.0f us on an object made once; the"
      " statement alone %.0f us)\n",
      call, keptCall, (bare + keptBare) / 2);
  for (int rows : {10, 100}) {
    const std::string grid = Grid(rows);
    const int n = rows == 10 ? 300 : 100;
    const auto [service, raw] = InTurn(
        n, [&] { ServiceSave(grid); }, [&] { RawSave(database, rows); });
    std::printf(
        "  %3d rows: SaveBillData %8.0f us, raw SQL %8.0f us (medians of %d in turn): ratio %.2f"
        " (target at most %s); less a call's own cost %.2f\n",
        rows, service, raw, n, service / raw, rows == 10 ? "1.5" : "1.2",
        (service - (call - bare)) / raw);
    bench::Figure("save-" + std::to_string(rows) + ".service", service / 1000, "ms");
    bench::Figure("save-" + std::to_string(rows) + ".raw", raw / 1000, "ms");
  }

  const int count = 60;
  std::printf("%d workstations at once, %d bills of 10 rows each:\n", kWorkstations, count);
  std::vector<double> services, raws;
  for (int round = 0; round < 3; ++round) {
    services.push_back(Throughput("service", database, 10, count, kWorkstations));
    raws.push_back(Throughput("raw", database, 10, count, kWorkstations));
  }
  const double service = bench::Median(services), raw = bench::Median(raws);
  std::printf(
      "  SaveBillData %8.0f bills/s, raw SQL %8.0f bills/s (medians of 3 rounds in turn)  %.0f%%"
      " of raw (target at least 95%%)\n",
      service, raw, 100 * service / raw);
  bench::Figure("workstations.service", service, "bills/s");
  bench::Figure("workstations.raw", raw, "bills/s");
  return 0;
}
