// Right checks on a workstation without a session: before any login, or after a re-login that
// failed dropped it while administration windows stayed open. Operator 0 is the super user, so
// "no session" must never read as operator 0.
#include "client/admin/FineRight.h"

#include <functional>

#include "client/admin/AccountManageModel.h"
#include "client/admin/BackupModel.h"
#include "client/admin/LogModel.h"
#include "client/admin/PurviewModel.h"
#include "tests/client/admin/AdminFixture.h"

namespace koval::client {
namespace {

constexpr const char* kRefused = "您没有操作此功能的权限!";

class FineRightWithoutSessionTest : public AdminTest {};

TEST_F(FineRightWithoutSessionTest, NoRightIsHeldBeforeALogin) {
  ASSERT_FALSE(theApp.HasSession());
  EXPECT_EQ(theApp.OperatorId(), kNoOperator);
  EXPECT_FALSE(theApp.IsSuperUser());
  // A rights list without a session holds nothing either.
  theApp.RightIdList = {5000};
  // An undefined right (0), one that could not be read, and one in the list.
  for (int32_t right : {0, kUnknownFineRight, 5000}) {
    answers_.Clear();
    EXPECT_FALSE(HoldsFineRight(right)) << right;
    EXPECT_FALSE(CheckFineRight(right)) << right;
    EXPECT_EQ(answers_.Texts(), Lines{kRefused}) << right;
  }
  LogIn();
  ASSERT_TRUE(theApp.IsSuperUser());
  for (int32_t right : {0, kUnknownFineRight, 5000}) EXPECT_TRUE(HoldsFineRight(right)) << right;
}

TEST_F(FineRightWithoutSessionTest,
       WindowsOfTheSuperUserRefuseEveryGuardedActionOnceTheSessionGoes) {
  LogIn();
  BackupModel backup{app_};
  backup.OnInitDialog();
  AccountManageModel sets{app_};
  sets.OnInitDialog();
  LogModel log{app_};
  log.OnInitDialog();
  PurviewModel rights{app_};
  rights.OnInitDialog();
  const struct {
    const char* what;
    std::function<bool()> act;
  } cases[] = {
      {"创建备份", [&] { return backup.MayCreateBackup(); }},
      {"恢复备份", [&] { return backup.MayRestore(); }},
      {"清除单据", [&] { return backup.MayClearBills(); }},
      {"导出账套", [&] { return sets.MayExport(); }},
      {"查询日志", [&] { return log.MayQuery(); }},
      {"导出日志", [&] { return log.MayExport(); }},
      {"操作员", [&] { return rights.MayOpenOperators(); }},
  };
  for (const auto& c : cases) ASSERT_TRUE(c.act()) << c.what;
  ASSERT_GT(rights.Rights().Count(), 0);
  ASSERT_TRUE(rights.MayChange(0));

  theApp.DropSession();
  for (const auto& c : cases) {
    answers_.Clear();
    EXPECT_FALSE(c.act()) << c.what;
    EXPECT_EQ(answers_.Texts(), Lines{kRefused}) << c.what;
  }
  EXPECT_FALSE(rights.MayChange(0));
}

}  // namespace
}  // namespace koval::client
