// A call the middle tier could not complete is never taken for done: with the workstation's login
// gone behind the window's back, every storing action of the windows reports no success, shows no
// success message and writes no log line.
#include "client/admin/BackupModel.h"
#include "client/admin/EmployeeWornModel.h"
#include "client/admin/LogModel.h"
#include "client/admin/MainControlModel.h"
#include "client/admin/PurviewModel.h"
#include "client/admin/SetEmployeeModel.h"
#include "tests/client/admin/AdminFixture.h"

namespace koval::client {
namespace {

using ui::MessageResult;

// Seeds an operator, one alarm module, one bill and one log line, so the windows have something to
// store or delete. Without them an action could return false for its own reason, as the alarm save
// does with no module listed, and the lost login would not be tested.
class FailedCallsTest : public AdminTest {
 protected:
  FailedCallsTest() {
    clerk_ = client_.AddOperator("王五", "");
    // No designer marks a module as an alarm (the tree-query designers send none).
    Exec("UPDATE ta_tablename SET l_warn = CASE WHEN l_id = 14 THEN 1 ELSE 0 END");
    Exec("INSERT INTO ta_14 (l_billid, l_date) VALUES (1, '2005-01-05')");
    Exec(
        "INSERT INTO TA_Log (l_EmployeeID, l_Operate, l_Date, l_ComputerName, l_Flag) "
        "VALUES (0, '执行结账操作', '2005-02-28 10:00:00', 'WS1', 1)");
    LogIn();
  }

  int clerk_ = 0;
};

TEST_F(FailedCallsTest, NoStoringActionSucceedsWithoutTheLogin) {
  // The windows are filled while the login still holds; opened after the loss, their lists could
  // be empty and the actions would stop early.
  PurviewModel rights{app_};
  rights.OnInitDialog();
  rights.StartEditing();
  rights.Toggle(RightsTree::kRoot);
  SetEmployeeModel operators{app_};
  operators.FillGrid();
  EmployeeWornModel alarms(app_, clerk_, "王五");
  alarms.FillGrid();
  alarms.SetAll(true);
  MainControlModel console{app_};
  console.OnInitDialog();
  LogModel log{app_};
  log.OnInitDialog();
  log.OnQuery();
  log.OnMarkAll();
  BackupModel backup{app_};
  backup.OnInitDialog();
  // Guards the setup: there is a log line to mark, and opening the windows raised no message.
  ASSERT_FALSE(log.Rows().empty());
  ASSERT_EQ(answers_.Texts(), Lines{});
  const std::string clerkRights =
      Query("SELECT coalesce(l_Purview, '') FROM TA_EnterEmployee WHERE l_ID = $1", {clerk_}).at(0);

  LoseLogin();
  const struct {
    const char* action;
    std::function<bool()> run;
  } actions[] = {
      {"rights", [&] { return rights.SaveRights(); }},
      {"add operator",
       [&] {
         return operators.SaveEdit(operators.Offer(), SetEmployeeModel::kNameColumn, "孙八") ==
                SetEmployeeModel::Edit::Stored;
       }},
      {"rename operator",
       [&] {
         return operators.SaveEdit(0, SetEmployeeModel::kNameColumn, "赵六") ==
                SetEmployeeModel::Edit::Stored;
       }},
      {"delete operator", [&] { return operators.Delete(0); }},
      {"alarms", [&] { return alarms.Save(); }},
      {"console", [&] { return console.Save(); }},
      {"log lines", [&] { return log.OnDelete(); }},
      {"clear bills", [&] { return backup.ClearBills({}); }},
  };
  for (const auto& a : actions) {
    answers_.Clear();
    // An Ok is queued because a deletion asks first: an unanswered or declined question would also
    // end in false, before the call under test is reached.
    answers_.Next({MessageResult::Ok});
    EXPECT_FALSE(a.run()) << a.action;
    for (const std::string& text : answers_.Texts())
      for (const char* success : {"修改成功!", "保存成功!", "删除数据成功!请重新登录!"})
        EXPECT_NE(text, success) << a.action;
  }
  // The rights window stays in its editing state after the refused save.
  EXPECT_EQ(rights.Editing, 1);
  EXPECT_EQ(
      Query("SELECT coalesce(l_Purview, '') FROM TA_EnterEmployee WHERE l_ID = $1", {clerk_}).at(0),
      clerkRights);
  // One query covers three actions: 孙八 was not added, 王五 was not renamed to 赵六 and was not
  // deleted.
  EXPECT_EQ(Query("SELECT l_Name FROM TA_EnterEmployee ORDER BY l_ID"), Lines{"王五"});
  EXPECT_EQ(Query("SELECT count(*) FROM ta_14"), Lines{"1"});
  // Only the seeded line is left, so the log deletion removed nothing and no action logged itself.
  EXPECT_EQ(LogTexts(), Lines{"执行结账操作"});
}

}  // namespace
}  // namespace koval::client
