// CheckCK of a 50-row bill on an account set with 1,000,000 stock movements over 5,000 products
// (600,000 purchase-receipt lines and 400,000 issue lines, written with COPY): time per check
// with the stock procedures as built, and with the procedure they replaced, which read every
// movement of every stock bill to sum one product's.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/StockBills.h"
#include "platform/com/CreateObject.h"
#include "platform/db/Connection.h"
#include "server/bills/IBillTable.h"
#include "tests/support/AccountSet.h"
#include "tests/support/Workstation.h"

using namespace koval;

namespace {

constexpr int32_t kIssue = 16;
constexpr int32_t kProducts = 5000;
constexpr int32_t kFirstProduct = 100000;

// The balance as it was: the ledger of every movement, filtered afterwards.
const char* const kOldBalance =
    "create or replace function p_stock_balance(p_item int, p_ck int, p_date varchar,"
    " p_quantity boolean, p_detail int, p_billid int) returns double precision language sql"
    " stable as $body$ "
    "select coalesce(sum(case when p_quantity then m.l_fsl else m.l_count end), 0)"
    " from p_stock_moves() as m"
    " where m.l_item = p_item and m.l_ck = p_ck"
    " and (p_date is null"
    "      or m.l_date <= coalesce(nullif(trim(p_date), ''), '1900-01-01')::timestamp)"
    " and (m.l_table, m.l_billid) is distinct from (p_detail, p_billid) $body$";

std::string Date(int32_t billid, int32_t bills) {
  char text[32];
  const int day = static_cast<int>(static_cast<int64_t>(billid) * 360 / (bills + 1));
  std::snprintf(text, sizeof text, "2024-%02d-%02d", day / 30 + 1, day % 28 + 1);
  return text;
}

// Lines of `fields`: the product, then a quantity in each other field.
bench::BillStream Stream(int32_t bill, int32_t bills, const std::string& warehouse,
                         const bench::Values& fields, int32_t salt) {
  return {bill,
          warehouse,
          fields,
          [bills](int32_t b) { return Date(b, bills); },
          [](int32_t b) { return b % 2 + 1; },
          [salt, n = fields.size()](int32_t b, int32_t l) {
            const int32_t product = kFirstProduct + (b * 37 + l * 101 + salt) % kProducts;
            bench::Values row{std::to_string(product)};
            while (row.size() < n) row.push_back(std::to_string(l % 5 + 1));
            return row;
          }};
}

double MillisPerCheck(int n, const std::string& rows) {
  auto bills = com::CreateInstance<IBillTable>("Billcore.BillTable");
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < n; ++i) {
    Variant answer = bills->CheckCK("2024-12-31", rows, 0, kIssue);
    if (bills.Failed() || !answer.isString()) {
      std::fprintf(stderr, "bench_stock_check: CheckCK failed\n");
      std::exit(1);
    }
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
             .count() /
         n;
}

}  // namespace

int main() {
  test::AccountSet accountSet;
  test::Workstation workstation(accountSet.ztId());
  const std::string& database = accountSet.name();

  const auto filling = std::chrono::steady_clock::now();
  // Purchase receipts: product 88, quantities 72 and 75; warehouse head control 2.
  bench::CopyBills(database, Stream(14, 60000, "ll_2", {"l_88", "l_72", "l_75"}, 0), 60000, 10);
  // Issues: product 67, quantity 3018; warehouse head control 902.
  bench::CopyBills(database, Stream(kIssue, 40000, "ll_902", {"l_67", "l_3018"}, 7), 40000, 10);
  std::printf("1,000,000 stock movements over %d products written with COPY in %.1f s\n", kProducts,
              std::chrono::duration<double>(std::chrono::steady_clock::now() - filling).count());

  // A bill of 50 rows, each a product of its own in warehouse 1.
  std::string rows;
  for (int32_t r = 0; r < 50; ++r)
    rows += std::to_string(kFirstProduct + r * 97 % kProducts) + ",1,1,1;";

  const double after = MillisPerCheck(20, rows);
  db::Connection db;
  accountSet.Open(db);
  const std::string built =
      db.Execute("select pg_get_functiondef('p_stock_balance'::regproc)").Fields(0).AsText();
  db.Execute(kOldBalance);
  const double before = MillisPerCheck(1, rows);
  db.Execute(built);
  std::printf("CheckCK of a 50-row bill: %.1f ms per check before, %.1f ms after (%.0fx faster)\n",
              before, after, before / after);
  return 0;
}
