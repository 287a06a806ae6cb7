/*
 * Drives the dialog in which an operator's alarm modules are ticked. The modules are the
 * ta_tablename rows with l_warn 1, and the choice is kept in TA_EnterEmployee as a list of ids
 * between semicolons, such as ";14;26;". Ticks change only the grid until they are saved, and a
 * refresh reads the stored list again.
 */
#include "client/admin/CEmployeeWornSetDlg.h"

#include <QApplication>

#include "client/shell/CXPButton.h"
#include "tests/client/admin/AdminFixture.h"

namespace koval::client {
namespace {

class CEmployeeWornSetDlgTest : public AdminTest {
 protected:
  CEmployeeWornSetDlgTest() {
    clerk_ = client_.AddOperator("王五", "");
    LogIn();
  }

  // The alarm modules are the tables 14 and 26.
  void DefineAlarms() const {
    // Every other table is set to 0, so the list has exactly two rows whatever the delivered data
    // flags.
    Exec("UPDATE ta_tablename SET l_warn = CASE WHEN l_id IN (14, 26) THEN 1 ELSE 0 END");
  }

  // Title and ticks depend on the operator, so both fields are set before the dialog is shown, and
  // pending events are processed before a test looks at the grid.
  std::unique_ptr<CEmployeeWornSetDlg> Open() {
    auto dlg = std::make_unique<CEmployeeWornSetDlg>();
    dlg->OperatorId = clerk_;
    dlg->OperatorName = "王五";
    dlg->show();
    QApplication::processEvents();
    return dlg;
  }

  // "26:2|√" means row data 26 (the table), running number 2, ticked. Column 1 is left out.
  static Lines GridRows(const CEmployeeWornSetDlg& dlg) {
    Lines rows;
    for (int r = 1; r < dlg.Grid->Rows(); ++r)
      rows.push_back(std::to_string(dlg.Grid->RowData(r)) + ":" +
                     (dlg.Grid->TextMatrix(r, 0) + "|" + dlg.Grid->TextMatrix(r, 2)).toStdString());
    return rows;
  }

  // A missing choice is spelled 'NULL', to tell it from ";", the stored form of an empty one.
  std::string Stored() const {
    return Query("SELECT coalesce(l_EmployeeWorn, 'NULL') FROM TA_EnterEmployee WHERE l_ID = $1",
                 {clerk_})
        .at(0);
  }

  int clerk_ = 0;
};

TEST_F(CEmployeeWornSetDlgTest, TheStoredChoiceIsTickedAndTheTicksAreStored) {
  DefineAlarms();
  // 999 is no alarm module (any more): it ticks nothing and goes with the next save.
  Exec("UPDATE TA_EnterEmployee SET l_EmployeeWorn = ';999;26;' WHERE l_ID = $1", {clerk_});
  auto dlg = Open();
  EXPECT_EQ(dlg->windowTitle(), "操作员王五报警设置");
  EXPECT_EQ(GridRows(*dlg), (Lines{"14:1|", "26:2|√"}));

  // A double click ticks and clears the tick column only.
  dlg->Grid->SetCurrent(1, 1);
  dlg->OnGridDblClick();
  EXPECT_EQ(GridRows(*dlg), (Lines{"14:1|", "26:2|√"}));
  dlg->Grid->SetCurrent(1, 2);
  dlg->OnGridDblClick();
  EXPECT_EQ(GridRows(*dlg), (Lines{"14:1|√", "26:2|√"}));
  // The double click has changed the grid but not the database; the old list, stray 999 included,
  // stays until the save.
  EXPECT_EQ(Stored(), ";999;26;");
  dlg->SaveButton->click();
  EXPECT_EQ(Stored(), ";14;26;");
  EXPECT_EQ(answers_.Texts(), Lines{"保存成功!"});
  EXPECT_EQ(LogTexts(), Lines{"执行更改报警设置操作"});

  dlg->ClearButton->click();
  dlg->SaveButton->click();
  EXPECT_EQ(Stored(), ";");
  // Ticking all is not saved, so the refresh returns to the stored ";" and both ticks disappear.
  dlg->AllButton->click();
  dlg->RefreshButton->click();
  EXPECT_EQ(GridRows(*dlg), (Lines{"14:1|", "26:2|"}));
}

TEST_F(CEmployeeWornSetDlgTest, WithoutAlarmModulesNothingIsListedOrStored) {
  Exec("UPDATE ta_tablename SET l_warn = 0");
  const std::string before = Stored();
  auto dlg = Open();
  EXPECT_EQ(dlg->Grid->Rows(), 1);
  // With no rows the save does nothing at all: it must not overwrite the stored choice with an
  // empty list, and it neither reports nor logs.
  dlg->SaveButton->click();
  EXPECT_EQ(Stored(), before);
  EXPECT_TRUE(answers_.Texts().empty());
  EXPECT_TRUE(LogTexts().empty());
}

}  // namespace
}  // namespace koval::client
