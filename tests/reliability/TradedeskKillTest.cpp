// Tradedesk killed (SIGKILL) at random moments while it saves a bill, imports the stocktaking
// terminal's counts into a bill, and settles a month (tradedesk_worker, a process of its own on
// this test's workstation): the account set holds each piece of work whole or not at all,
// nothing is left that blocks the workstation's next login, and that login works.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "client/shell/CTradedeskApp.h"
#include "platform/com/CreateObject.h"
#include "platform/ui/MessageHook.h"
#include "server/period/IMonthSettle.h"
#include "server/session/IEnter.h"
#include "standins/ht32dll/Ht32Terminal.h"
#include "tests/reliability/TradedeskWork.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/MonthOfWork.h"
#include "tests/support/TempFolder.h"
#include "tests/support/client/ClientInstall.h"

namespace koval {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSaveRows = 2000;  // a save long enough to be killed inside
constexpr int kCounted = 150;    // the items the terminal counted, one row each
// The item tree's category of the counted items, and the first of them.
constexpr int32_t kItemCategory = 50090100;
constexpr int32_t kFirstItem = 50090101;

// Kills per piece of work: KOVAL_RELIABILITY_KILLS when set (a longer run), else a few.
int Kills() {
  const char* wanted = std::getenv("KOVAL_RELIABILITY_KILLS");
  return wanted && std::atoi(wanted) > 0 ? std::atoi(wanted) : 6;
}

class TradedeskKillTest : public ::testing::Test {
 protected:
  TradedeskKillTest() {
    clerk_ = client_.AddOperator("店员", "", client_.EveryFineRight());
    // The terminal's counts: every item once, without a weight.
    setenv(ht32::kTerminalVariable, terminal_.path().c_str(), 1);
    client_.QueryAccountSet(
        "insert into ta_6 (l_id, l_Code, l_Grade, l_IsDetail) values ($1, '009001', 2, 1)",
        {kItemCategory});
    client_.QueryAccountSet(
        "insert into ta_7 (l_id, l_firstid, l_fathertableid, l_number, l_23)"
        " select $1 + n, $2, 6, n + 1, '物料' || n from generate_series(0, $3 - 1) as n",
        {kFirstItem, kItemCategory, kCounted});
    std::vector<std::string> codes;
    for (int i = 0; i < kCounted; ++i) codes.push_back(std::to_string(kFirstItem + i) + "0000");
    ht32::RecordCount(terminal_.path(), codes);
  }
  ~TradedeskKillTest() override { unsetenv(ht32::kTerminalVariable); }

  static int Year() { return test::ClientInstall::Today().year; }
  const std::string& Database() const { return client_.accountSet().name(); }
  int Count(const std::string& sql, const db::Params& params = {}) const {
    return client_.QueryAccountSet(sql, params).Fields(0).AsInt();
  }

  // A Tradedesk logged in on this workstation, about to do `work`.
  std::unique_ptr<test::ChildProcess> Start(const std::string& work) {
    auto tradedesk = std::make_unique<test::ChildProcess>(std::vector<std::string>{
        KOVAL_TRADEDESK_WORKER, std::to_string(client_.accountSet().ztId()), std::to_string(clerk_),
        work, std::to_string(kSaveRows)});
    EXPECT_EQ(tradedesk->ReadLine(), "ready") << work;
    return tradedesk;
  }
  // How long the work takes when nobody stops it.
  Clock::duration Uninterrupted(const std::string& work) {
    auto tradedesk = Start(work);
    const Clock::time_point go = Clock::now();
    tradedesk->WriteLine("go");
    EXPECT_EQ(tradedesk->ReadLine(), "done") << work;
    const Clock::duration took = Clock::now() - go;
    EXPECT_EQ(tradedesk->Wait(), 0) << work;
    return took;
  }
  // Killed `after` into the work; whether it had said it was done.
  bool KilledAfter(const std::string& work, Clock::duration after) {
    auto tradedesk = Start(work);
    tradedesk->WriteLine("go");
    std::this_thread::sleep_for(after);
    tradedesk->Kill(SIGKILL);
    const bool done = tradedesk->ReadLine() == "done";
    const int status = tradedesk->Wait();
    EXPECT_TRUE(done || (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) << work;
    return done;
  }
  // The workstation's next login, as the login dialog makes it: it works, and quickly.
  void ExpectNextLoginWorks() {
    const Clock::time_point start = Clock::now();
    ASSERT_TRUE(test::ClientInstall::LogInTo(client_.accountSet().ztId(), clerk_, ""))
        << ::testing::PrintToString(Shown());
    slowestLogin_ = std::max(slowestLogin_, Clock::now() - start);
    EXPECT_EQ(client_.SessionRows(), 1);
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> texts;
    for (const ui::Message& m : messages_.Messages()) texts.push_back(m.text);
    return texts;
  }

  // Bills of the table that are not whole: heads whose rows are not 1 to `rows`, and rows
  // without a head.
  int Broken(int32_t table, int rows, const std::string& where = "true") const {
    const std::string head = "ta_" + std::to_string(table);
    const std::string body = "ta_" + std::to_string(table + 1);
    return Count("select count(*) from (select h.l_billid from " + head + " as h left join " +
                     body + " as r on r.l_billid = h.l_billid where " + where +
                     " group by h.l_billid having count(r.l_id) <> $1 or min(r.l_id) <> 1"
                     " or max(r.l_id) <> $1) as p",
                 {rows}) +
           Count("select count(*) from " + body + " as r where not exists (select 1 from " + head +
                 " as h where h.l_billid = r.l_billid)");
  }

  // January's settlement: its record's tag (0 without one) and its balance rows.
  std::pair<int, int> January() const {
    return {Count("select coalesce(max(l_tag), 0) from ta_MonthSettle where l_year = $1 and"
                  " l_month = 1",
                  {Year()}),
            Count("select count(*) from ta_cb where l_year = $1 and l_month = 1", {Year()})};
  }
  void Unsettle() {
    auto settlement = com::CreateInstance<IMonthSettle>("Billcore.MonthSettle");
    ASSERT_TRUE(settlement);
    ASSERT_EQ(settlement->UnSettle(Year(), Variant::IntList({1})), Variant::Int(0));
  }

  test::ClientInstall client_;
  ui::MessageRecorder messages_{ui::MessageResult::Yes};
  test::TempFolder terminal_;
  int clerk_ = 0;
  Clock::duration slowestLogin_{};
};

TEST_F(TradedeskKillTest, WorkKilledAtAnyMomentIsWholeOrAbsentAndTheNextLoginWorks) {
  ASSERT_TRUE(client_.LogIn(clerk_, ""));
  test::WriteMonthOfWork(client_.accountSet(), client::theApp.SessionHostInfo->userName, Year(),
                         false);
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  const auto someMomentOf = [&](Clock::duration took) {
    return std::chrono::microseconds(std::uniform_int_distribution<int64_t>(
        0, std::chrono::duration_cast<std::chrono::microseconds>(took).count() * 5 / 4)(random));
  };
  const std::string february = "h.l_date = '" + reliability::SaveDate(Year()) + "'";

  for (const std::string work : {"save", "import", "month-end"}) {
    SCOPED_TRACE(work);
    const Clock::duration took = Uninterrupted(work);
    ExpectNextLoginWorks();
    const std::pair<int, int> settled = January();
    if (work == "month-end") {
      ASSERT_EQ(settled.first, 1);
      ASSERT_GT(settled.second, 0);
      Unsettle();
    }
    int finished = 0;
    for (int kill = 0; kill < Kills(); ++kill) {
      if (KilledAfter(work, someMomentOf(took))) ++finished;
      ExpectNextLoginWorks();
      if (work == "save") {
        EXPECT_EQ(Broken(reliability::kSaveBill, kSaveRows, february), 0);
      } else if (work == "import") {
        EXPECT_EQ(Broken(reliability::kStocktaking, kCounted), 0);
      } else {
        const std::pair<int, int> january = January();
        EXPECT_TRUE(january == settled || january == std::make_pair(0, 0))
            << january.first << " " << january.second;
        // Nothing of the killed run stops the month being reversed and settled again.
        if (january.first == 1) Unsettle();
      }
    }
    std::printf(
        "%s: %lld ms uninterrupted, killed %d times, %d of them after it was done\n", work.c_str(),
        static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()),
        Kills(), finished);
  }
  std::printf("slowest login after a kill: %lld ms\n",
              static_cast<long long>(
                  std::chrono::duration_cast<std::chrono::milliseconds>(slowestLogin_).count()));
  EXPECT_LT(slowestLogin_, std::chrono::seconds(5));
}

// Workstation WSC's Tradedesk, a process of its own logged in as the clerk, dies (SIGKILL) and
// leaves its session row behind: while it ran it counted as a workstation at work (the account
// set's deletion names it, the clerk's login here is told of it); dead, it counts no more, and
// neither is misled by it: the first reader that waits the row out removes it.
TEST_F(TradedeskKillTest, AWorkstationWhoseTradedeskDiedNoLongerCountsAsWorking) {
  const std::string wsc = "WSC-" + std::to_string(getpid());
  const std::string here = client_.computerName();
  setenv("COMPUTERNAME", wsc.c_str(), 1);
  auto tradedesk = Start("save");
  setenv("COMPUTERNAME", here.c_str(), 1);
  ASSERT_TRUE(tradedesk);

  const auto deletionRefusal = [&] {
    messages_.Clear();
    auto enter = com::CreateInstance<IEnter>("gatehouse.Enter");
    EXPECT_TRUE(enter);
    enter->Delete(client_.accountSet().ztId());
    EXPECT_TRUE(enter.Failed());
    return Shown();
  };
  const auto loginNotices = [&] {
    messages_.Clear();
    EXPECT_TRUE(client_.LogIn(clerk_, ""));
    return Shown();
  };
  const std::string notice = "操作员店员已在工作站" + wsc + "登录!";
  EXPECT_EQ(loginNotices(), std::vector<std::string>{notice});
  const auto names = [](const std::string& computers) {
    return std::vector<std::string>{"工作站 " + computers +
                                    " 正在使用此账套,不能删除!请先让其退出。"};
  };
  const std::string both = std::min(here, wsc) + "," + std::max(here, wsc);
  EXPECT_EQ(deletionRefusal(), names(both));

  tradedesk->Kill(SIGKILL);
  tradedesk->Wait();
  // The server ends the dead program's sessions a moment after it died.
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(20);
  while (deletionRefusal() != names(here) && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(deletionRefusal(), names(here));
  EXPECT_EQ(client_.QuerySystem("SELECT count(*) FROM l_CurrUser WHERE l_ComputerName = $1", {wsc})
                .Fields(0)
                .AsInt(),
            0);
  EXPECT_EQ(loginNotices(), std::vector<std::string>{});
  EXPECT_EQ(client_
                .QuerySystem("SELECT count(*) FROM TZ_ZtInfo WHERE l_ZtID = $1",
                             {client_.accountSet().ztId()})
                .Fields(0)
                .AsInt(),
            1);
}

}  // namespace
}  // namespace koval
