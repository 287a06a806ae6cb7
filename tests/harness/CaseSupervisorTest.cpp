// A test program's cases share a process; a case that crashes, trips a sanitizer, exits or hangs
// must fail alone, named, and the cases after it must still run and decide their own outcome.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/harness/SupervisedRun.h"

namespace koval::test {
namespace {

// Runs the separate program of misbehaving cases under the supervisor and collects its output and
// wait status. The filter uses gtest's syntax, and seconds, passed as text, bounds how long a case
// may run.
Outcome RunCases(const std::string& filter, const char* seconds = "300") {
  return RunSupervised(KOVAL_MISBEHAVING_CASES, filter, seconds);
}

TEST(CaseSupervisor, ACaseThatAbortsOrExitsFailsAloneAndTheCasesAfterItRun) {
  // gtest runs the matching cases in the order they are defined, so the order of names in this
  // filter decides nothing.
  const Outcome outcome = RunCases(
      "Supervised.Passes*:Supervised.Aborts:Supervised.ExitsMidway:"
      "Supervised.FailsAnExpectation");
  // WEXITSTATUS means something only after a normal exit, so WIFEXITED comes first. Status 1 is
  // gtest's own result for failed cases: the crash must not end the whole run.
  EXPECT_TRUE(WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == 1) << Text(outcome);
  EXPECT_TRUE(outcome.Has("[       OK ] Supervised.PassesFirst")) << Text(outcome);
  EXPECT_TRUE(outcome.Has("[       OK ] Supervised.PassesLast")) << Text(outcome);
  EXPECT_TRUE(
      outcome.Has("[  FAILED  ] Supervised.Aborts: the program ended during this case "
                  "(killed by signal 6"))
      << Text(outcome);
  // A status of 0 normally reads as success, so a case that calls exit(0) must still be reported
  // as failed.
  EXPECT_TRUE(
      outcome.Has("[  FAILED  ] Supervised.ExitsMidway: the program ended during this "
                  "case (exit status 0)"))
      << Text(outcome);
  EXPECT_EQ(outcome.Summary(),
            (std::vector<std::string>{"Supervised.FailsAnExpectation", "Supervised.Aborts",
                                      "Supervised.ExitsMidway"}))
      << Text(outcome);
}

// Under gtest's own sharding the process after a crash is handed the rest of its shard by name:
// split again, the case after the crash would fall to the other shard and never run.
TEST(CaseSupervisor, AfterACrashTheRestOfAShardRunsUnsplit) {
  // The index counts from 0, and gtest deals cases out by position modulo the shard count. Of the
  // four cases at positions 0 to 3, shard 1 gets Aborts (1) and PassesLast (3). After the crash
  // PassesLast is alone at position 0, which a second split would give to shard 0.
  pressroom::test::ScopedEnvironment shards("GTEST_TOTAL_SHARDS", "2");
  pressroom::test::ScopedEnvironment index("GTEST_SHARD_INDEX", "1");
  const Outcome outcome = RunCases(
      "Supervised.PassesFirst:Supervised.Aborts:Supervised.ExitsMidway:Supervised.PassesLast");
  EXPECT_TRUE(WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == 1) << Text(outcome);
  EXPECT_TRUE(outcome.Has("[       OK ] Supervised.PassesLast")) << Text(outcome);
  // The two cases of shard 0 are checked by their RUN lines, since ExitsMidway would never print
  // an OK line even if it had started.
  EXPECT_FALSE(outcome.Has("[ RUN      ] Supervised.PassesFirst")) << Text(outcome);
  EXPECT_FALSE(outcome.Has("[ RUN      ] Supervised.ExitsMidway")) << Text(outcome);
  EXPECT_EQ(outcome.Summary(), std::vector<std::string>{"Supervised.Aborts"}) << Text(outcome);
}

TEST(CaseSupervisor, ACaseThatHangsPastItsBoundFailsAloneAndTheNextRuns) {
  // The short bound replaces the default of 300 seconds, which this test would otherwise have to
  // wait out.
  const Outcome outcome = RunCases("Supervised.Hangs:Supervised.PassesLast", "10");
  EXPECT_TRUE(WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == 1) << Text(outcome);
  EXPECT_TRUE(outcome.Has("[  FAILED  ] Supervised.Hangs: still running after 10 s"))
      << Text(outcome);
  EXPECT_TRUE(outcome.Has("[       OK ] Supervised.PassesLast")) << Text(outcome);
  EXPECT_EQ(outcome.Summary(), std::vector<std::string>{"Supervised.Hangs"}) << Text(outcome);
}

TEST(CaseSupervisor, AFailedExpectationFailsItsCaseAndTheNextRunsInTheSameProcess) {
  // A failed EXPECT only records the failure and leaves the process alive, so gtest itself can go
  // on to the next case.
  const Outcome outcome = RunCases("Supervised.FailsAnExpectation:Supervised.PassesLast");
  EXPECT_TRUE(WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == 1) << Text(outcome);
  EXPECT_TRUE(outcome.Has("[       OK ] Supervised.PassesLast")) << Text(outcome);
  EXPECT_FALSE(outcome.Has("[ -------- ]")) << "no second process was needed:\n" << Text(outcome);
  EXPECT_EQ(outcome.Summary(), std::vector<std::string>{"Supervised.FailsAnExpectation"});
}

TEST(CaseSupervisor, CasesThatAllPassEndTheProgramWithSuccess) {
  const Outcome outcome = RunCases("Supervised.Passes*");
  EXPECT_TRUE(WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == 0) << Text(outcome);
  EXPECT_TRUE(outcome.Summary().empty()) << Text(outcome);
}

TEST(CaseSupervisor, ASanitizerReportFailsTheCaseThatMetItAndTheNextStillRuns) {
  const Outcome outcome = RunCases("Supervised.ReadsFreedMemory:Supervised.PassesLast");
  // Without the sanitizer a read of freed memory is undefined and need not fail, so there is
  // nothing to check; GTEST_SKIP returns from the test here.
  if (outcome.Has("[  SKIPPED ] Supervised.ReadsFreedMemory"))
    GTEST_SKIP() << "built without AddressSanitizer";
  EXPECT_NE(Text(outcome).find("AddressSanitizer: heap-use-after-free"), std::string::npos)
      << Text(outcome);
  // The expected text leaves out how the process ended, because the sanitizer's options decide its
  // exit code or whether it aborts.
  EXPECT_TRUE(
      outcome.Has("[  FAILED  ] Supervised.ReadsFreedMemory: the program ended during "
                  "this case"))
      << Text(outcome);
  EXPECT_TRUE(outcome.Has("[       OK ] Supervised.PassesLast")) << Text(outcome);
  EXPECT_EQ(outcome.Summary(), std::vector<std::string>{"Supervised.ReadsFreedMemory"});
}

}  // namespace
}  // namespace koval::test
