// makefinancedb as the run command calls it: the finance side of an account set of the
// installation, made once, that the finance login takes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <ctime>
#include <string>

#include "platform/com/CreateObject.h"
#include "standins/financedb/FinanceDatabase.h"
#include "standins/financedb/permhall/IToKovalOperate.h"
#include "tests/support/Command.h"
#include "tests/support/FinanceDatabases.h"
#include "tests/support/GridLines.h"
#include "tests/support/SystemDatabaseCopy.h"
#include "tests/support/TempInstall.h"
#include "tests/support/TestServer.h"

namespace koval::test {
namespace {

TEST(MakeFinanceDb, MakesTheFinanceSideOfAnAccountSetOnce) {
  SystemDatabaseCopy system;
  OwnFinanceDatabases finance;
  TempInstall install{TempInstall::Options{.libraries = {"Permhall"}}};
  // An id no other test's finance database has.
  const int32_t ztId = 3000000 + static_cast<int32_t>(getpid()) % 90000;
  system.Exec("insert into TZ_ZtInfo (l_ZtID, l_ZtNumber, l_ZtName) values ($1, 9, '分店')",
              {ztId});
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const int32_t year = local.tm_year + 1900;
  const std::string name = financedb::FinanceDatabaseName(ztId, year);
  const std::string command = std::string(KOVAL_MAKEFINANCEDB) + " " + std::to_string(ztId);
  int status = 0;
  EXPECT_EQ(RunCommand(command, status), "finance database " + name + " created\n");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(RunCommand(command, status), "finance database " + name + " is there\n");
  EXPECT_EQ(status, 0);
  const TestServer& s = TestServer::Get();
  EXPECT_EQ(finance.Directory("select l_Number, l_Name, l_Server, l_ServerUser, l_Listed"
                              " from TA_FinanceZt"),
            std::vector<std::string>{std::to_string(ztId) + "|分店|" + s.Address() + "|" + s.user +
                                     "|1"});
  // The finance login's operator, who has no password yet.
  auto operate = com::CreateInstance<IToKovalOperate>("Permhall.ToKovalOperate");
  ASSERT_TRUE(operate);
  EXPECT_EQ(GridLines(operate->OperatorList(s.Address(), s.user, name, "")),
            (std::vector<std::string>{"columns 2", "1|会计"}));
  EXPECT_EQ(operate->CheckPassword(s.Address(), s.user, name, "", 1, ""), Variant::Int(1));

  // An account set the installation does not have gets nothing.
  const std::string unknown = std::string(KOVAL_MAKEFINANCEDB) + " " + std::to_string(ztId + 1);
  EXPECT_EQ(
      RunCommand(unknown + " 2>&1", status),
      "makefinancedb: the system database has no account set " + std::to_string(ztId + 1) + "\n");
  EXPECT_NE(status, 0);
  EXPECT_FALSE(OwnFinanceDatabases::Exists(financedb::FinanceDatabaseName(ztId + 1, year)));
}

}  // namespace
}  // namespace koval::test
