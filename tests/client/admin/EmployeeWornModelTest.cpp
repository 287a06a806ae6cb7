#include "client/admin/EmployeeWornModel.h"

#include "tests/client/admin/AdminFixture.h"

namespace koval::client {
namespace {

// The alarm modules are the tables 14 and 26; 王五 is the operator being set.
class EmployeeWornModelTest : public AdminTest {
 protected:
  EmployeeWornModelTest() {
    // No designer marks a module as an alarm (the tree-query designers send none).
    Exec("UPDATE ta_tablename SET l_warn = CASE WHEN l_id IN (14, 26) THEN 1 ELSE 0 END");
    clerk_ = client_.AddOperator("王五", "");
  }

  static Lines Shown(const EmployeeWornModel& model) {
    Lines rows;
    for (const AlarmModuleRow& row : model.Rows())
      rows.push_back(std::to_string(row.id) + (row.ticked ? "|√" : "|"));
    return rows;
  }

  std::string Stored() const {
    return Query("SELECT coalesce(l_EmployeeWorn, 'NULL') FROM TA_EnterEmployee WHERE l_ID = $1",
                 {clerk_})
        .at(0);
  }

  int clerk_ = 0;
};

TEST_F(EmployeeWornModelTest, TheStoredChoiceIsTickedAndTheTicksAreStored) {
  // 999 is no alarm module (any more): it ticks nothing and goes with the next save.
  Exec("UPDATE TA_EnterEmployee SET l_EmployeeWorn = ';999;26;' WHERE l_ID = $1", {clerk_});
  LogIn();
  EmployeeWornModel model(app_, clerk_, "王五");
  EXPECT_EQ(model.Caption(), "操作员王五报警设置");
  model.FillGrid();
  EXPECT_EQ(Shown(model), (Lines{"14|", "26|√"}));
  model.Toggle(0);
  EXPECT_EQ(Stored(), ";999;26;");
  ASSERT_TRUE(model.Save());
  EXPECT_EQ(Stored(), ";14;26;");
  EXPECT_EQ(answers_.Texts(), Lines{"保存成功!"});
  // A success is told with the information icon, not the warning one.
  EXPECT_EQ(answers_.Shown().back().icon, ui::MessageIcon::Information);
  EXPECT_EQ(LogTexts(), Lines{"执行更改报警设置操作"});

  model.SetAll(false);
  ASSERT_TRUE(model.Save());
  EXPECT_EQ(Stored(), ";");
  // Ticks not saved are gone after 刷新.
  model.SetAll(true);
  model.FillGrid();
  EXPECT_EQ(Shown(model), (Lines{"14|", "26|"}));
}

// 保存 with nothing listed stores nothing and says so, as a save of a list says what it did.
TEST_F(EmployeeWornModelTest, WithoutAlarmModulesNothingIsListedOrStoredAndThatIsSaid) {
  // No designer marks a module as an alarm (the tree-query designers send none).
  Exec("UPDATE ta_tablename SET l_warn = 0");
  LogIn();
  const std::string before = Stored();
  EmployeeWornModel model(app_, clerk_, "王五");
  model.FillGrid();
  EXPECT_TRUE(model.Rows().empty());
  EXPECT_FALSE(model.Save());
  EXPECT_EQ(Stored(), before);
  EXPECT_EQ(answers_.Texts(), Lines{"没有可设置报警的模块,无需保存!"});
  EXPECT_EQ(answers_.Shown().back().icon, ui::MessageIcon::Information);
  EXPECT_TRUE(LogTexts().empty());
}

// A list left empty by a failed read is no list without alarm modules: the failure was told by
// the read, and 保存 neither stores nor claims there was nothing to save.
TEST_F(EmployeeWornModelTest, AfterAFailedReadSaveIsRefusedWithoutSayingNothingIsToSave) {
  Exec("UPDATE TA_EnterEmployee SET l_EmployeeWorn = ';26;' WHERE l_ID = $1", {clerk_});
  LogIn();
  EmployeeWornModel model(app_, clerk_, "王五");
  LoseLogin();
  model.FillGrid();
  ASSERT_TRUE(model.Rows().empty());
  ASSERT_FALSE(answers_.Texts().empty());  // the read told its failure
  answers_.Clear();
  EXPECT_FALSE(model.Save());
  EXPECT_EQ(answers_.Texts(), Lines{});
  EXPECT_EQ(Stored(), ";26;");
  EXPECT_TRUE(LogTexts().empty());
}

TEST_F(EmployeeWornModelTest, AChoiceTooLongForItsPlaceIsRefusedNotCut) {
  // Sixty alarm modules of five-digit ids make a text of more than 300 characters (definition rows
  // alone: no designer marks an alarm, and the window reads only these rows).
  Exec(
      "INSERT INTO ta_tablename (l_id, l_name, l_type, l_warn) "
      "SELECT 10000 + n, '报警' || n, 1, 1 FROM generate_series(1, 60) AS n");
  LogIn();
  EmployeeWornModel model(app_, clerk_, "王五");
  model.FillGrid();
  model.SetAll(true);
  ASSERT_GT(model.ChosenText().size(), EmployeeWornModel::kAlarmTextLimit);
  EXPECT_FALSE(model.Save());
  EXPECT_EQ(answers_.Texts(), Lines{"选择的报警模块太多,请减少后再保存!"});
  EXPECT_EQ(Stored(), "NULL");
}

// The choice stored here is what the operator's next login offers in the alarm window.
TEST_F(EmployeeWornModelTest, TheOperatorIsShownTheChosenAlarmsAtTheNextLogin) {
  LogIn();
  EmployeeWornModel model(app_, clerk_, "王五");
  model.FillGrid();
  model.Toggle(1);
  ASSERT_TRUE(model.Save());

  ASSERT_TRUE(client_.LogIn(clerk_, ""));
  theApp.AlarmTableIds = {14, 26};
  theApp.AlarmTableNames = {"采购入库单", "销售出库单"};
  theApp.AlarmTwoHeaderRows = {0, 0};
  ASSERT_TRUE(theApp.FilterAlarmTables());
  EXPECT_EQ(theApp.AlarmTableIds, std::vector<int32_t>{26});
}

}  // namespace
}  // namespace koval::client
