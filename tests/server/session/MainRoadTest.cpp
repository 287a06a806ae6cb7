// The road every server call takes: the workstation's session row, stored at login through
// Gatehouse, gives the host record with which a Billcore method reaches the account set.
#include <gtest/gtest.h>

#include "platform/ui/MessageHook.h"
#include "server/base/MyClass.h"
#include "tests/support/AccountSet.h"
#include "tests/support/LoginEnded.h"
#include "tests/support/Workstation.h"

namespace koval {
namespace {

using test::Workstation;

// The delivered sales order (52, on the sales delivery 54) and purchase receipt (14).
TEST(MainRoad, ABillcoreMethodReachesTheAccountSetOfTheLoggedInWorkstation) {
  test::AccountSet accountSet;
  Workstation workstation(accountSet.ztId());
  ui::MessageRecorder messages;

  struct Case {
    int32_t tableId;
    bool isOrder;
    int32_t kind;
    int32_t sourceTableId;
  } cases[] = {{52, true, 11, 54}, {14, false, 4, 0}};
  for (const Case& c : cases) {
    int32_t kind = -1, source = -1;
    EXPECT_EQ(MyClass().GetTableType(c.tableId, kind, source), c.isOrder) << c.tableId;
    EXPECT_EQ(kind, c.kind) << c.tableId;
    EXPECT_EQ(source, c.sourceTableId) << c.tableId;
  }
  EXPECT_EQ(messages.Count(), 0u);
}

TEST(MainRoad, AWorkstationWithoutASessionRowAnswersAsPreset) {
  test::AccountSet accountSet;
  Workstation loggedIn(accountSet.ztId());
  Workstation other(Workstation::Login{.ztId = accountSet.ztId(), .loggedIn = false});
  ASSERT_EQ(loggedIn.systemDatabase().name(), other.systemDatabase().name());
  ui::MessageRecorder messages;

  // The lookup cannot run: the caller's values stay, and the answer is the "could not run" one.
  int32_t kind = -1, source = -1;
  EXPECT_TRUE(MyClass().GetTableType(14, kind, source));
  EXPECT_EQ(kind, -1);
  EXPECT_EQ(source, -1);
  EXPECT_EQ(test::MessageTexts(messages), test::LoginEndedOnce());
}

}  // namespace
}  // namespace koval
