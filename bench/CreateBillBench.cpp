// Defining a bill of 8 head controls and 30 body fields through Billcore.CreateTable: time per
// creator call, and the server sessions a call opens. Ids, rows, tables and views are all written
// on the method's one account-set connection, so the count does not grow with the fields; without
// the pool every connection a call makes opens a session, which shows that count.
//
//   bench_create_bill [fields]        (30 body fields when not given)
#include <cstdio>
#include <cstdlib>

#include "bench/BenchClock.h"
#include "common/TabRowText.h"
#include "platform/com/CreateObject.h"
#include "platform/db/Pool.h"
#include "server/billcore/ICreateTable.h"
#include "tests/support/AccountSet.h"
#include "tests/support/Workstation.h"

using namespace koval;

namespace {

std::string HeadText(int controls) {
  TabRowWriter text;
  for (int i = 1; i <= controls; ++i)
    text.Cell(1)
        .Cell(i)
        .Cell("控件" + std::to_string(i))
        .Cell(i % 2 ? "组合框" : "编辑框")
        .Cell(i % 2 ? 72 : 0)
        .Cell(i % 2 ? 3013 : 0)
        .Cell("允许")
        .EndRow();
  return text.text();
}

std::string BodyText(int fields) {
  TabRowWriter text;
  for (int i = 1; i <= fields; ++i)
    text.Cell("字段" + std::to_string(i))
        .Cell(i % 3 ? "浮点型" : "字符型")
        .Cell(80)
        .Cell("居右")
        .Cell(0)
        .Cell(1)
        .Cell(0)
        .Cell(0)
        .Cell("")
        .Cell(0)
        .Cell(0)
        .Cell("允许")
        .Cell(i % 5 ? "改变" : "不改变")
        .Cell("否")
        .EndRow();
  return text.text();
}

// Server sessions opened per call of fn.
template <class Fn>
double SessionsPerCall(int n, Fn&& fn) {
  int64_t before = db::Pool::Instance().SessionsOpened();
  for (int i = 0; i < n; ++i) fn();
  return static_cast<double>(db::Pool::Instance().SessionsOpened() - before) / n;
}

}  // namespace

int main(int argc, char** argv) {
  const int fields = static_cast<int>(bench::SizeArgument(argc, argv, 30));
  test::AccountSet accountSet;
  test::Workstation workstation(accountSet.ztId());
  const std::string head = HeadText(8), body = BodyText(fields);
  const std::string smallHead = HeadText(1), smallBody = BodyText(1);
  int made = 0;
  auto create = [&](const std::string& h, const std::string& b) {
    return [&, h, b] {
      auto creator = com::CreateInstance<ICreateTable>("Billcore.CreateTable");
      Variant answer =
          creator->CreateNewBill("单据" + std::to_string(++made), h, 4, 30, b, "库存管理", "", "");
      if (!answer.isEmpty()) std::abort();
    };
  };
  auto lookup = [] {
    auto creator = com::CreateInstance<ICreateTable>("Billcore.CreateTable");
    creator->CheckTableName("采购入库单");
  };

  const int n = 40;
  double micros = bench::MicrosPerCall(n, create(head, body));
  double pooled = SessionsPerCall(n, create(head, body));
  db::Pool::Instance().SetEnabled(false);
  double unpooledBig = SessionsPerCall(10, create(head, body));
  double unpooledSmall = SessionsPerCall(10, create(smallHead, smallBody));
  double unpooledLookup = SessionsPerCall(10, lookup);
  db::Pool::Instance().SetEnabled(true);

  std::printf("CreateNewBill, 8 head controls, %d body fields   %8.1f ms per call\n", fields,
              micros / 1000);
  bench::Figure("create-bill", micros / 1000, "ms");
  std::printf("sessions opened per call, pooled                 %8.2f\n", pooled);
  std::printf("connections per call without the pool:\n");
  std::printf("  CreateNewBill 8 + %d fields                    %8.2f\n", fields, unpooledBig);
  std::printf("  CreateNewBill 1 + 1 field                      %8.2f\n", unpooledSmall);
  std::printf("  CheckTableName (one statement)                 %8.2f\n", unpooledLookup);
  std::printf("  (each call also reads the host record from the system database)\n");
  return 0;
}
