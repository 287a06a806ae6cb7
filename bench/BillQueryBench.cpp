// The bill query window over stored sales delivery bills (one line each, over two years, written
// by one set-based statement into the delivered account set), through the window's model
// against the raw SQL of the same query, side by side in alternating rounds (the raw statements
// on the server session the service's calls are given):
//   - the first screen: the model's query command (the right, the waiting program, the first
//     page of lines laid out with the operation log's line) against the raw statement reading
//     the same first lines by the same indexes (the plan of both is printed);
//   - the totals row the window asks for once the first screen shows: the model's call for the
//     whole period's totals against the raw statement reading them in one pass;
//   - every line of the period: the model fetching page after page against one raw statement of
//     the whole period held whole as it arrives (and, for reference, read a row at a time as the
//     service reads it);
//   - the memory the model holds for the lines against the bytes of the rows it shows.
//
//   bench_bill_query [bills]        (1000000 when not given)
#include <QApplication>
#include <QDate>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchClock.h"
#include "bench/ClientLogin.h"
#include "bench/ServiceSession.h"
#include "client/query/QueryBillModel.h"
#include "client/shell/CTradedeskApp.h"
#include "client/widgets/WaitingProgram.h"
#include "common/PackedGrid.h"
#include "platform/com/CreateObject.h"
#include "platform/db/Connection.h"
#include "platform/ui/MessageHook.h"
#include "server/trees/IQueryBill.h"
#include "tests/support/client/ClientInstall.h"

using namespace koval;

namespace {

constexpr int kDays = 730;
const QDate kFirstDay(2023, 1, 1);

// The bills, numbered in date order over two years, and their lines.
void WriteBills(const test::ClientInstall& client, long bills) {
  const std::string count = std::to_string(bills);
  const std::string day = "(date '2023-01-01' + ((b - 1) * " + std::to_string(kDays) + " / " +
                          count + ")::int)::timestamp";
  client.accountSet().Exec(
      "insert into ta_54 (l_tabledetail, l_billid, l_date, l_billdateid, l_aid, l_recordmen,"
      " ll_145, ll_151, l_ddbillid, l_ddtag) select 55, b, " +
      day +
      ", b, (b % 5 <> 0)::int, case when b % 2 = 1 then '张三' else '李四' end,"
      " case when b % 3 <> 0 then 7 else 8 end, 0, 0, 0 from generate_series(1::bigint, " +
      count + ") as b");
  client.accountSet().Exec(
      "insert into ta_55 (l_id, l_billid, l_fathertableid, l_date, l_230, l_236, l_239, l_3079,"
      " l_247, l_1074) select 1, b, 54, " +
      day +
      ", (array[111, 112, 121])[b % 3 + 1], 1 + b % 7, 0, 2.5, (1 + b % 7) * 2.5, 31"
      " from generate_series(1::bigint, " +
      count + ") as b");
  client.accountSet().Exec("analyze ta_54; analyze ta_55");
}

// The statement of the sales query's columns (the lookups of the product and warehouse lines
// and of the partner) over the whole period, as the bill-list service builds it.
const std::string kSelect =
    "select a.l_billid, a.l_date, coalesce(a.l_BillDateID, 0), coalesce(a.l_aid, 0),"
    " (select s.l_20 from ta_9 as s where s.l_id = b.l_230 limit 1), b.l_236, b.l_239,"
    " b.l_3079, b.l_247,"
    " (select s.l_3013 from ta_72 as s where s.l_id = b.l_1074 limit 1),"
    " (select s.l_3011 from ta_70 as s where s.l_id = a.ll_145 limit 1), a.ll_151,"
    " b.l_230, b.l_1074, coalesce(a.l_DDbillid, 0), coalesce(a.l_DDTag, 0)"
    " from ta_55 as b join ta_54 as a on b.l_billid = a.l_billid"
    " where true and a.l_date >= '2023-01-01'::timestamp and a.l_date <= "
    "'2024-12-31'::timestamp";
const std::string kWhole =
    kSelect + " order by a.l_date, a.l_BillDateID nulls first, b.l_billid, b.l_id";
std::string FirstLines(int lines) {
  return kSelect +
         " order by a.l_date, coalesce(a.l_BillDateID, '-2147483648'::int), a.l_billid,"
         " coalesce(b.l_id, 2147483647), b.ctid limit " +
         std::to_string(lines);
}

// The totals of the period's lines as one pass reads them: the bills, and the sums of each
// totalled column's numbers and of their whole parts, summed per bill first.
std::string Totals(const std::vector<std::string>& columns) {
  std::string outer = "select count(*)", perBill = "select a.l_billid";
  for (size_t k = 0; k < columns.size(); ++k) {
    const std::string number = "coalesce(" + columns[k] + ", 0)::double precision";
    const std::string n = std::to_string(k);
    perBill += ", sum(" + number + ") as s" + n + ", sum(trunc(" + number + ")) as w" + n;
    outer += ", sum(s" + n + "), sum(w" + n + ")";
  }
  return outer + " from (" + perBill + kSelect.substr(kSelect.find(" from ta_55 ")) +
         " group by a.l_billid) as bills";
}

// The scans of a statement's plan, one line.
std::string Scans(db::Connection& db, const std::string& sql) {
  std::string scans;
  for (db::Recordset plan = db.Execute("explain " + sql); !plan.IsEOF(); plan.MoveNext()) {
    std::string line = plan.Fields(0).AsText();
    const size_t scan = line.find("Scan");
    if (scan == std::string::npos || line.find("Subquery") != std::string::npos) continue;
    line = line.substr(line.find_first_not_of(" ->"));
    line = line.substr(0, line.find("  ("));
    if (line.find(" on ta_9 ") != std::string::npos || line.find(" on ta_7") != std::string::npos)
      continue;  // the lookups of the shown names
    scans += (scans.empty() ? "" : "; ") + line;
  }
  return scans;
}

int64_t CountRows(db::Recordset all) {
  int64_t rows = 0;
  for (; !all.IsEOF(); all.MoveNext()) rows += all.Fields(0).AsInt() > 0;
  return rows;
}

// The rows held whole, in one answer of the client library.
int64_t ReadAll(db::Connection& db, const std::string& sql) {
  return CountRows(db.Execute(sql));
}

void Open(client::query::QueryBillModel& window) {
  window.m_nQueryTableID = 88;
  window.m_strTitle = "销售明细查询";
  window.m_nSourceTableID = 55;
  window.OnInitDialog(kFirstDay.addDays(kDays - 1));
  window.m_dtStart = kFirstDay;
}

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "bench_bill_query: %s\n", what);
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const long bills = bench::SizeArgument(argc, argv, 1000000);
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
  if (!bench::LogInWithEveryRight(client)) Fail("login refused");
  const double written = bench::MillisOf([&] { WriteBills(client, bills); });
  std::printf("%ld bills of one line each written in %.1f s (one INSERT ... SELECT each table)\n",
              bills, written / 1000);

  // The plans are read on a session of their own; the raw statements run on the service's.
  db::Connection plans;
  client.accountSet().Open(plans);
  const int screen = client::query::QueryBillModel::kFirstScreenRows;
  std::printf("first screen: the first %d of %ld lines, both sides reading %s\n", screen, bills,
              Scans(plans, FirstLines(screen)).c_str());
  client::AppSession session;
  client::query::QueryBillModel window(session);
  Open(window);
  // The query's totalled columns, as the raw totals read them.
  std::vector<std::string> totalled;
  for (int c = 2; c < window.Columns().GridCols() - 1; ++c)
    if (const auto* column = window.Columns().OfGridColumn(c); column && column->total == 1)
      totalled.push_back("b.l_" + std::to_string(column->fieldId));
  const std::string totals = Totals(totalled);
  int shown = 0;
  // A screen takes a millisecond or two, which the machine moves by a third from round to round:
  // enough rounds that the medians stand still from run to run.
  constexpr int kScreenRounds = 101;
  const auto [model, statement] = bench::InTurns(
      kScreenRounds,
      [&] {
        if (!window.OnQuery()) Fail("the query was refused");
        shown = window.List().LineCount();
      },
      [&] {
        return bench::MillisOnServiceSession([&](db::Connection& db) {
          if (ReadAll(db, FirstLines(screen)) != screen) Fail("the raw first screen is short");
        });
      });
  if (shown != screen) Fail("the model's first screen is not one screen");
  std::printf(
      "  window model %.2f ms, raw statement %.2f ms (medians of %d rounds in turn): ratio %.2f"
      " (target at most 1.5)\n",
      model, statement, kScreenRounds, model / statement);
  // The totals row after the first screen: the run's totals asked for, against one pass.
  const int totalRounds = bills >= 1000000 ? 3 : 7;
  const auto [modelTotals, rawTotals] = bench::InTurns(
      totalRounds,
      [&] {
        if (!window.OnQuery()) Fail("the query was refused");
        if (!window.FetchRunTotals()) Fail("the totals were refused");
      },
      [&] {
        return bench::MillisOnServiceSession([&](db::Connection& db) { ReadAll(db, totals); });
      });
  std::printf(
      "the totals row after the first screen (%zu columns, %s):\n  window model %.2f ms with its"
      " first screen, raw statement %.2f ms (medians of %d rounds in turn)\n",
      totalled.size(), Scans(plans, totals).c_str(), modelTotals, rawTotals, totalRounds);
  // What the query command is made of: the service's page alone; the waiting program around a
  // page's time, beyond that time (it comes up only once a call has run for a moment); and the
  // operation log written in a call of its own, which the command no longer makes (the first
  // page's statement writes the line).
  const double service = bench::Median([&] {
    std::vector<double> times;
    for (int round = 0; round < kScreenRounds; ++round)
      times.push_back(bench::MillisOf([&] {
        auto bills = com::CreateInstance<IQueryBill>("Billcore.QueryBill");
        bills->FillDataPage("2023-01-01", "2024-12-31", "", 0, 0, 55, "", window.Columns().headIds,
                            window.Columns().gridIds, "", screen);
      }));
    return times;
  }());
  const auto [waiting, logged] = bench::InTurns(
      15,
      [&] {
        client::WaitingProgram waiting("装载数据");
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(service));
      },
      [] { client::theApp.WriteOperationLog("执行查询销售明细查询操作", 1); });
  std::printf(
      "  the service's page alone %.2f ms; the waiting program around it %.2f ms; the operation"
      " log in a call of its own, no longer made, %.2f ms (medians of 15; the page alone of %d)\n",
      service, waiting - service, logged, kScreenRounds);
  bench::Figure("first-screen.model", model, "ms");
  bench::Figure("first-screen.raw", statement, "ms");
  bench::Figure("totals.model", modelTotals, "ms");
  bench::Figure("totals.raw", rawTotals, "ms");

  // Every line: the model's calls against the one statement, side by side.
  // The smaller periods take a few milliseconds a round, which one slow moment moves by half: at
  // the smallest, nine rounds' medians moved by a fifth from run to run. At a million lines the
  // raw statement alone took 3.6 to 4.5 s from run to run: three rounds' medians followed it.
  const int rounds = bills >= 100000 ? 5 : 25;
  int64_t lines = 0;
  long long held = 0, keptBytes = 0, shownBytes = 0;
  std::vector<double> models, raws, rowByRow;
  // The peak of this process so far, and how far each side's runs raise the resident size above
  // where it stood when they began (memory freed earlier and kept by the allocator stays
  // resident, so a side's own peak is its rise).
  long long peak = bench::PeakResidentBytes(), modelPeak = 0, rawPeak = 0;
  for (int round = 0; round < rounds; ++round) {
    window.BuildGrid();  // the last run's lines go before this one's are counted
    const long long before = bench::AllocatedBytes();
    peak = std::max(peak, bench::PeakResidentBytes());
    bench::RestartPeakResident();
    long long start = bench::ResidentBytes();
    models.push_back(bench::MillisOf([&] {
      if (!window.OnQuery()) Fail("the query was refused");
      window.List().FetchAll();
    }));
    modelPeak = std::max(modelPeak, bench::PeakResidentBytes() - start);
    held = bench::AllocatedBytes() - before;
    peak = std::max(peak, bench::PeakResidentBytes());
    bench::RestartPeakResident();
    start = bench::ResidentBytes();
    raws.push_back(
        bench::MillisOnServiceSession([&](db::Connection& db) { lines = ReadAll(db, kWhole); }));
    rawPeak = std::max(rawPeak, bench::PeakResidentBytes() - start);
    rowByRow.push_back(bench::MillisOnServiceSession([&](db::Connection& db) {
      if (CountRows(db.ExecuteStreamed(kWhole)) != lines)
        Fail("the rows read one at a time differ");
    }));
  }
  const double all = bench::Median(models), rawAll = bench::Median(raws);
  // The peak of the model's and the raw statement's runs, before the breakdown below holds
  // answers of its own.
  peak = std::max(peak, bench::PeakResidentBytes());
  const client::query::BillList& list = window.List();
  if (list.LineCount() != lines) Fail("the model and the raw statement read different lines");
  const int calls = list.Calls();
  keptBytes = static_cast<long long>(list.HeldBytes());
  for (int row = list.FixedRows(); row < list.Rows(); ++row)
    for (int col = 0; col < list.Cols(); ++col) shownBytes += list.Text(row, col).size();

  // The service's calls alone, as the model makes them (the first screen, then every line that
  // follows); and the model laying out the same answers once more, without the calls.
  std::vector<Variant> answers;
  const auto serviceCalls = [&] {
    answers.clear();
    auto bills = com::CreateInstance<IQueryBill>("Billcore.QueryBill");
    std::string after;
    for (const int asked : {screen, client::query::BillList::kEveryLine}) {
      answers.push_back(bills->FillDataPage("2023-01-01", "2024-12-31", "", 0, 0, 55, "",
                                            window.Columns().headIds, window.Columns().gridIds,
                                            after, asked));
      const auto grid = PackedGrid::FromVariant(answers.back());
      if (!grid || grid->Rows() < asked) return;
      after = grid->CellString(grid->Rows() - 1, grid->Columns() - 1);
    }
  };
  std::vector<double> services, layouts;
  for (int round = 0; round < rounds; ++round) {
    services.push_back(bench::MillisOf(serviceCalls));
    window.BuildGrid();
    size_t next = 0;
    layouts.push_back(bench::MillisOf([&] {
      window.List().Start(
          kFirstDay, kFirstDay.addDays(kDays - 1),
          [&](const std::string&, int) -> std::optional<Variant> { return answers.at(next++); },
          {});
      window.List().FetchMore(screen);
      window.List().FetchAll();
    }));
    if (window.List().LineCount() != lines) Fail("the answers laid out again are not every line");
  }
  std::printf("every line of the period (%lld lines, %s):\n", static_cast<long long>(lines),
              Scans(plans, kWhole).c_str());
  std::printf(
      "  window model %.0f ms in %d calls, raw statement %.0f ms (medians of %d rounds in turn):"
      " ratio %.2f (target at most 1.3)\n",
      all, calls, rawAll, rounds, all / rawAll);
  std::printf(
      "  the raw statement read a row at a time, as the service reads it, %.0f ms: ratio %.2f\n",
      bench::Median(rowByRow), all / bench::Median(rowByRow));
  std::printf(
      "  of the model's: the service's calls alone %.0f ms, laying out their answers %.0f ms"
      " (medians of %d)\n",
      bench::Median(services), bench::Median(layouts), rounds);
  std::printf(
      "  memory the model holds for them %.1f MB (its lines %.1f MB) for %.1f MB of rows shown:"
      " %.2fx (target at most 1.2); peak resident %.1f MB, raised by %.1f MB while the model reads"
      " them and by %.1f MB while the raw statement's rows are read\n",
      held / 1e6, keptBytes / 1e6, shownBytes / 1e6, static_cast<double>(held) / shownBytes,
      peak / 1e6, modelPeak / 1e6, rawPeak / 1e6);
  bench::Figure("every-line.model", all, "ms");
  bench::Figure("every-line.raw", rawAll, "ms");
  bench::Figure("every-line.held", held / 1e6, "MB");
  bench::Figure("every-line.rise.model", modelPeak / 1e6, "MB");
  return 0;
}
