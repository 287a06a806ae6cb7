// How many shards the test command runs at once (koval_test_jobs, scripts/build.sh): a count it
// cannot use is told naming the setting, before anything is built or started.
#include <sched.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/support/ChildProcess.h"

namespace koval::test {
namespace {

struct JobsCase {
  const char* setting;  // nullptr: KOVAL_TEST_JOBS unset
  std::string expected;
};

std::string Jobs(const char* setting) {
  std::string lines = "source '" KOVAL_SCRIPTS_DIR "/build.sh' || exit 99\n";
  lines += setting ? "export KOVAL_TEST_JOBS='" + std::string(setting) + "'\n"
                   : "unset KOVAL_TEST_JOBS\n";
  lines += "koval_test_jobs 2>&1 || echo refused";
  ChildProcess command({"/bin/bash", "-c", lines});
  std::string answer = command.ReadLine();
  const std::string next = command.ReadLine();
  if (!next.empty()) answer += " | " + next;
  command.Wait();
  return answer;
}

TEST(TestJobs, ACountThatCannotBeUsedIsToldNamingTheSetting) {
  const std::string refusal = "KOVAL_TEST_JOBS must be a whole number of shards, at least 1";
  const JobsCase cases[] = {
      {"3", "3"},
      {"12", "12"},
      {"0", refusal + " (it is \"0\") | refused"},
      {"-2", refusal + " (it is \"-2\") | refused"},
      {"two", refusal + " (it is \"two\") | refused"},
      {"2 3", refusal + " (it is \"2 3\") | refused"},
  };
  for (const JobsCase& c : cases) EXPECT_EQ(Jobs(c.setting), c.expected) << c.setting;
  // Unset: twice the cores the command may use.
  cpu_set_t cores;
  ASSERT_EQ(sched_getaffinity(0, sizeof cores, &cores), 0);
  EXPECT_EQ(Jobs(nullptr), std::to_string(2 * CPU_COUNT(&cores)));
}

}  // namespace
}  // namespace koval::test
