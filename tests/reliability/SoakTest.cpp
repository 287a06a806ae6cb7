// The soak's short form: eight workstations, processes of their own with logins of their own,
// doing a handful of calls each of the shop's mixed work at once, a modification, a settlement
// and a backup among them. Whatever each call was answered, the account set holds exactly that:
// numbers given once, answered changes stored, refused ones storing nothing; and every call
// answers within its kind's bound of waiting (a correctness property, with room for a loaded
// machine).
#include <gtest/gtest.h>

#include "tests/reliability/Soak.h"

namespace koval::soak {
namespace {

TEST(Soak, WorkstationsAtMixedWorkLoseNothingRepeatNoNumberAndAnswerWithinTheirBounds) {
  Options options;
  options.duration = std::chrono::seconds(90);  // the count, not the time, ends each
  options.callsPerWorkstation = 15;
  options.workstationProgram = {KOVAL_SOAK_WORKER};
  options.slack = std::chrono::seconds(10);
  const Outcome outcome = soak::Run(options);
  Print(outcome, stdout);

  ASSERT_FALSE(outcome.checks.empty());
  for (const auto& [name, found] : outcome.checks) EXPECT_EQ(found, "") << name;
  for (Kind kind : kKinds) {
    SCOPED_TRACE(NameOf(kind));
    const auto figures = outcome.kinds.find(kind);
    ASSERT_NE(figures, outcome.kinds.end()) << "no call of this kind was made";
    EXPECT_GT(figures->second.calls, 0);
  }
  EXPECT_GT(outcome.kinds.at(Kind::Save).done, 0);
}

}  // namespace
}  // namespace koval::soak
