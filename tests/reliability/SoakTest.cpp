// The soak's short form: eight workstations, processes of their own with logins of their own,
// doing a handful of calls each of the shop's mixed work at once, a modification, a settlement
// and a backup among them, contending for a few shared bills, code-table rows and a product
// category while another workstation holds one of the rows. Whatever each call was answered, the
// account set holds exactly that: numbers given once, answered changes stored in the order of
// their versions, refused ones storing nothing and told in words, no audited bill changed; and
// every call answers within its kind's bound of waiting (a correctness property, with room for a
// loaded machine). Which changes of the shared bills and rows get through depends on how the
// workstations meet: a kind may be refused every time, and the checks hold all the same.
#include <gtest/gtest.h>

#include <string>

#include "common/serverframe/MethodFrame.h"
#include "tests/reliability/Soak.h"

namespace koval::soak {
namespace {

TEST(Soak, WorkstationsContendingForBillsAndRowsLoseNothingAndChangeNoAuditedBill) {
  Options options;
  options.duration = std::chrono::seconds(120);  // the count, not the time, ends each
  options.callsPerWorkstation = 20;
  options.workstationProgram = {KOVAL_SOAK_WORKER};
  options.slack = std::chrono::seconds(10);
  const Outcome outcome = soak::Run(options);
  Print(outcome, stdout);

  ASSERT_FALSE(outcome.checks.empty());
  for (const auto& [name, found] : outcome.checks) EXPECT_EQ(found, "") << name;
  // The work nobody else contends for gets through. What a shared bill's change is depends on
  // the bill as the workstation read it (an audited one has its audit withdrawn), so no kind of
  // them is sure to be called.
  long sharedBillCalls = 0;
  for (Kind kind : kKinds) {
    SCOPED_TRACE(NameOf(kind));
    const auto figures = outcome.kinds.find(kind);
    if (kind == Kind::BillChange || kind == Kind::Audit || kind == Kind::Delete) {
      if (figures != outcome.kinds.end()) sharedBillCalls += figures->second.calls;
      continue;
    }
    ASSERT_NE(figures, outcome.kinds.end()) << "no call of this kind was made";
    if (!Shared(kind)) EXPECT_GT(figures->second.done, 0);
  }
  EXPECT_GT(sharedBillCalls, 0);
  // Each workstation comes to the held row within its first round.
  const KindFigures& cells = outcome.kinds.at(Kind::CodeTable);
  EXPECT_GT(cells.inUse, 0);
  const std::string inUse = "inuse: " + server::InUseElsewhereText(server::WorkOfSessionName(
                                            server::SessionNameOf(server::Work::Change)));
  for (const auto& [told, count] : cells.errors)
    if (told.rfind("inuse: ", 0) == 0) EXPECT_EQ(told, inUse);
}

}  // namespace
}  // namespace koval::soak
