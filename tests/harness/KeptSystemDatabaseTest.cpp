// The cases of a shard share the process's copy of the system database: the next case is handed
// it only once it is again as a new copy is (the rows and sequences a case changed put back),
// and a new copy when a case left anything that cannot be put back so.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/harness/SupervisedRun.h"

namespace koval::test {
namespace {

struct Leftover {
  const char* kase;
  bool keptCopy;  // the next case is handed the same copy, put back
};

TEST(KeptSystemDatabase, TheNextCaseGetsTheCopyAsNewOrANewCopy) {
  for (const Leftover& left : std::vector<Leftover>{{"ChangesRowsAndSequences", true},
                                                    {"ChangesADefinition", false},
                                                    {"SwitchesATriggerOff", false},
                                                    {"LeavesALockHeld", false},
                                                    {"LeavesATransactionOpen", false},
                                                    {"SetsADatabaseSetting", false}}) {
    SCOPED_TRACE(left.kase);
    const Outcome outcome = RunSupervised(
        KOVAL_KEPT_SYSTEM_DATABASE_CASES,
        std::string("KeptSystemDatabase.") + left.kase + ":KeptSystemDatabase.Next");
    EXPECT_TRUE(WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == 0) << Text(outcome);
    EXPECT_TRUE(outcome.Has("[       OK ] KeptSystemDatabase.Next")) << Text(outcome);
    const std::vector<std::string> copies = Told(outcome, "copy");
    ASSERT_EQ(copies.size(), 2u) << Text(outcome);
    EXPECT_EQ(copies[0] == copies[1], left.keptCopy) << Text(outcome);
  }
}

}  // namespace
}  // namespace koval::test
