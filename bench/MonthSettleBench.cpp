// Settling a month of bill lines (half purchase-receipt lines, half issue lines, ten to a bill,
// 200 lines per product, written by INSERT ... SELECT) through MonthSettle's Settle, against one
// set-based statement that computes the same weighted-average costs: each product's average of
// the month's receipts, the issues costed at it, and the balance carried out, on the server
// session Settle is given. Both answers are compared, and the peak memory of this process and of
// the server sessions is printed.
//
//   bench_month_settle [lines]        (1000000 when not given)
#include <sys/types.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchClock.h"
#include "bench/ServiceSession.h"
#include "bench/StockBills.h"
#include "platform/com/CreateObject.h"
#include "platform/db/Connection.h"
#include "server/period/IMonthSettle.h"
#include "tests/support/AccountSet.h"
#include "tests/support/Workstation.h"

using namespace koval;

namespace {

constexpr int32_t kFirstProduct = 100000;
constexpr int kLinesPerProduct = 200;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "bench_month_settle: %s\n", what.c_str());
  std::exit(1);
}

// The test workstation's account set starts on 1 January of this year: its first month.
int ThisYear() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

// Lines of product and quantity; a receipt's also of unit price and amount. The prices vary, so
// the averages are weighted.
bench::BillSeries Series(int year, int32_t bill, const std::string& warehouse, long products,
                         bool receipt) {
  const std::string product =
      std::to_string(kFirstProduct) + " + (b * 10 + l) % " + std::to_string(products);
  bench::BillSeries series{
      bill, warehouse, "1",
      "make_timestamp(" + std::to_string(year) + ", 1, (b % 28 + 1)::int, 0, 0, 0)"};
  if (receipt)
    series.lineColumns = {{"l_88", product},
                          {"l_72", "l % 4 + 2"},
                          {"l_3017", "2 + (b % 17) * 0.25"},
                          {"l_2017", "(2 + (b % 17) * 0.25) * (l % 4 + 2)"}};
  else
    series.lineColumns = {{"l_67", product}, {"l_3018", "l % 3 + 1"}};
  return series;
}

// The settings Settle's frame gives its session, which the statement runs on too.
const server::FrameOptions kSettling{.lockWait = server::kLongWorkLockWait,
                                     .lockWaitScope = db::LockWaitScope::Statement,
                                     .work = server::Work::Settlement,
                                     .commandTimeout = 0};

// The statement the service is measured against, on the product costing mode.
const char* const kSetBased = R"(
with receipts as (
  select a.l_88 as p, sum(a.l_72) as q, sum(a.l_2017) as m
    from ta_15 as a join ta_14 as b on b.l_billid = a.l_billid
   where a.l_date >= $1::timestamp and a.l_date < $2::timestamp and b.ll_2 is not null
   group by a.l_88),
average as (
  select p, round((m / q)::numeric, 6) as dj from receipts where abs(q) > 0.00000001),
costed as (
  update ta_17 as a set l_cb = round((v.dj * a.l_3018)::numeric, 2)
    from average as v, ta_16 as b
   where v.p = a.l_67 and b.l_billid = a.l_billid and b.ll_902 is not null
     and a.l_date >= $1::timestamp and a.l_date < $2::timestamp
  returning a.l_67 as p, a.l_3018 as q, a.l_cb as m)
insert into bench_balance (l_cpid, l_count, l_money)
select p, sum(q), sum(m)
  from (select p, q, m from receipts union all select p, -q, -m from costed) as x
 group by p)";

// The largest peak resident size of the server sessions on the database, in bytes.
long long SessionsPeak(db::Connection& db, const std::string& database) {
  long long peak = 0;
  for (db::Recordset rs =
           db.Execute("select pid from pg_stat_activity where datname = $1", {database});
       !rs.IsEOF(); rs.MoveNext()) {
    std::ifstream status("/proc/" + std::to_string(rs.Fields(0).AsInt()) + "/status");
    std::string key;
    for (long long kb; status >> key;) {
      if (key == "VmHWM:" && status >> kb) peak = std::max(peak, kb * 1024);
      std::getline(status, key);
    }
  }
  return peak;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

std::string Sums(db::Connection& db, const std::string& balance) {
  return db.Execute("select round(sum(l_cb)::numeric, 2)::text from ta_17").Fields(0).AsText() +
         " / " + db.Execute(balance).Fields(0).AsText();
}

}  // namespace

int main(int argc, char** argv) {
  const long lines = bench::SizeArgument(argc, argv, 1000000);
  const long products = std::max(1L, lines / kLinesPerProduct);
  const long bills = std::max(1L, lines / 20);  // of each kind, 10 lines each
  test::AccountSet accountSet;
  test::Workstation workstation(accountSet.ztId());
  const std::string& database = accountSet.name();
  const int year = ThisYear();

  auto start = std::chrono::steady_clock::now();
  bench::InsertBills(accountSet, Series(year, 14, "ll_2", products, true), bills, 10);
  bench::InsertBills(accountSet, Series(year, 16, "ll_902", products, false), bills, 10);
  std::printf("%ld bill lines over %ld products in January %d, written in %.1f s\n", bills * 20,
              products, year, Seconds(start));

  db::Connection db;
  accountSet.Open(db);
  db.Execute(
      "create table bench_balance (l_cpid int, l_count double precision,"
      " l_money double precision)");
  const std::string first = std::to_string(year) + "-01-01";
  const std::string next = std::to_string(year) + "-02-01";
  auto settlement = com::CreateInstance<IMonthSettle>("Billcore.MonthSettle");
  if (!settlement) Fail("Billcore.MonthSettle cannot be created");
  std::string months;
  for (int32_t number : {0, 1})
    for (int shift = 0; shift < 32; shift += 8)
      months += static_cast<char>((static_cast<uint32_t>(number) >> shift) & 0xff);

  // In turns: the statement, then Settle, each from bills without costs and from tables just
  // vacuumed (each run rewrites every issue row: the next would otherwise meet the dead rows of
  // the ones before); Settle's month is reversed again after each but the last.
  const auto reset = [&] {
    db.Execute("update ta_17 set l_cb = null");
    db.Execute("vacuum analyze ta_17");
    db.Execute("vacuum analyze ta_cb");
  };
  // One slow round (a checkpoint, the machine) moves a median of two or three; five or three keep
  // the figure from following it.
  const int rounds = lines >= 1000000 ? 3 : 5;
  std::vector<double> statementTimes, serviceTimes;
  std::string setSums, serviceSums;
  long long statementPeak = 0, before = 0;
  for (int round = 0; round < rounds; ++round) {
    db.Execute("truncate bench_balance");
    reset();
    statementTimes.push_back(bench::MillisOnServiceSession(
                                 [&](db::Connection& statement) {
                                   statement.Execute(kSetBased, {first, next});
                                 },
                                 kSettling) /
                             1000);
    setSums = Sums(db, "select round(sum(l_money)::numeric, 2)::text from bench_balance");
    statementPeak = std::max(statementPeak, SessionsPeak(db, database));

    reset();
    before = bench::PeakResidentBytes();
    Variant answer;
    serviceTimes.push_back(
        bench::MillisOf([&] { answer = settlement->Settle(year, Variant::Bytes(months), 0); }) /
        1000);
    if (settlement.Failed() || answer != Variant::Int(0)) Fail("Settle failed");
    serviceSums =
        Sums(db, "select round(sum(l_money)::numeric, 2)::text from ta_cb where l_id = 0");
    if (round + 1 < rounds && settlement->UnSettle(year, Variant::Bytes(months)) != Variant::Int(0))
      Fail("UnSettle failed");
  }
  const double setBased = bench::Median(statementTimes), service = bench::Median(serviceTimes);
  std::printf("issue costs / balance carried out: Settle %s, the statement %s (%s)\n",
              serviceSums.c_str(), setSums.c_str(),
              serviceSums == setSums ? "the same" : "DIFFERENT");
  std::printf(
      "Settle %.2f s, set-based statement %.2f s (medians of %d rounds in turn): ratio %.2f"
      " (target at most 1.15)\n",
      service, setBased, rounds, service / setBased);
  bench::Figure("settle.service", service * 1000, "ms");
  bench::Figure("settle.raw", setBased * 1000, "ms");
  std::printf(
      "peak memory: this process %.1f MB (%.1f MB before Settle); server sessions %.1f MB"
      " (statement's run %.1f MB)\n",
      bench::PeakResidentBytes() / 1e6, before / 1e6, SessionsPeak(db, database) / 1e6,
      statementPeak / 1e6);
  return 0;
}
