// The database server restarted under working workstations: a server of the test's own is
// stopped (pg_ctl -m fast) and started again several times while save processes
// (reliability_restart_worker) save bills and ask for numbers. Every call while it is down fails;
// the first call after each start works in every process that was running all along; every
// answered bill is stored and every stored bill whole; and a session row changed while the
// processes were cut off is read afresh, with the listening session of the host-record check
// opened again. The processes end without leaving anything of the calls the stops cut off.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/PackedGrid.h"
#include "common/serverframe/MethodFrame.h"
#include "platform/com/CreateObject.h"
#include "platform/db/Connection.h"
#include "platform/db/Listener.h"
#include "platform/text/Trim.h"
#include "server/session/ICNewInfo.h"
#include "tests/reliability/StoredBills.h"
#include "tests/support/AccountSet.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Command.h"
#include "tests/support/LeaksLookedFor.h"
#include "tests/support/OwnServer.h"
#include "tests/support/Workstation.h"

namespace koval {
namespace {

constexpr int kWorkers = 3;
constexpr int kRestarts = 6;
constexpr int kRows = 10;

// What the processes answered in one stretch of work.
struct Calls {
  std::vector<int> saved;  // the numbers answered
  int saveFailures = 0;
  int nextAnswers = 0;
  int nextFailures = 0;
  std::set<std::string> failureTexts;  // what the failed calls showed
  bool ended = true;                   // every process reached the stretch's end line

  int Answers() const { return static_cast<int>(saved.size()) + nextAnswers; }
  int Failures() const { return saveFailures + nextFailures; }
};

// Adds one call's line to the calls.
void Count(const std::string& line, Calls& calls) {
  if (line.starts_with("save ok ")) {
    calls.saved.push_back(std::stoi(line.substr(8)));
  } else if (line.starts_with("next ok ")) {
    ++calls.nextAnswers;
  } else {
    (line.starts_with("save failed") ? calls.saveFailures : calls.nextFailures)++;
    calls.failureTexts.insert(std::string(text::Trim(line.substr(line.find("failed") + 6))));
  }
}

// Reads one process's lines until `end`, adding them to the calls.
void Collect(test::ChildProcess& worker, const std::string& end, Calls& calls) {
  for (std::string line = worker.ReadLine();; line = worker.ReadLine()) {
    if (line == end) return;
    if (line.empty()) {
      calls.ended = false;
      return;
    }
    Count(line, calls);
  }
}

class ServerRestartTest : public ::testing::Test {
 protected:
  // Every process does one round (a save, a number asked).
  Calls Round() {
    Calls calls;
    for (auto& worker : workers_) worker->WriteLine("round");
    for (auto& worker : workers_) Collect(*worker, "end", calls);
    return calls;
  }
  // Every process works until the server is down: it stops once each has answered a call, so
  // every one is amid its work.
  Calls RunUntilStopped() {
    for (auto& worker : workers_) worker->WriteLine("run");
    Calls calls;
    for (auto& worker : workers_) {
      const std::string first = worker->ReadLine();
      if (first.empty()) {
        calls.ended = false;
        continue;
      }
      Count(first, calls);
    }
    server_.Stop();
    for (auto& worker : workers_) worker->WriteLine("halt");
    for (auto& worker : workers_) Collect(*worker, "halted", calls);
    return calls;
  }
  // The workstation's session row, changed by another session: its calls go to `set` now.
  void MoveSessionTo(const test::AccountSet& set) {
    workstation_.systemDatabase().Exec(
        "update l_CurrUser set l_ZtID = $1 where l_ComputerName = $2",
        {set.ztId(), workstation_.computerName()});
  }
  // The sessions listening for changes of the session table.
  int Listening() {
    db::Connection system;
    workstation_.systemDatabase().Open(system);
    return system
        .Execute(
            "select count(*) from pg_stat_activity where datname = current_database()"
            " and pid <> pg_backend_pid() and application_name = $1",
            {db::kListeningSessionName})
        .Fields(0)
        .AsInt();
  }

  test::OwnServer server_;
  test::AccountSet first_;
  test::AccountSet second_;
  test::Workstation workstation_{first_.ztId()};
  std::vector<std::unique_ptr<test::ChildProcess>> workers_;
};

TEST_F(ServerRestartTest, CallsFailWhileTheServerIsDownAndWorkAgainOnceItIsUp) {
  {
    // A call cut off by the stop leaves nothing behind: each process ends without a leak.
    const test::LeaksLookedFor leaks;
    for (int i = 0; i < kWorkers; ++i)
      workers_.push_back(std::make_unique<test::ChildProcess>(
          std::vector<std::string>{KOVAL_RESTART_WORKER, std::to_string(kRows)}));
  }
  for (auto& worker : workers_) ASSERT_EQ(worker->ReadLine(), "ready");
  // The numbers answered, by the account set they were saved in.
  std::map<const test::AccountSet*, std::vector<int>> answered;
  const test::AccountSet* current = &first_;
  const auto keep = [&](const Calls& calls) {
    answered[current].insert(answered[current].end(), calls.saved.begin(), calls.saved.end());
  };

  const Calls before = Round();
  ASSERT_EQ(before.Failures(), 0) << *before.failureTexts.begin();
  keep(before);
  int failedAtStop = 0, failedWhileDown = 0, answeredWhileUp = before.Answers();
  std::set<std::string> textsWhileDown;
  for (int restart = 1; restart <= kRestarts; ++restart) {
    // Every other restart comes while the processes work, and they call while it is down; the
    // others while they sit idle, their pooled sessions and the host record kept from before.
    const bool working = restart % 2 == 1;
    SCOPED_TRACE("restart " + std::to_string(restart) +
                 (working ? " while working" : " while idle"));
    if (working) {
      const Calls stopping = RunUntilStopped();
      ASSERT_TRUE(stopping.ended);
      keep(stopping);
      failedAtStop += stopping.Failures();
      answeredWhileUp += stopping.Answers();

      const Calls down = Round();
      ASSERT_TRUE(down.ended);
      EXPECT_EQ(down.Answers(), 0);
      EXPECT_EQ(down.Failures(), 2 * kWorkers);
      failedWhileDown += down.Failures();
      textsWhileDown.insert(down.failureTexts.begin(), down.failureTexts.end());
    } else {
      server_.Stop();
    }

    server_.Start();
    // Changed before any of the processes called again: nothing told them.
    current = restart % 2 ? &second_ : &first_;
    MoveSessionTo(*current);
    const Calls up = Round();
    ASSERT_TRUE(up.ended);
    EXPECT_EQ(up.Failures(), 0) << (up.failureTexts.empty() ? "" : *up.failureTexts.begin());
    EXPECT_EQ(static_cast<int>(up.saved.size()), kWorkers);
    keep(up);
    answeredWhileUp += up.Answers();
    // Each process listens for changes of its session row again.
    EXPECT_EQ(Listening(), kWorkers);
  }
  for (auto& worker : workers_) {
    worker->WriteLine("");
    EXPECT_EQ(worker->Wait(), 0);
  }

  int inDoubt = 0;
  for (const test::AccountSet* set : {&first_, &second_}) {
    SCOPED_TRACE(set->name());
    const reliability::Stored stored = reliability::ReadStored(*set, kRows);
    const std::set<int> distinct(answered[set].begin(), answered[set].end());
    EXPECT_EQ(distinct.size(), answered[set].size()) << "a number was answered twice";
    for (int number : distinct)
      EXPECT_TRUE(stored.bills.count(number)) << "bill " << number << " answered, not stored";
    // A save sent to the other set would show here.
    EXPECT_GE(stored.bills.size(), distinct.size());
    reliability::ExpectWhole(stored, kRows);
    inDoubt += static_cast<int>(stored.bills.size()) - static_cast<int>(distinct.size());
  }
  // A save whose commit the server finished as it stopped may have lost its answer: at most one
  // per process and stop.
  EXPECT_LE(inDoubt, kWorkers * kRestarts);

  std::printf(
      "restarts survived: %d by %d processes; calls answered while up: %d; failed as the server "
      "stopped: %d; failed while it was down: %d; bills stored unanswered: %d\n",
      kRestarts, kWorkers, answeredWhileUp, failedAtStop, failedWhileDown, inDoubt);
  for (const std::string& text : textsWhileDown)
    std::printf("shown while down: %s\n", text.empty() ? "(nothing)" : text.c_str());
}

// A restart lets every lock of the session rows go, and the programs that run take theirs again a
// moment after the server is back. A row counts as a login once held again, never for the time
// since the server started: a row left by a program that is gone is refused at once after the
// restart, while the rows of programs that run serve another program's calls and count among the
// set's workstations, though the calls came before the locks were taken again.
TEST(SessionRowsAfterARestart, ARowLeftBehindIsRefusedAtOnceTheRowsOfRunningProgramsServe) {
  test::OwnServer own;
  test::AccountSet set;
  test::Workstation workstation(set.ztId());
  const std::string pid = std::to_string(getpid());
  // Held by this process while it runs, as a program that logged in there holds it.
  const test::LoginElsewhere running({.ztId = set.ztId()}, "RUNNING-" + pid);
  // Written by a program that died before the restart: nothing holds it.
  const std::string gone = "GONE-" + pid;
  workstation.systemDatabase().Exec(
      "INSERT INTO l_CurrUser (l_ZtID, l_ZtName, l_Server, l_ServerUser, l_UserID, l_UserName, "
      "l_ManagerName, l_ComputerName, l_Bwb, l_Extern) "
      "SELECT l_ZtID, l_ZtName, l_Server, l_ServerUser, l_UserID, l_UserName, l_ManagerName, $1, "
      "l_Bwb, l_Extern FROM l_CurrUser WHERE l_ComputerName = $2",
      {gone, workstation.computerName()});

  own.Stop();
  own.Start();
  auto info = com::CreateInstance<ICNewInfo>("Gatehouse.CNewInfo");
  ASSERT_TRUE(info);
  const std::optional<PackedGrid> working =
      PackedGrid::FromVariant(info->WorkingComputers(set.ztId()));
  ASSERT_TRUE(working);
  std::set<std::string> computers;
  for (int row = 0; row < working->Rows(); ++row)
    computers.insert(text::AsciiLower(text::Trim(working->CellString(row, 0))));
  EXPECT_EQ(computers, (std::set<std::string>{text::AsciiLower(workstation.computerName()),
                                              text::AsciiLower(running.computerName())}));
  struct Case {
    std::string computer;
    bool served;
  } cases[] = {{gone, false}, {running.computerName(), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.computer);
    int status = -1;
    const std::string output =
        test::CallAsWorkstation(KOVAL_MTCALL, c.computer, "Billcore.BillTable billid 14", status);
    EXPECT_EQ(output.find(server::kSessionEnded) == std::string::npos, c.served) << output;
    EXPECT_EQ(status == 0, c.served) << output;
  }
}

}  // namespace
}  // namespace koval
