// CheckCK of a 50-row bill on an account set of stock movements (60 % purchase-receipt lines,
// 40 % issue lines, ten to a bill, 200 movements per product, half the products materials),
// against one set-based statement computing the same 50 balances, side by side in alternating
// rounds; whether the checks scanned a whole bill table; then the login upgrade that brings a set
// made by an earlier build (no indexes on its generated tables, the older stock procedures) to
// the new one, and CheckCK after it.
//
//   bench_stock_check [movements]        (1000000 when not given)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchClock.h"
#include "bench/StockBills.h"
#include "platform/com/CreateObject.h"
#include "platform/db/Connection.h"
#include "server/admin/quotawatch/IAddDataBaseField.h"
#include "server/base/BillSetNumbers.h"
#include "server/bills/IBillTable.h"
#include "tests/delivered/account/OlderStockProcedures.h"
#include "tests/support/AccountSet.h"
#include "tests/support/Workstation.h"

using namespace koval;

namespace {

namespace storage = billset::billstorage;

constexpr int32_t kIssue = 16;
constexpr int32_t kFirstProduct = 100000;
constexpr int kMovesPerProduct = 200;
constexpr int kRows = 50;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "bench_stock_check: %s\n", what);
  std::exit(1);
}

std::string Column(int32_t field) {
  return "l_" + std::to_string(field);
}

// One leg of a stock bill's rows for the items $1: into (+) or out of (-) a warehouse.
std::string Leg(const storage::StockBill& bill, const std::string& warehouse, const char* sign) {
  const auto moved = [&](int32_t field) {
    if (field == 0) return std::string("0::float8");
    return std::string(sign) + "coalesce(a." + Column(field) + ", 0)::float8";
  };
  return "select a." + Column(bill.product) + " as item, " + warehouse + " as ck, a.l_date, " +
         moved(bill.quantity) + " as c, " + moved(bill.secondQuantity) + " as f, " +
         std::to_string(bill.bill + 1) + " as t, a.l_billid from ta_" +
         std::to_string(bill.bill + 1) + " as a" +
         (bill.warehouseInRow
              ? ""
              : " join ta_" + std::to_string(bill.bill) + " as b on b.l_billid = a.l_billid") +
         " where a." + Column(bill.product) + " = any($1)";
}

// The balances of the pairs ($1 items, $2 warehouses) up to the date $3, the rows of bill $5 of
// table $4 left out, over every stock bill: one statement, as a person would write it.
std::string SetBased() {
  std::string legs;
  for (const storage::StockBill& bill : storage::kStockBills) {
    const std::string warehouse = bill.warehouseInRow ? "a." + Column(bill.warehouse)
                                                      : "b.ll_" + std::to_string(bill.warehouse);
    const char* sign = bill.BringsIn() ? "" : "0 - ";
    if (bill.IsTransfer())
      legs += (legs.empty() ? "" : " union all ") +
              Leg(bill, "b.ll_" + std::to_string(bill.issuing), "0 - ") + " union all " +
              Leg(bill, warehouse, "");
    else
      legs += (legs.empty() ? "" : " union all ") + Leg(bill, warehouse, sign);
  }
  return "select m.item, m.ck, sum(m.c), sum(m.f) from (" + legs +
         ") as m where m.l_date <= $3::timestamp and (m.t, m.l_billid) is distinct from ($4, $5)"
         " and (m.item, m.ck) in (select * from unnest($1::int[], $2::int[])) group by 1, 2";
}

// Sequential scans of the stock bills' tables so far, as the server's statistics have them once
// the sessions have reported (they do within a second of going idle).
long long SequentialScans(db::Connection& db) {
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  return std::atoll(db.Execute("select coalesce(sum(seq_scan), 0)::text from pg_stat_user_tables"
                               " where relname in ('ta_14', 'ta_15', 'ta_16', 'ta_17', 'ta_9',"
                               " 'ta_8')")
                        .Fields(0)
                        .AsText()
                        .c_str());
}

double MillisOfUpgrade() {
  auto upgrade = com::CreateInstance<IAddDataBaseField>("Quotawatch.AddDataBaseField");
  return bench::MillisOf([&] {
    if (!upgrade || upgrade->AddField(0) != Variant::Int(1)) Fail("the login upgrade failed");
  });
}

}  // namespace

int main(int argc, char** argv) {
  const long moves = bench::SizeArgument(argc, argv, 1000000);
  const long products = std::max(1L, moves / kMovesPerProduct);
  test::AccountSet accountSet;
  test::Workstation workstation({.ztId = accountSet.ztId()},
                                {"Billcore", "Gatehouse", "Quotawatch"});

  const std::string count = std::to_string(products);
  const double written = bench::MillisOf([&] {
    accountSet.Exec(
        "insert into ta_9 (l_id, l_firstid, l_fathertableid, l_number, l_20)"
        " select " +
        std::to_string(kFirstProduct) +
        " + k, case when k % 2 = 0 then 10000 else 20000 end, 8,"
        " k, '产品' || k from generate_series(0, " +
        count + " - 1) as k; analyze ta_9");
    const auto product = [&](int salt) {
      return std::to_string(kFirstProduct) + " + (b * 37 + l * 101 + " + std::to_string(salt) +
             ") % " + count;
    };
    const auto series = [&](int32_t bill, const char* warehouse, long bills) {
      return bench::BillSeries{
          bill, warehouse, "b % 2 + 1",
          "(date '2024-01-01' + (b * 360 / " + std::to_string(bills + 1) + ")::int)::timestamp"};
    };
    const long receipts = moves * 6 / 100, issues = moves * 4 / 100;
    bench::BillSeries receipt = series(14, "ll_2", receipts);
    receipt.lineColumns = {{"l_88", product(0)}, {"l_72", "l % 5 + 1"}, {"l_75", "l % 5 + 1"}};
    bench::InsertBills(accountSet, receipt, receipts, 10);
    bench::BillSeries issue = series(kIssue, "ll_902", issues);
    issue.lineColumns = {{"l_67", product(7)}, {"l_3018", "l % 5 + 1"}};
    bench::InsertBills(accountSet, issue, issues, 10);
  });
  std::printf("%ld stock movements over %ld products written in %.1f s (INSERT ... SELECT)\n",
              moves, products, written / 1000);

  // A bill of 50 rows, each a product of its own in warehouse 1.
  std::string rows;
  std::vector<int32_t> items, warehouses;
  for (int32_t r = 0; r < kRows; ++r) {
    items.push_back(kFirstProduct + static_cast<int32_t>(r * 97 % products));
    warehouses.push_back(1);
    rows += std::to_string(items.back()) + ",1,1,1;";
  }
  auto bills = com::CreateInstance<IBillTable>("Billcore.BillTable");
  const auto check = [&] {
    const Variant answer = bills->CheckCK("2024-12-31", rows, 0, kIssue);
    if (bills.Failed() || !answer.isString()) Fail("CheckCK failed");
  };
  db::Connection db;
  accountSet.Open(db);
  db.SetCommandTimeout(0);
  const std::string setBased = SetBased();
  int64_t balances = 0;
  const auto statement = [&] {
    balances = 0;
    for (db::Recordset rs =
             db.Execute(setBased, {db::Param::IntArray(items), db::Param::IntArray(warehouses),
                                   "2024-12-31", kIssue + 1, 0});
         !rs.IsEOF(); rs.MoveNext())
      ++balances;
  };

  const long long scansBefore = SequentialScans(db);
  for (int i = 0; i < 5; ++i) check();
  const long long scans = SequentialScans(db) - scansBefore;
  const auto [service, raw] = bench::InTurns(15, check, statement);
  std::printf(
      "CheckCK of a %d-row bill: %.1f ms, one set-based statement of the same %lld balances"
      " %.1f ms (medians of 15 rounds in turn): ratio %.2f (target at most 2)\n",
      kRows, service, static_cast<long long>(balances), raw, service / raw);
  std::printf("  whole bill or catalogue tables scanned by 5 checks: %lld (target 0)\n", scans);
  bench::Figure("check.service", service, "ms");
  bench::Figure("check.raw", raw, "ms");

  // An account set made by an earlier build, brought to the new one by the next login.
  db.Execute(test::MakeStockOlder());
  db.Execute(std::string(test::kDropGeneratedIndexes));
  const double upgrade = MillisOfUpgrade();
  const double nextLogin = MillisOfUpgrade();
  const auto [upgraded, rawAfter] = bench::InTurns(5, check, statement);
  std::printf(
      "login upgrade of a set made by an earlier build: %.1f s (indexing its tables); the next"
      " login's upgrade %.0f ms; CheckCK after it %.1f ms (statement %.1f ms)\n",
      upgrade / 1000, nextLogin, upgraded, rawAfter);
  bench::Figure("upgrade", upgrade, "ms");
  return 0;
}
