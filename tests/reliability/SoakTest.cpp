// The soak's short form: eight workstations, processes of their own with logins of their own,
// doing a handful of calls each of the shop's mixed work at once, a modification, a settlement
// and a backup among them, while another workstation holds the code-table rows of half of them.
// Whatever each call was answered, the account set holds exactly that: numbers given once,
// answered changes stored, refused ones storing nothing; a call meeting held rows is refused as
// in use elsewhere and nothing else; and every call answers within its kind's bound of waiting (a
// correctness property, with room for a loaded machine).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/serverframe/MethodFrame.h"
#include "tests/reliability/Soak.h"
#include "tests/reliability/SoakShop.h"
#include "tests/support/TableHold.h"

namespace koval::soak {
namespace {

TEST(Soak, WorkstationsAtMixedWorkLoseNothingRepeatNoNumberAndAnswerWithinTheirBounds) {
  Options options;
  options.duration = std::chrono::seconds(120);  // the count, not the time, ends each
  options.callsPerWorkstation = 20;
  options.workstationProgram = {KOVAL_SOAK_WORKER};
  options.slack = std::chrono::seconds(10);
  // The rows of the workstations of even number, held as a save in another shop holds them.
  const std::string held = std::to_string(CodeRow(0)) + ", " + std::to_string(CodeRow(2)) + ", " +
                           std::to_string(CodeRow(4)) + ", " + std::to_string(CodeRow(6));
  options.meanwhile = [&](const std::string& database) -> std::shared_ptr<void> {
    return std::make_shared<test::TableHold>(
        database, "ta_72", "l_id in (" + held + ")",
        test::Holding{.asInAShop = true, .work = server::Work::Change});
  };
  const Outcome outcome = soak::Run(options);
  Print(outcome, stdout);

  ASSERT_FALSE(outcome.checks.empty());
  for (const auto& [name, found] : outcome.checks) EXPECT_EQ(found, "") << name;
  for (Kind kind : kKinds) {
    SCOPED_TRACE(NameOf(kind));
    const auto figures = outcome.kinds.find(kind);
    ASSERT_NE(figures, outcome.kinds.end()) << "no call of this kind was made";
    EXPECT_GT(figures->second.done, 0);
  }
  const KindFigures& cells = outcome.kinds.at(Kind::CodeTable);
  EXPECT_GT(cells.inUse, 0);
  const std::string inUse = "inuse: " + server::InUseElsewhereText(server::WorkOfSessionName(
                                            server::SessionNameOf(server::Work::Change)));
  for (const auto& [told, count] : cells.errors) EXPECT_EQ(told, inUse);
}

}  // namespace
}  // namespace koval::soak
