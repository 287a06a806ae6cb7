// Saves under load and interruption, by save processes of their own (reliability_save_worker)
// against one account set: several workstations saving into one bill type at once, and a save
// process killed at random moments. Every answered number must be stored, and every stored bill
// whole, with the stock its rows move.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/db/Connection.h"
#include "tests/reliability/StoredBills.h"
#include "tests/support/AccountSet.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Workstation.h"

namespace koval {
namespace {

using reliability::ExpectWhole;
using reliability::ReadStored;
using reliability::Stored;

// A save process, started; it writes "ready" once it can save.
std::unique_ptr<test::ChildProcess> Spawn(int rows, int bills) {
  return std::make_unique<test::ChildProcess>(
      std::vector<std::string>{KOVAL_SAVE_WORKER, std::to_string(rows), std::to_string(bills)});
}

void Go(test::ChildProcess& saver) {
  ASSERT_EQ(saver.ReadLine(), "ready");
  saver.WriteLine("go");
}

// The numbers a save process answered, until it ends or its output does.
std::vector<int> Answered(test::ChildProcess& child, std::string* last) {
  std::vector<int> numbers;
  for (std::string line; !(line = child.ReadLine()).empty();) {
    *last = line;
    if (line.rfind("saved ", 0) == 0) numbers.push_back(std::atoi(line.c_str() + 6));
  }
  return numbers;
}

class SaveReliability : public ::testing::Test {
 protected:
  test::AccountSet accountSet_;
  test::Workstation workstation_{accountSet_.ztId()};
};

// A count the environment variable may raise (the full runs: 500 bills per workstation, 100
// kills); by default one that keeps each test to seconds, process starts being the cost.
int Count(const char* variable, int fallback) {
  const char* wanted = std::getenv(variable);
  return wanted && std::atoi(wanted) > 0 ? std::atoi(wanted) : fallback;
}

TEST_F(SaveReliability, WorkstationsSavingAtOnceDrawDistinctNumbersAndLoseNoBill) {
  constexpr int kWorkstations = 8;
  constexpr int kRows = 10;
  const int bills = Count("KOVAL_RELIABILITY_BILLS", 60);
  std::vector<std::unique_ptr<test::ChildProcess>> savers;
  for (int i = 0; i < kWorkstations; ++i) savers.push_back(Spawn(kRows, bills));
  for (auto& saver : savers) ASSERT_NO_FATAL_FAILURE(Go(*saver));

  std::vector<int> answered;
  for (auto& saver : savers) {
    std::string last;
    const std::vector<int> numbers = Answered(*saver, &last);
    EXPECT_EQ(last, "done");
    EXPECT_EQ(saver->Wait(), 0);
    answered.insert(answered.end(), numbers.begin(), numbers.end());
  }
  const std::set<int> distinct(answered.begin(), answered.end());
  EXPECT_EQ(answered.size(), static_cast<size_t>(kWorkstations * bills));
  EXPECT_EQ(distinct.size(), answered.size()) << "a number was answered twice";

  const Stored stored = ReadStored(accountSet_, kRows);
  EXPECT_EQ(stored.bills, distinct);
  ExpectWhole(stored, kRows);
}

TEST_F(SaveReliability, ASaveKilledAtAnyMomentLeavesEveryBillWholeOrAbsent) {
  constexpr int kRows = 50;
  const int kills = Count("KOVAL_RELIABILITY_KILLS", 30);
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  // A save of 50 rows takes milliseconds: the kills land before, inside and between saves.
  std::uniform_int_distribution<int> pause(0, 30000);

  std::set<int> answered;
  int killedBySignal = 0;
  // A process takes longer to start than to save: the next few start while one is killed.
  constexpr size_t kAhead = 4;
  std::deque<std::unique_ptr<test::ChildProcess>> starting;
  int started = 0;
  for (int i = 0; i < kills; ++i) {
    while (starting.size() < kAhead && started < kills) {
      starting.push_back(Spawn(kRows, 0));
      ++started;
    }
    std::unique_ptr<test::ChildProcess> saver = std::move(starting.front());
    starting.pop_front();
    ASSERT_NO_FATAL_FAILURE(Go(*saver));
    std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
    saver->Kill(SIGKILL);
    std::string last;
    for (int number : Answered(*saver, &last))
      EXPECT_TRUE(answered.insert(number).second) << "number " << number << " answered twice";
    const int status = saver->Wait();
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ++killedBySignal;
  }
  EXPECT_EQ(killedBySignal, kills);
  // No kill leaves the bill type locked: a save after them all goes through.
  auto last = Spawn(kRows, 1);
  ASSERT_NO_FATAL_FAILURE(Go(*last));
  std::string end;
  const std::vector<int> after = Answered(*last, &end);
  EXPECT_EQ(end, "done");
  ASSERT_EQ(after.size(), 1u);
  EXPECT_TRUE(answered.insert(after[0]).second);

  const Stored stored = ReadStored(accountSet_, kRows);
  for (int number : answered)
    EXPECT_TRUE(stored.bills.count(number)) << "bill " << number << " lost";
  ExpectWhole(stored, kRows);
}

}  // namespace
}  // namespace koval
