#include "server/admin/staffrights/ISetEmployeeWorn.h"

#include "tests/server/admin/AdminServerTest.h"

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
  EXPECT_TRUE(Worn()->SaveEmployeeWorm(999999, ";1;").isEmpty());
  EXPECT_EQ(Query("SELECT count(*) FROM TA_EnterEmployee WHERE l_EmployeeWorn = ';1;'"),
            Lines{"0"});
  EXPECT_EQ(Shown(), Lines{});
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
