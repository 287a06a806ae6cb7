/*
 * Checks that WriteOperationLog adds a row to TA_Log and returns 1 while theApp.SessionProperty is
 * 1, and returns 0 without writing for 0, 2 and -1. The fixture's tests log in through client_,
 * call the method on the global theApp, then read the table back with their own queries. The death
 * test stands outside the fixture, because there the call ends the process and only the database
 * can show what became of the login.
 */
#include <gtest/gtest.h>

#include "client/shell/CTradedeskApp.h"
#include "platform/db/Connection.h"
#include "platform/db/Pool.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MessageHook.h"
#include "tests/support/TestServer.h"
#include "tests/support/Workstation.h"
#include "tests/support/client/ClientInstall.h"

namespace koval::client {
namespace {

class OperationLogTest : public ::testing::Test {
 protected:
  // count(*) yields one row even for an empty table, so Fields(0) can be read without an IsEOF
  // check.
  int LogLines() const {
    return client_.QueryAccountSet("SELECT count(*) FROM TA_Log").Fields(0).AsInt();
  }

  test::ClientInstall client_;
  ui::MessageRecorder messages_;
};

TEST_F(OperationLogTest, ALineGoesToTheAccountSetsLogWithTheOperatorAndThisComputer) {
  const int clerk = client_.AddOperator("王五", "", ",13,");
  ASSERT_TRUE(client_.LogIn(clerk, ""));
  ASSERT_EQ(theApp.SessionProperty, 1);
  const int before = LogLines();

  // Texts are handed over as they are, an apostrophe in a module name too.
  const std::string text = "执行保存 0001 号王's 销售单操作";
  EXPECT_EQ(theApp.WriteOperationLog(text, 1), 1);
  EXPECT_EQ(LogLines(), before + 1);
  // The highest l_ID is taken as the line just written.
  db::Recordset line = client_.QueryAccountSet(
      "SELECT l_EmployeeID, l_Operate, l_ComputerName, l_Flag FROM TA_Log ORDER BY l_ID DESC "
      "LIMIT 1");
  EXPECT_EQ(line.Fields(0).AsInt(), clerk);
  EXPECT_EQ(line.Fields(1).AsText(), text);
  EXPECT_EQ(line.Fields(2).AsText(), client_.computerName());
  EXPECT_EQ(line.Fields(3).AsInt(), 1);
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(OperationLogTest, TheSuperUsersActionsAreLoggedAsOperatorZero) {
  ASSERT_TRUE(client_.LogIn(0, ""));
  EXPECT_EQ(theApp.WriteOperationLog("进入权限设置模块", 1), 1);
  db::Recordset line = client_.QueryAccountSet(
      "SELECT l_EmployeeID, l_Operate FROM TA_Log ORDER BY l_ID DESC LIMIT 1");
  // Stops here when the log is empty, before a field of a missing row is read.
  ASSERT_FALSE(line.IsEOF());
  EXPECT_EQ(line.Fields(0).AsInt(), 0);
  EXPECT_EQ(line.Fields(1).AsText(), "进入权限设置模块");
}

TEST_F(OperationLogTest, AnAccountSetThatDoesNotLogGetsNothing) {
  ASSERT_TRUE(client_.LogIn(0, ""));
  const int before = LogLines();
  // 2 and -1 show that a merely non-zero property does not turn logging on.
  for (int property : {0, 2, -1}) {
    theApp.SessionProperty = property;
    EXPECT_EQ(theApp.WriteOperationLog("执行结账操作", 1), 0) << property;
  }
  EXPECT_EQ(LogLines(), before);
  EXPECT_EQ(messages_.Count(), 0u);
}

// Without the log service, a client that logs may not go on; its login ends with it.
TEST(OperationLogDeathTest, AMissingLogServiceEndsTheClientAndItsLogin) {
  const test::ScratchDatabase set;
  test::Workstation workstation(test::Workstation::Login{.ztId = set.ztId()}, {"Gatehouse"});
  theApp.SessionProperty = 0;
  // With the property at 0 the missing service does no harm, so the exit below comes from the
  // switch to 1.
  EXPECT_EQ(theApp.WriteOperationLog("执行结账操作", 1), 0);
  // Queries anew on each call, so the second call sees a deletion made by another process.
  auto sessionRows = [&] {
    db::Connection connection;
    workstation.systemDatabase().Open(connection);
    return connection
        .Execute("SELECT count(*) FROM l_CurrUser WHERE l_ComputerName = $1",
                 {workstation.computerName()})
        .Fields(0)
        .AsInt();
  };
  ASSERT_EQ(sessionRows(), 1);
  theApp.SessionProperty = 1;
  // The ending client opens sessions of its own rather than share this process's.
  db::Pool::Instance().Clear();
  // The statement runs in a child process, whose stderr must match the text. Its memory is lost to
  // this process, but its changes to the database stay.
  EXPECT_EXIT(theApp.WriteOperationLog("执行结账操作", 1), ::testing::ExitedWithCode(1),
              "创建操作日志中间层失败,将退出系统!");
  // The child's exit leaves this process's theApp at 1, and theApp outlives the test.
  theApp.SessionProperty = 0;
  EXPECT_EQ(sessionRows(), 0);
}

}  // namespace
}  // namespace koval::client
