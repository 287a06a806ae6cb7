// A test program's cases share a process; a case that crashes, trips a sanitizer, exits or hangs
// must fail alone, named, and the cases after it must still run and decide their own outcome.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/print/ScopedEnvironment.h"

namespace koval::test {
namespace {

using pressroom::test::ScopedEnvironment;

struct Outcome {
  std::vector<std::string> lines;
  int status = 0;

  bool Has(const std::string& start) const {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.starts_with(start); });
  }
  // The names the supervisor's closing summary gives, in order.
  std::vector<std::string> Summary() const {
    std::vector<std::string> names;
    auto line = std::find_if(lines.begin(), lines.end(), [](const std::string& text) {
      return text.starts_with("[ SUPERVISOR ]");
    });
    for (line = line == lines.end() ? line : line + 1; line != lines.end(); ++line)
      if (line->starts_with("[  FAILED  ] ")) names.push_back(line->substr(13));
    return names;
  }
};

// The helper program as ctest starts a shard of it: supervised, with a bound per case. Only the
// hang waits for its bound; the others' bound is long enough for a loaded machine to start the
// program and symbolise a sanitizer's report.
Outcome RunCases(const std::string& filter, const char* seconds = "300") {
  // This test runs as a supervised child itself; the helper must supervise its own cases.
  ScopedEnvironment unsupervised("KOVAL_CASE_CHILD", nullptr);
  ScopedEnvironment bound("KOVAL_CASE_SECONDS", seconds);
  const std::string command =
      std::string(KOVAL_MISBEHAVING_CASES) + " --gtest_filter='" + filter + "' 2>&1";
  FILE* output = popen(command.c_str(), "r");
  Outcome outcome;
  if (output == nullptr) {
    ADD_FAILURE() << "cannot start " << command;
    return outcome;
  }
  std::string line;
  for (int c; (c = std::fgetc(output)) != EOF;) {
    if (c != '\n') {
      line += static_cast<char>(c);
      continue;
    }
    outcome.lines.push_back(line);
    line.clear();
  }
  if (!line.empty()) outcome.lines.push_back(line);
  outcome.status = pclose(output);
  return outcome;
}

std::string Text(const Outcome& outcome) {
  std::string text;
  for (const std::string& line : outcome.lines) text += line + "\n";
  return text;
}

TEST(CaseSupervisor, ACaseThatAbortsOrExitsFailsAloneAndTheCasesAfterItRun) {
  const Outcome outcome = RunCases(
      "Supervised.Passes*:Supervised.Aborts:Supervised.ExitsMidway:"
      "Supervised.FailsAnExpectation");
  EXPECT_TRUE(WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == 1) << Text(outcome);
  EXPECT_TRUE(outcome.Has("[       OK ] Supervised.PassesFirst")) << Text(outcome);
  EXPECT_TRUE(outcome.Has("[       OK ] Supervised.PassesLast")) << Text(outcome);
  EXPECT_TRUE(
      outcome.Has("[  FAILED  ] Supervised.Aborts: the program ended during this case "
                  "(killed by signal 6"))
      << Text(outcome);
  EXPECT_TRUE(
      outcome.Has("[  FAILED  ] Supervised.ExitsMidway: the program ended during this "
                  "case (exit status 0)"))
      << Text(outcome);
  EXPECT_EQ(outcome.Summary(),
            (std::vector<std::string>{"Supervised.FailsAnExpectation", "Supervised.Aborts",
                                      "Supervised.ExitsMidway"}))
      << Text(outcome);
}

TEST(CaseSupervisor, ACaseThatHangsPastItsBoundFailsAloneAndTheNextRuns) {
  const Outcome outcome = RunCases("Supervised.Hangs:Supervised.PassesLast", "10");
  EXPECT_TRUE(WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == 1) << Text(outcome);
  EXPECT_TRUE(outcome.Has("[  FAILED  ] Supervised.Hangs: still running after 10 s"))
      << Text(outcome);
  EXPECT_TRUE(outcome.Has("[       OK ] Supervised.PassesLast")) << Text(outcome);
  EXPECT_EQ(outcome.Summary(), std::vector<std::string>{"Supervised.Hangs"}) << Text(outcome);
}

TEST(CaseSupervisor, AFailedExpectationFailsItsCaseAndTheNextRunsInTheSameProcess) {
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
  if (outcome.Has("[  SKIPPED ] Supervised.ReadsFreedMemory"))
    GTEST_SKIP() << "built without AddressSanitizer";
  EXPECT_NE(Text(outcome).find("AddressSanitizer: heap-use-after-free"), std::string::npos)
      << Text(outcome);
  EXPECT_TRUE(
      outcome.Has("[  FAILED  ] Supervised.ReadsFreedMemory: the program ended during "
                  "this case"))
      << Text(outcome);
  EXPECT_TRUE(outcome.Has("[       OK ] Supervised.PassesLast")) << Text(outcome);
  EXPECT_EQ(outcome.Summary(), std::vector<std::string>{"Supervised.ReadsFreedMemory"});
}

}  // namespace
}  // namespace koval::test
