// The operation-log window on a long log, through its model and its condition dialog: the opening
// of 条件, the first screen of 查询 and of each condition (operator, workstation, a rare and a
// common part of the action text, one old day, an operator and workstation pair that is rare),
// the page that follows the first screen as the list is scrolled, each the median of 7 runs; then
// one export of the whole log, its time, lines a second and the memory it takes beyond what the
// program held before it. The lines are spread over ten workstations, three operators (each
// workstation's lines of one operator) and the minutes from the start of 2026, with one line of a
// rare action and one line of a rare operator and workstation pair among them.
//
//   bench_log_viewer [lines]        (100000 when not given)
#include <QApplication>
#include <QComboBox>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchClock.h"
#include "bench/ClientLogin.h"
#include "client/admin/CSearchOptionDlg.h"
#include "client/admin/LogModel.h"
#include "client/shell/CTradedeskApp.h"
#include "client/shell/ClientSession.h"
#include "platform/ui/MessageHook.h"
#include "tests/support/TempFolder.h"
#include "tests/support/client/ClientInstall.h"

using namespace koval;

namespace {

constexpr double kDialogTarget = 300;
constexpr double kScreenTarget = 500;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "bench_log_viewer: %s\n", what.c_str());
  std::exit(1);
}

template <class Fn>
double MedianOf7(Fn&& fn) {
  std::vector<double> times;
  for (int i = 0; i < 7; ++i) times.push_back(bench::MillisOf(fn));
  return bench::Median(times);
}

// The log as the system writes it, one line a minute: operator (w mod 3) works at workstation
// WS<w>, so operator 1 never works at WS2 but for one line; one line of 反结账 among them.
void WriteLog(test::ClientInstall& client, long lines, int operators[3]) {
  // A statement of 100,000 lines at a time: each line's indexes are written with it, and one
  // statement of a million lines outlasts the set's statement timeout on a loaded machine.
  constexpr long kChunk = 100000;
  for (long from = 1; from <= lines; from += kChunk)
    client.accountSet().Exec(
        "insert into TA_Log (l_EmployeeID, l_Operate, l_Date, l_ComputerName, l_Flag) select"
        " (array[$1::int, $2::int, $3::int])[(g % 10) % 3 + 1],"
        " '执行保存 ' || g || ' 号销售单操作',"
        " '2026-01-01'::timestamp + g * interval '1 minute', 'WS' || (g % 10), 1"
        " from generate_series($4::int, $5::int) as g",
        {operators[0], operators[1], operators[2], static_cast<int32_t>(from),
         static_cast<int32_t>(std::min(lines, from + kChunk - 1))});
  client.accountSet().Exec(
      "insert into TA_Log (l_EmployeeID, l_Operate, l_Date, l_ComputerName, l_Flag) values"
      " ($1, '执行反结账操作', '2026-01-02 10:00:00', 'WS3', 1),"
      " ($2, '执行审核 7 号调拨单操作', '2026-01-03 10:00:00', 'WS2', 1)",
      {operators[0], operators[1]});
  client.accountSet().Exec("vacuum analyze TA_Log");
}

struct Filter {
  const char* name;
  const char* key;
  LogQueryRecord conditions;
  // What the first line of the first screen must hold.
  std::string firstOperate;
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const long lines = bench::SizeArgument(argc, argv, 100000);
  ui::MessageRecorder messages;
  test::ClientInstall client;
  // Made before the login: a new operator ends the workstation's session.
  int operators[3] = {0, client.AddOperator("赵六", ""), client.AddOperator("钱七", "")};
  if (!bench::LogInWithEveryRight(client)) Fail("login refused");
  const double written = bench::MillisOf([&] { WriteLog(client, lines, operators); });
  std::printf("%ld log lines written in %.0f ms\n", lines, written);

  // 条件: the dialog shown with its lists, and closed.
  const double dialog = MedianOf7([&] {
    client::CSearchOptionDlg options;
    options.show();
    QCoreApplication::processEvents();
    if (options.ComputerBox->count() < 10)
      Fail("the workstation list is not whole: " + std::to_string(options.ComputerBox->count()) +
           " workstations, " + std::to_string(messages.Count()) + " messages " +
           (messages.Count() ? messages.Messages()[0].text : std::string()));
    options.close();
  });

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

  const std::string oldDay = "2026-01-05";
  const Filter filters[] = {
      {"one operator",
       "first-screen-by-operator",
       {.byOperator = 1, .operatorId = operators[1]},
       ""},
      {"one workstation",
       "first-screen-by-workstation",
       {.byComputer = 1, .computerName = "WS7"},
       ""},
      {"a rare action text",
       "first-screen-by-rare-text",
       {.byOperate = 1, .operate = "反结账"},
       "执行反结账操作"},
      {"a common action text",
       "first-screen-by-common-text",
       {.byOperate = 1, .operate = "销售单"},
       ""},
      {"one old day",
       "first-screen-by-old-day",
       {.byExecuteTime = 1, .executeFrom = oldDay, .executeTo = oldDay},
       ""},
      {"a rare operator+workstation",
       "first-screen-by-rare-pair",
       {.byOperator = 1, .byComputer = 1, .operatorId = operators[1], .computerName = "WS2"},
       "执行审核 7 号调拨单操作"},
  };
  std::vector<double> filtered;
  for (const Filter& f : filters) {
    filtered.push_back(MedianOf7([&] { model.SetConditions(f.conditions); }));
    if (model.Rows().empty()) Fail(std::string("nothing found by ") + f.name);
    if (!f.firstOperate.empty() && model.Rows()[0].line.operate != f.firstOperate)
      Fail(std::string("the wrong line found by ") + f.name);
  }
  if (messages.Count() != 0) Fail("a message was shown");

  // 导出 of every line, once.
  model.OnQuery();
  test::TempFolder folder;
  const std::string file = (folder / "log.xls").string();
  const long long before = bench::ResidentBytes();
  bench::RestartPeakResident();
  const double exported = bench::MillisOf([&] { model.Export(file); });
  const double exportMemory = static_cast<double>(bench::PeakResidentBytes() - before) / 1e6;
  const double exportRate = static_cast<double>(lines) / (exported / 1000);
  if (std::filesystem::file_size(file) < static_cast<uintmax_t>(lines) * 30)
    Fail("the export is short");

  std::printf("log viewer over %ld lines (medians of 7):\n", lines);
  std::printf("  条件 shown with its lists             %8.1f ms (target at most %.0f)\n", dialog,
              kDialogTarget);
  std::printf("  查询, the first screen of %d lines   %8.1f ms (target at most %.0f)\n",
              client::LogModel::kPageLines, first, kScreenTarget);
  std::printf("  the next page, scrolled to the end   %8.1f ms (target at most %.0f)\n", next,
              kScreenTarget);
  for (size_t i = 0; i < std::size(filters); ++i)
    std::printf("  first screen of %-28s %8.1f ms (target at most %.0f)\n", filters[i].name,
                filtered[i], kScreenTarget);
  std::printf("  导出 of every line                   %8.0f ms, %.0f lines/s\n", exported,
              exportRate);
  std::printf("  memory the export took beyond before %8.1f MB (target: flat in the lines)\n",
              exportMemory);
  bench::Figure("condition-dialog", dialog, "ms");
  bench::Figure("first-screen", first, "ms");
  bench::Figure("next-page", next, "ms");
  for (size_t i = 0; i < std::size(filters); ++i) bench::Figure(filters[i].key, filtered[i], "ms");
  bench::Figure("export", exported, "ms");
  bench::Figure("export-memory", exportMemory, "MB");

  bool met = dialog <= kDialogTarget && first <= kScreenTarget && next <= kScreenTarget;
  for (double t : filtered) met = met && t <= kScreenTarget;
  return met ? 0 : 1;
}
