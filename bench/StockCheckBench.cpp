// CheckCK of a 50-row bill on an account set with 1,000,000 stock movements over 5,000 products
// (600,000 purchase-receipt lines and 400,000 issue lines, written with COPY): time per check
// with the stock procedures as built, and with the procedure they replaced, which read every
// movement of every stock bill to sum one product's. Likewise the stock-detail dialog's list of
// one product's documents over the year. Then the login upgrade that brings a set made by an
// earlier build (no stock indexes, the older procedures) to the new one, and a login after it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/StockBills.h"
#include "platform/com/CreateObject.h"
#include "platform/db/Connection.h"
#include "server/admin/quotawatch/IAddDataBaseField.h"
#include "server/bills/IBillTable.h"
#include "tests/delivered/account/OlderStockProcedures.h"
#include "tests/support/AccountSet.h"
#include "tests/support/Catalogue.h"
#include "tests/support/Workstation.h"

using namespace koval;

namespace {

using Lines = std::vector<std::string>;

constexpr int32_t kIssue = 16;
constexpr int32_t kProducts = 5000;
constexpr int32_t kFirstProduct = 100000;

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

void Fail(const char* what) {
  std::fprintf(stderr, "bench_stock_check: %s\n", what);
  std::exit(1);
}

double MillisSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

double MillisPerCheck(int n, const std::string& rows) {
  auto bills = com::CreateInstance<IBillTable>("Billcore.BillTable");
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < n; ++i) {
    Variant answer = bills->CheckCK("2024-12-31", rows, 0, kIssue);
    if (bills.Failed() || !answer.isString()) Fail("CheckCK failed");
  }
  return MillisSince(start) / n;
}

// One product's documents in warehouse 1 over the year, n times (each a product of its own);
// answers the time per list and puts the lists, sorted, into `lists`.
double MillisPerList(db::Connection& db, int n, const char* function, std::vector<Lines>& lists) {
  lists.clear();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < n; ++i) {
    const int32_t product = kFirstProduct + i * 131 % kProducts;
    lists.push_back(test::Rows(
        db, "select * from " + std::string(function) + "('2024-01-01', '2024-12-31', $1, 0, 1)",
        {product}));
  }
  const double millis = MillisSince(start) / n;
  for (Lines& list : lists) std::sort(list.begin(), list.end());
  return millis;
}

double MillisPerLogin() {
  auto upgrade = com::CreateInstance<IAddDataBaseField>("Quotawatch.AddDataBaseField");
  const auto start = std::chrono::steady_clock::now();
  if (!upgrade || upgrade->AddField(0) != Variant::Int(1)) Fail("the login upgrade failed");
  return MillisSince(start);
}

}  // namespace

int main() {
  test::AccountSet accountSet;
  test::Workstation workstation({.ztId = accountSet.ztId()},
                                {"Billcore", "Gatehouse", "Quotawatch"});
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
  std::vector<Lines> lists, olderLists;
  const double listAfter = MillisPerList(db, 20, "p_DW_KC_ShowDJ", lists);
  db.Execute(std::string(test::kOlderStockBalance));
  db.Execute(test::OlderDocumentList("p_older_list"));
  const double before = MillisPerCheck(1, rows);
  const double listBefore = MillisPerList(db, 3, "p_older_list", olderLists);
  if (!std::equal(olderLists.begin(), olderLists.end(), lists.begin()))
    Fail("the stock-detail list answers otherwise than it did");
  std::printf("CheckCK of a 50-row bill: %.1f ms per check before, %.1f ms after (%.0fx faster)\n",
              before, after, before / after);
  std::printf(
      "stock-detail list of one product over a year (%zu documents): %.1f ms before, %.1f ms"
      " after (%.0fx faster)\n",
      lists.front().size(), listBefore, listAfter, listBefore / listAfter);

  // An account set made by an earlier build, brought to the new one by the next login.
  db.Execute(test::MakeStockOlder());
  const double upgrade = MillisPerLogin();
  const double nextLogin = MillisPerLogin();
  const double upgraded = MillisPerCheck(20, rows);
  std::printf(
      "login upgrade of a set made by an earlier build: %.1f s (indexing its stock bills); the"
      " next login's upgrade %.0f ms; CheckCK after it %.1f ms per check\n",
      upgrade / 1000, nextLogin, upgraded);
  return 0;
}
