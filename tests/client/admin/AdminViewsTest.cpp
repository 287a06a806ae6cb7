// The administration windows on the screen: each binds its controls to its model, the buttons
// reach the model's commands, and a picture of each lands in the build folder's screens/.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>

#include "client/admin/CAccountManageDlg.h"
#include "client/admin/CCreateZTDlg.h"
#include "client/admin/CDATABASEDlg.h"
#include "client/admin/CDATABEIFENDlg.h"
#include "client/admin/CDelBillFilterDlg.h"
#include "client/admin/CEmployeeWornSetDlg.h"
#include "client/admin/CLogDlg.h"
#include "client/admin/CMainControlSetDlg.h"
#include "client/admin/CPurviewDlg.h"
#include "client/admin/CSearchOptionDlg.h"
#include "client/admin/CSetEmployeeDlg.h"
#include "client/admin/CZtAidSetDlg.h"
#include "client/admin/TickTree.h"
#include "client/shell/CMycombobox.h"
#include "client/shell/CMyedit.h"
#include "client/shell/CXPButton.h"
#include "client/shell/CommandIds.h"
#include "tests/client/admin/AdminFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/client/Legibility.h"
#include "tests/support/client/ModalDriver.h"
#include "tests/support/client/Screens.h"
#include "tests/support/qt/MessageBoxes.h"
#include "tests/support/qt/UserInput.h"

namespace koval::client {
namespace {

using ui::MessageResult;

template <class Window>
void Show(Window& window, int width, int height) {
  window.resize(width, height);
  window.show();
  QApplication::processEvents();
}

class AdminViewsTest : public AdminTest {
 protected:
  AdminViewsTest() {
    clerk_ = client_.AddOperator("王五", "");
    LogIn();
  }
  int clerk_ = 0;
};

TEST_F(AdminViewsTest, TheRightsWindowTicksWhereTheBoxIsAndStoresTheTicks) {
  Exec("UPDATE ta_tablename SET l_IsShow = 1 WHERE l_id <> 14");
  Exec("DELETE FROM TA_SmallPurview");
  CPurviewDlg dlg;
  Show(dlg, 900, 640);
  dlg.OperatorBox->setCurrentIndex(dlg.OperatorBox->findText("王五"));
  ASSERT_EQ(dlg.Model().SelectedOperatorId(), clerk_);
  EXPECT_EQ(dlg.Note->text(), "请注意:如果权限或主控台设置被更改，则重新登录软件后设置才能生效");

  int module = -1;
  for (int i = 0; i < dlg.Model().Rights().Count(); ++i)
    if (dlg.Model().Rights().Item(i).id == 14) module = i;
  QTreeWidgetItem* item = dlg.TreeItem(module);
  ASSERT_TRUE(item);
  for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) p->setExpanded(true);
  dlg.RightsTreeView->scrollToItem(item);
  QApplication::processEvents();
  const QRect text = dlg.RightsTreeView->TextRect(item);
  const QPoint box(text.left() - 8, text.center().y());
  QWidget* viewport = dlg.RightsTreeView->viewport();

  // Before 修改权限 a click only selects; a click on the text never ticks.
  QTest::mouseClick(viewport, Qt::LeftButton, {}, box);
  EXPECT_EQ(dlg.RightsTreeView->currentItem(), item);
  EXPECT_FALSE(dlg.Model().Rights().Item(module).ticked);
  dlg.ModifyButton->click();
  QTest::mouseClick(viewport, Qt::LeftButton, {}, text.center());
  EXPECT_FALSE(dlg.Model().Rights().Item(module).ticked);
  QTest::mouseClick(viewport, Qt::LeftButton, {}, box);
  EXPECT_TRUE(dlg.Model().Rights().Item(module).ticked);
  // A right click on the box flips the item alone.
  QTest::mousePress(viewport, Qt::RightButton, {}, box);
  EXPECT_FALSE(dlg.Model().Rights().Item(module).ticked);
  QTest::mousePress(viewport, Qt::RightButton, {}, box);
  test::GrabScreen(dlg, "CPurviewDlg");
  dlg.SaveButton->click();
  EXPECT_EQ(Query("SELECT l_Purview FROM TA_EnterEmployee WHERE l_ID = $1", {clerk_}),
            Lines{",14,"});
  EXPECT_EQ(answers_.Texts(), Lines{"修改成功!"});

  // The operators dialog refills the list; the alarm settings get the chosen operator.
  test::WhenModal<CSetEmployeeDlg>([](CSetEmployeeDlg& operators) {
    operators.AddButton->click();
    operators.Editor->setText("赵六");
    operators.OnKillFocusEditor();
    test::GrabScreen(operators, "CSetEmployeeDlg");
    operators.ExitButton->click();
  });
  dlg.OperatorsButton->click();
  EXPECT_NE(dlg.OperatorBox->findText("赵六"), -1);
  int32_t shown = 0;
  test::WhenModal<CEmployeeWornSetDlg>([&](CEmployeeWornSetDlg& alarms) {
    shown = alarms.Model().OperatorId;
    EXPECT_EQ(alarms.windowTitle(), "操作员王五报警设置");
    alarms.ExitButton->click();
  });
  dlg.OperatorBox->setCurrentIndex(dlg.OperatorBox->findText("王五"));
  dlg.AlarmButton->click();
  EXPECT_EQ(shown, clerk_);
}

// The grid is typed into cell by cell; Enter on the last cell offers a row for the next operator,
// which is stored only once it is named: pressed through, it leaves no nameless operator behind.
TEST_F(AdminViewsTest, TheOperatorsGridEditsInPlaceAndEnterOnTheLastCellOffersANewOperator) {
  CSetEmployeeDlg dlg;
  test::ShowOnDesktop(dlg, {520, 380});
  test::MessageBoxes boxes;
  ASSERT_EQ(dlg.Grid->Rows(), 2);
  test::Click(test::Button(dlg, "增加"));
  ASSERT_TRUE(dlg.Editor->isVisible());
  EXPECT_EQ(dlg.CurRow, 2);
  EXPECT_EQ(dlg.CurCol, SetEmployeeModel::kNameColumn);
  // The editor stores when the operator leaves it for the next cell.
  test::Type(" 张三 ");
  test::ClickCell(*dlg.Grid, 2, SetEmployeeModel::kRemarkColumn);
  EXPECT_EQ(dlg.Grid->TextMatrix(2, 2), "张三");
  ASSERT_TRUE(dlg.Editor->isVisible());
  test::Type("仓库");
  test::Press(Qt::Key_Return);
  ASSERT_EQ(dlg.Grid->Rows(), 4);
  EXPECT_EQ(dlg.CurRow, 3);
  EXPECT_EQ(dlg.CurCol, SetEmployeeModel::kNameColumn);
  EXPECT_EQ(dlg.Grid->TextMatrix(2, 0), " ");
  EXPECT_EQ(dlg.Grid->TextMatrix(3, 0), "★");
  EXPECT_EQ(dlg.Grid->TextMatrix(3, 1), "3");
  // Enter through the offered row's cells stores nothing and offers no second row.
  test::Press(Qt::Key_Return);
  test::Press(Qt::Key_Return);
  EXPECT_EQ(dlg.Grid->Rows(), 4);
  EXPECT_EQ(Query("SELECT l_Name || '|' || coalesce(l_Brief, '') FROM TA_EnterEmployee "
                  "ORDER BY l_Number"),
            (Lines{"王五|", "张三|仓库"}));
  // Named, it is an operator; the remark typed before the name goes with it.
  test::ClickCell(*dlg.Grid, 3, SetEmployeeModel::kRemarkColumn);
  test::Type("门店");
  test::ClickCell(*dlg.Grid, 3, SetEmployeeModel::kNameColumn);
  test::Type("李四");
  test::Press(Qt::Key_Return);
  EXPECT_EQ(Query("SELECT l_Number || '|' || l_Name || '|' || coalesce(l_Brief, '') FROM "
                  "TA_EnterEmployee ORDER BY l_Number"),
            (Lines{"1|王五|", "2|张三|仓库", "3|李四|门店"}));
  EXPECT_EQ(boxes.Texts(), Lines{});
  test::GrabScreen(dlg, "CSetEmployeeDlg_offered");
  // Deleting the last row makes the row above current.
  boxes.Answer(QMessageBox::Ok);
  test::Click(test::Button(dlg, "删除"));
  EXPECT_EQ(dlg.Grid->Rows(), 3);
  EXPECT_EQ(dlg.CurRow, 2);
  EXPECT_EQ(Query("SELECT count(*) FROM TA_EnterEmployee WHERE l_Name = '李四'"), Lines{"0"});
}

TEST_F(AdminViewsTest, TheAlarmGridTicksOnADoubleClickInItsTickColumn) {
  Exec("UPDATE ta_tablename SET l_warn = CASE WHEN l_id IN (14, 26) THEN 1 ELSE 0 END");
  CEmployeeWornSetDlg dlg(clerk_, "王五");
  Show(dlg, 480, 360);
  ASSERT_EQ(dlg.Grid->Rows(), 3);
  EXPECT_EQ(dlg.Grid->TextMatrix(0, 0), "序号");
  EXPECT_TRUE(test::CornerTitleShows(*dlg.Grid));
  dlg.Grid->SetCurrent(1, 1);
  dlg.OnGridDblClick();
  EXPECT_EQ(dlg.Grid->TextMatrix(1, 2), "");
  dlg.Grid->SetCurrent(2, 2);
  dlg.OnGridDblClick();
  EXPECT_EQ(dlg.Grid->TextMatrix(2, 2), "√");
  test::GrabScreen(dlg, "CEmployeeWornSetDlg");
  dlg.SaveButton->click();
  EXPECT_EQ(Query("SELECT l_EmployeeWorn FROM TA_EnterEmployee WHERE l_ID = $1", {clerk_}),
            Lines{";26;"});
  dlg.AllButton->click();
  EXPECT_EQ(dlg.Grid->TextMatrix(1, 2), "√");
  dlg.ClearButton->click();
  EXPECT_EQ(dlg.Grid->TextMatrix(2, 2), "");
}

TEST_F(AdminViewsTest, TheConsoleSettingsGiveTheSelectedModuleTheSelectedPicture) {
  CMainControlSetDlg dlg;
  Show(dlg, 640, 420);
  ASSERT_GT(dlg.GroupBox->count(), 0);
  ASSERT_EQ(dlg.GalleryList->count(), 39);
  EXPECT_EQ(dlg.GalleryList->item(38)->text(), "39");
  ASSERT_GT(dlg.ModuleList->count(), 0);
  dlg.ModuleList->setCurrentRow(0);
  dlg.GalleryList->setCurrentRow(5);
  dlg.ChangeButton->click();
  EXPECT_EQ(dlg.Model().Layout().CurrentPictures[0], 484);
  test::GrabScreen(dlg, "CMainControlSetDlg");
  // Enter leaves at once: nothing is asked and nothing stored.
  QTest::keyClick(&dlg, Qt::Key_Return);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(answers_.Questions(), 0);
}

TEST_F(AdminViewsTest, TheLogWindowListsMarksAndNarrowsByTheConditionsDialog) {
  Exec(
      "INSERT INTO TA_Log (l_EmployeeID, l_Operate, l_Date, l_ComputerName, l_Flag) VALUES "
      "(0, '执行结账操作', '2005-02-28 10:00:00', 'WS1', 1), "
      "($1, '执行审核操作', '2005-03-01 10:00:00', 'WS2', 1)",
      {clerk_});
  CLogDlg dlg;
  Show(dlg, 900, 600);
  dlg.QueryButton->click();
  ASSERT_EQ(dlg.Grid->Rows(), 3);
  EXPECT_EQ(dlg.Grid->TextMatrix(1, 1), "王五");
  EXPECT_EQ(dlg.Grid->TextMatrix(2, 1), "超级用户");
  EXPECT_EQ(dlg.Grid->TextMatrix(0, 0), "序号");
  EXPECT_TRUE(test::CornerTitleShows(*dlg.Grid));
  dlg.Grid->SetCurrent(2, 2);
  dlg.OnGridClick();
  EXPECT_TRUE(dlg.IsMarked(2));
  EXPECT_EQ(dlg.Grid->CellBackColor(2, 3), QColor(210, 230, 255));
  test::GrabScreen(dlg, "CLogDlg");

  test::WhenModal<CSearchOptionDlg>([](CSearchOptionDlg& options) {
    EXPECT_EQ(options.ComputerBox->count(), 2);
    EXPECT_FALSE(options.ContentEdit->isEnabled());
    options.ContentCheck->click();
    EXPECT_TRUE(options.ContentEdit->isEnabled());
    options.OkButton->click();
    EXPECT_TRUE(options.isVisible());
    options.ContentEdit->setText("审核");
    EXPECT_TRUE(test::WholeDateShows(*options.ExecFromEdit));
    EXPECT_TRUE(test::WholeDateShows(*options.ExecToEdit));
    test::GrabScreen(options, "CSearchOptionDlg");
    options.OkButton->click();
  });
  dlg.ConditionsButton->click();
  EXPECT_EQ(answers_.Texts(), Lines{"所输内容不能为空!"});
  ASSERT_EQ(dlg.Grid->Rows(), 2);
  EXPECT_EQ(dlg.Grid->TextMatrix(1, 2), "执行审核操作");
  dlg.HandleCommand(command::kRefresh);
  EXPECT_EQ(dlg.Grid->Rows(), 2);
}

TEST_F(AdminViewsTest, TheAccountSetPanelOpensTheInformationDialogOnTheCurrentRow) {
  CAccountManageDlg dlg;
  Show(dlg, 900, 500);
  ASSERT_EQ(dlg.Grid->Rows(), 2);
  EXPECT_EQ(dlg.Grid->TextMatrix(1, 0), "★");
  EXPECT_EQ(dlg.Grid->TextMatrix(1, 2), "测试公司");
  test::GrabScreen(dlg, "CAccountManageDlg");
  test::WhenModal<CZtAidSetDlg>([](CZtAidSetDlg& info) {
    EXPECT_TRUE(info.AlarmCheck->isChecked());
    EXPECT_FALSE(info.UnitEdit->isEnabled());
    info.ModifyButton->click();
    EXPECT_TRUE(info.UnitEdit->isEnabled());
    info.UnitEdit->setText("新公司");
    info.LogCheck->setChecked(false);
    info.GiveUpButton->click();
    EXPECT_EQ(info.UnitEdit->text(), "测试公司");
    EXPECT_TRUE(info.LogCheck->isChecked());
    info.ModifyButton->click();
    info.UnitEdit->setText("新公司");
    test::GrabScreen(info, "CZtAidSetDlg");
    info.OkButton->click();
    EXPECT_FALSE(info.UnitEdit->isEnabled());
    info.ExitButton->click();
  });
  answers_.Next({MessageResult::Ok});
  dlg.ModifyButton->click();
  EXPECT_EQ(dlg.Grid->TextMatrix(1, 2), "新公司");
  EXPECT_EQ(LogTexts(), Lines{"执行修改 2 号 账套 [测试公司] 操作"});
}

TEST_F(AdminViewsTest, TheWizardReportsItsEmptyFieldsAndDisablesTheCopyChoices) {
  CCreateZTDlg dlg;
  Show(dlg, 900, 600);
  EXPECT_EQ(dlg.SourceBox->count(), 1);
  EXPECT_EQ(dlg.PasswordEdit->echoMode(), QLineEdit::Password);
  dlg.ServerEdit->setText(QString(30, 'x'));
  EXPECT_EQ(dlg.ServerEdit->text().size(), 21);
  dlg.ServerEdit->clear();
  dlg.CopyCheck->click();
  EXPECT_FALSE(dlg.SourceBox->isEnabled());
  EXPECT_FALSE(dlg.KeepBasicCheck->isEnabled());
  EXPECT_EQ(dlg.Input().sourceSet, 0);
  dlg.CopyCheck->click();
  EXPECT_EQ(dlg.Input().sourceSet, client_.accountSet().ztId());
  test::GrabScreen(dlg, "CCreateZTDlg");
  dlg.CreateButton->click();
  EXPECT_EQ(answers_.Texts(), Lines{"账套名称不能为空!\n单位名称不能为空!\n服务器名称不能为空!\n"});
}

TEST_F(AdminViewsTest, TheBackupPanelListsANewBackupAndOpensTheClearingConditions) {
  test::TempFolder folder;
  CDATABASEDlg dlg;
  Show(dlg, 900, 560);
  EXPECT_EQ(dlg.Grid->Rows(), 1);
  test::WhenModal<CDATABEIFENDlg>([&](CDATABEIFENDlg& path) {
    // Without a path the dialog stays and says so.
    path.OkButton->click();
    EXPECT_TRUE(path.isVisible());
    path.ChosenPath = (folder / "set").string();
    path.PathEdit->setText(QString::fromStdString(path.ChosenPath));
    test::GrabScreen(path, "CDATABEIFENDlg");
    path.OkButton->click();
  });
  dlg.CreateButton->click();
  EXPECT_EQ(answers_.Texts(), (Lines{"请选择存放路径!", "创建备份成功!"}));
  ASSERT_EQ(dlg.Grid->Rows(), 2);
  EXPECT_EQ(dlg.Grid->TextMatrix(1, 1), "1");
  EXPECT_EQ(dlg.Grid->TextMatrix(1, 3).toStdString(), (folder / "set.DAT").string());
  dlg.Grid->SetCurrent(1, 2);
  EXPECT_EQ(dlg.CurRow, 1);
  EXPECT_EQ(dlg.Grid->TextMatrix(1, 0), "★");
  test::GrabScreen(dlg, "CDATABASEDlg");

  test::WhenModal<CDelBillFilterDlg>([](CDelBillFilterDlg& conditions) {
    EXPECT_TRUE(conditions.AllButton->isChecked());
    EXPECT_FALSE(conditions.BillTypeBox->isEnabled());
    conditions.ConditionButton->click();
    EXPECT_TRUE(conditions.BillTypeBox->isEnabled());
    EXPECT_TRUE(conditions.DateBox->isChecked());
    EXPECT_FALSE(conditions.NumberBox->isEnabled());
    conditions.BillTypeBox->setCurrentIndex(conditions.BillTypeBox->findData(14));
    EXPECT_TRUE(test::WholeDateShows(*conditions.FromDate));
    EXPECT_TRUE(test::WholeDateShows(*conditions.ToDate));
    EXPECT_TRUE(conditions.NumberBox->isEnabled());
    test::GrabScreen(conditions, "CDelBillFilterDlg");
    conditions.CancelButton->click();
  });
  answers_.Clear();
  dlg.ClearButton->click();
  EXPECT_EQ(answers_.Questions(), 0);
}

}  // namespace
}  // namespace koval::client
