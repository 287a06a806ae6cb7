#include "server/admin/staffrights/ISetEmployeeWorn.h"

#include "tests/server/admin/AdminServerTest.h"
#include "tests/support/OperatorLogin.h"

namespace koval::test {
namespace {

class SetEmployeeWornTest : public AdminServerTest {
 protected:
  SetEmployeeWornTest() : AdminServerTest("Staffrights") {}

  com::Ref<ISetEmployeeWorn> Worn() {
    return Create<ISetEmployeeWorn>("staffrights.SetEmployeeWorn");
  }
};

// Alarm marks on tables of every kind, as older sets carry them (no designer marks a module as an
// alarm: the tree-query designers send none).
TEST_F(SetEmployeeWornTest, FillWornTableListsTheTablesThatRaiseAlarms) {
  Exec("UPDATE ta_tablename SET l_warn = 0");
  EXPECT_EQ(GridRows(Worn()->FillWornTable(), 2), Lines{});
  Exec("UPDATE ta_tablename SET l_warn = 1 WHERE l_id IN (9, 1)");
  Exec("UPDATE ta_tablename SET l_warn = 2 WHERE l_id = 4");
  EXPECT_EQ(GridRows(Worn()->FillWornTable(), 2),
            Query("SELECT l_id || '|' || l_name FROM ta_tablename WHERE l_id IN (1, 9) "
                  "ORDER BY l_id"));
  EXPECT_EQ(GridRows(Worn()->FillWornTable(), 2).size(), 2u);
}

TEST_F(SetEmployeeWornTest, AnOperatorsAlarmListIsStoredAsGivenAndReadBack) {
  const int32_t id = std::stoi(
      Query("INSERT INTO TA_EnterEmployee (l_Number, l_Name) VALUES (1, '甲') RETURNING l_ID")
          .at(0));
  // A column never written reads as the empty list.
  EXPECT_EQ(GridRows(Worn()->EmployeeWorn(id), 1), Lines{""});
  for (const std::string list : {";12;2;", ";"}) {
    EXPECT_TRUE(Worn()->SaveEmployeeWorm(id, list).isEmpty());
    EXPECT_EQ(GridRows(Worn()->EmployeeWorn(id), 1), Lines{list});
  }
  // The super user and unknown ids have no operator row.
  EXPECT_EQ(GridRows(Worn()->EmployeeWorn(0), 1), Lines{});
  EXPECT_EQ(Shown(), Lines{});
}

// Whoever calls, an operator's alarms are stored by a login holding 报警设置 (of 权限设置), as the
// rights window lets it; another is refused in the window's words, logged, and nothing is written.
TEST_F(SetEmployeeWornTest, AnOperatorsAlarmsAreStoredOnlyUnderTheWindowsRight) {
  const int32_t id = std::stoi(
      Query("INSERT INTO TA_EnterEmployee (l_Number, l_Name, l_EmployeeWorn) VALUES (1, '甲', ';3;')"
            " RETURNING l_ID")
          .at(0));
  // The operator who logs in is another than the one whose alarms change.
  constexpr int32_t kAdmin = 1000;
  LogInAgain({.ztId = accountSet_.ztId(), .userId = kAdmin, .rights = "5005,5006,"},
             workstation_.computerName());
  messages_.Clear();
  const size_t logged = workstation_.install().ServerLog().size();
  auto worn = Worn();
  worn->SaveEmployeeWorm(id, ";1;");
  EXPECT_TRUE(worn.Failed());
  EXPECT_EQ(Shown(), Lines{"提示|您没有操作此功能的权限!"});
  EXPECT_NE(workstation_.install().ServerLog().substr(logged).find("您没有操作此功能的权限!"),
            std::string::npos);
  EXPECT_EQ(GridRows(Worn()->EmployeeWorn(id), 1), Lines{";3;"});

  LogInAgain({.ztId = accountSet_.ztId(), .userId = kAdmin, .rights = "5007,"},
             workstation_.computerName());
  messages_.Clear();
  EXPECT_TRUE(Worn()->SaveEmployeeWorm(id, ";1;").isEmpty());
  EXPECT_EQ(GridRows(Worn()->EmployeeWorn(id), 1), Lines{";1;"});
  EXPECT_EQ(Shown(), Lines{});
}

// An operator deleted from another workstation, or never there, is told so and logged, not
// answered as saved; no operator's list changes.
TEST_F(SetEmployeeWornTest, TheListOfAnOperatorThatIsNotThereIsRefusedNamingIt) {
  Exec("INSERT INTO TA_EnterEmployee (l_Number, l_Name, l_EmployeeWorn) VALUES (1, '甲', ';3;')");
  const Lines lists = Query("SELECT coalesce(l_EmployeeWorn, 'null') FROM TA_EnterEmployee");
  for (const int32_t id : {999999, 0}) {
    const std::string told = "操作员不存在: " + std::to_string(id);
    messages_.Clear();
    const size_t logged = workstation_.install().ServerLog().size();
    auto worn = Worn();
    EXPECT_TRUE(worn->SaveEmployeeWorm(id, ";1;").isEmpty()) << id;
    EXPECT_TRUE(worn.Failed()) << id;
    EXPECT_EQ(Shown(), Lines{"提示|" + told}) << id;
    EXPECT_NE(workstation_.install().ServerLog().substr(logged).find(told), std::string::npos)
        << id;
    EXPECT_EQ(Query("SELECT coalesce(l_EmployeeWorn, 'null') FROM TA_EnterEmployee"), lists)
        << id;
  }
}

TEST_F(SetEmployeeWornTest, AListLongerThanTheColumnShowsTheServersMessage) {
  const int32_t id =
      std::stoi(Query("INSERT INTO TA_EnterEmployee (l_Number, l_Name, l_EmployeeWorn) "
                      "VALUES (1, '甲', ';3;') RETURNING l_ID")
                    .at(0));
  EXPECT_TRUE(Worn()->SaveEmployeeWorm(id, ";" + std::string(300, '1') + ";").isEmpty());
  EXPECT_EQ(GridRows(Worn()->EmployeeWorn(id), 1), Lines{";3;"});
  ASSERT_EQ(messages_.Count(), 1u);
  EXPECT_EQ(messages_.Messages()[0].caption, "提示");
}

}  // namespace
}  // namespace koval::test
