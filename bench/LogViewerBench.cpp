// The operation-log window on a long log, through its model: the first screen of 查询 (the
// window's first page), the page that follows it as the list is scrolled, and the first screen of
// a query by workstation (one line in ten), each the median of 7 runs; the lines are spread over
// ten workstations and a year, one a minute.
//
//   bench_log_viewer [lines]        (100000 when not given)
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchClock.h"
#include "bench/ClientLogin.h"
#include "client/admin/LogModel.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/ClientSession.h"
#include "platform/ui/MessageHook.h"
#include "tests/support/client/ClientInstall.h"

using namespace koval;

namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "bench_log_viewer: %s\n", what);
  std::exit(1);
}

template <class Fn>
double MedianOf7(Fn&& fn) {
  std::vector<double> times;
  for (int i = 0; i < 7; ++i) times.push_back(bench::MillisOf(fn));
  return bench::Median(times);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const long lines = bench::SizeArgument(argc, argv, 100000);
  ui::MessageRecorder messages;
  test::ClientInstall client;
  if (!bench::LogInWithEveryRight(client)) Fail("login refused");
  const double written = bench::MillisOf([&] {
    client.accountSet().Exec(
        "insert into TA_Log (l_EmployeeID, l_Operate, l_Date, l_ComputerName, l_Flag) select 0,"
        " '执行保存 ' || g || ' 号销售单操作', '2026-01-01'::timestamp + g * interval '1 minute',"
        " 'WS' || (g % 10), 1 from generate_series(1, " +
        std::to_string(lines) + ") as g; analyze TA_Log");
  });
  std::printf("%ld log lines written in %.0f ms\n", lines, written);

  client::AppSession session;
  client::LogModel model(session);
  model.OnInitDialog();
  size_t listed = 0;
  const double first = MedianOf7([&] {
    model.OnQuery();
    listed = model.Rows().size();
  });
  if (listed != static_cast<size_t>(client::LogModel::kPageLines)) Fail("the first page is short");
  const double next = MedianOf7([&] {
                        model.OnQuery();
                        model.FetchMore();
                      }) -
                      first;
  LogQueryRecord byComputer;
  byComputer.byComputer = 1;
  byComputer.computerName = "WS7";
  const double filtered = MedianOf7([&] { model.SetConditions(byComputer); });
  if (model.Rows().empty() || model.Rows()[0].line.computerName != "WS7")
    Fail("the query by workstation found nothing");
  if (messages.Count() != 0) Fail("a message was shown");

  std::printf("log viewer over %ld lines (medians of 7):\n", lines);
  std::printf("  查询, the first screen of %d lines   %8.1f ms (target at most 500)\n",
              client::LogModel::kPageLines, first);
  std::printf("  the next page, scrolled to the end   %8.1f ms (target at most 500)\n", next);
  std::printf("  first screen of one workstation's    %8.1f ms (target at most 500)\n", filtered);
  bench::Figure("first-screen", first, "ms");
  bench::Figure("next-page", next, "ms");
  bench::Figure("first-screen-by-workstation", filtered, "ms");
  return first <= 500 && filtered <= 500 ? 0 : 1;
}
