// The road every server call takes: the workstation's session row, stored at login through
// Gatehouse, gives the host record with which a Billcore method reaches the account set.
#include <gtest/gtest.h>

#include "platform/ui/MessageHook.h"
#include "server/base/MyClass.h"
#include "tests/support/LoginEnded.h"
#include "tests/support/TestServer.h"
#include "tests/support/Workstation.h"

namespace koval {
namespace {

using test::ScratchDatabase;
using test::Workstation;

TEST(MainRoad, ABillcoreMethodReachesTheAccountSetOfTheLoggedInWorkstation) {
  ScratchDatabase accountSet;
  accountSet.Exec(
      "create table ta_tablename (l_id int, l_type int, l_sourcetableid int);"
      "insert into ta_tablename values (40, 11, 52), (41, 3, 0)");
  Workstation workstation(accountSet.ztId());
  ui::MessageRecorder messages;

  struct Case {
    int32_t tableId;
    bool isOrder;
    int32_t kind;
    int32_t sourceTableId;
  } cases[] = {{40, true, 11, 52}, {41, false, 3, 0}};
  for (const Case& c : cases) {
    int32_t kind = -1, source = -1;
    EXPECT_EQ(MyClass().GetTableType(c.tableId, kind, source), c.isOrder) << c.tableId;
    EXPECT_EQ(kind, c.kind) << c.tableId;
    EXPECT_EQ(source, c.sourceTableId) << c.tableId;
  }
  EXPECT_EQ(messages.Count(), 0u);
}

TEST(MainRoad, AWorkstationWithoutASessionRowAnswersAsPreset) {
  ScratchDatabase accountSet;
  accountSet.Exec(
      "create table ta_tablename (l_id int, l_type int, l_sourcetableid int);"
      "insert into ta_tablename values (41, 3, 0)");
  Workstation loggedIn(accountSet.ztId());
  Workstation other(Workstation::Login{.ztId = accountSet.ztId(), .loggedIn = false});
  ASSERT_EQ(loggedIn.systemDatabase().name(), other.systemDatabase().name());
  ui::MessageRecorder messages;

  // The lookup cannot run: the caller's values stay, and the answer is the "could not run" one.
  int32_t kind = -1, source = -1;
  EXPECT_TRUE(MyClass().GetTableType(41, kind, source));
  EXPECT_EQ(kind, -1);
  EXPECT_EQ(source, -1);
  EXPECT_EQ(test::MessageTexts(messages), test::LoginEndedOnce());
}

}  // namespace
}  // namespace koval
