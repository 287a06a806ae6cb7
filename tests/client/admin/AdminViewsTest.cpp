// The administration windows on the screen, driven as an operator does: the system windows opened
// from the main window's 系统 menu on a screen of 1024×768, their dialogs from their buttons;
// fields typed into, combo entries and grid cells clicked, the toolbar's commands and the message
// boxes' buttons clicked. A picture of each lands in the build folder's screens/.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <fstream>
#include <optional>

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
#include "client/widgets/CMycombobox.h"
#include "client/widgets/CMyedit.h"
#include "client/widgets/CXPButton.h"
#include "common/serverframe/ConnectData.h"
#include "server/admin/vaultkeep/DatabaseDump.h"
#include "tests/client/admin/AdminFixture.h"
#include "tests/client/admin/TickInput.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestServer.h"
#include "tests/support/Workstation.h"
#include "tests/support/client/EditorKeys.h"
#include "tests/support/client/Legibility.h"
#include "tests/support/client/MainWindowHost.h"
#include "tests/support/client/ModalDriver.h"
#include "tests/support/client/Screens.h"
#include "tests/support/qt/Accessibility.h"
#include "tests/support/qt/ControlNames.h"
#include "tests/support/qt/MessageBoxes.h"
#include "tests/support/qt/SmallScreen.h"
#include "tests/support/qt/UserInput.h"

namespace koval::client {
namespace {

class AdminViewsTest : public AdminTest {
 protected:
  AdminViewsTest() {
    clerk_ = client_.AddOperator("王五", "");
    LogIn();
  }
  // A backup of the database into the file, as the backup service writes one.
  static void BackUp(const std::string& database, const std::string& file) {
    const test::TestServer& s = test::TestServer::Get();
    server::ConnectData helper;
    vaultkeep::DumpDatabase(vaultkeep::ServerLoginFor(helper, s.Address(), s.user, s.password),
                            database, file);
  }
  int clerk_ = 0;
  test::MessageBoxes boxes_;
};

// Names and texts stand left, as every grid shows them; codes, dates and marks keep the centre.
void ExpectTextsLeft(const ui::FlexGrid& grid, std::initializer_list<const char*> headings) {
  for (const char* heading : headings) {
    int column = -1;
    for (int c = 0; c < grid.Cols(); ++c)
      if (grid.TextMatrix(0, c) == heading) column = c;
    ASSERT_GE(column, 0) << heading;
    EXPECT_EQ(grid.ColAlignment(column), ui::FlexGrid::Align::Left) << heading;
  }
}

TEST_F(AdminViewsTest, TheRightsWindowTicksWhereTheBoxIsAndStoresTheTicks) {
  // No designer hides or shows a module (only the upgrade of older sets hides one).
  Exec("UPDATE ta_tablename SET l_IsShow = 1 WHERE l_id <> 14");
  Exec("DELETE FROM TA_SmallPurview");
  test::MainWindowHost desk;
  // (The view told as it started that the workstation has no cell-report library.)
  boxes_.Clear();
  auto* dlg = desk.OpenModule<CPurviewDlg>("权限设置...");
  ASSERT_TRUE(dlg);
  test::ChooseInCombo(*dlg->OperatorBox, "王五");
  ASSERT_EQ(dlg->Model().SelectedOperatorId(), clerk_);
  EXPECT_EQ(dlg->Note->text(), "请注意:如果权限或主控台设置被更改，则重新登录软件后设置才能生效");

  int module = -1;
  for (int i = 0; i < dlg->Model().Rights().Count(); ++i)
    if (dlg->Model().Rights().Item(i).id == 14) module = i;
  TickTree& tree = *dlg->RightsTreeView;
  QTreeWidgetItem* item = test::OpenTickPath(tree, {"采购管理", "采购入库单"});
  ASSERT_EQ(item, dlg->TreeItem(module));

  // Before 修改权限 a click only selects; a click on the text never ticks.
  test::ClickTickBox(tree, item);
  EXPECT_EQ(tree.currentItem(), item);
  EXPECT_FALSE(dlg->Model().Rights().Item(module).ticked);
  test::Click(test::Button(*dlg, "修改权限"));
  test::Click(tree.viewport(), tree.TextRect(item).center());
  EXPECT_FALSE(dlg->Model().Rights().Item(module).ticked);
  test::ClickTickBox(tree, item);
  EXPECT_TRUE(dlg->Model().Rights().Item(module).ticked);
  // A right click on the box flips the item alone.
  test::RightClickTickBox(tree, item);
  EXPECT_FALSE(dlg->Model().Rights().Item(module).ticked);
  test::RightClickTickBox(tree, item);
  desk.GrabAtBothSizes("CPurviewDlg");
  test::Click(test::Button(*dlg, "确    认"));
  EXPECT_EQ(Query("SELECT l_Purview FROM TA_EnterEmployee WHERE l_ID = $1", {clerk_}),
            Lines{",14,"});
  EXPECT_EQ(boxes_.Texts(), Lines{"修改成功!"});

  // The operators dialog refills the list; the alarm settings get the chosen operator.
  test::WhenModal<CSetEmployeeDlg>([](CSetEmployeeDlg& operators) {
    test::AwaitActive(operators);
    test::Click(test::Button(operators, "增加"));
    test::Type("赵六");
    test::GrabFitting(operators, "CSetEmployeeDlg");
    test::Click(test::Button(operators, "退出"));
  });
  test::Click(test::Button(*dlg, "操作员设置"));
  EXPECT_NE(dlg->OperatorBox->findText("赵六"), -1);
  test::ChooseInCombo(*dlg->OperatorBox, "王五");
  int32_t shown = 0;
  test::WhenModal<CEmployeeWornSetDlg>([&](CEmployeeWornSetDlg& alarms) {
    test::AwaitActive(alarms);
    shown = alarms.Model().OperatorId;
    EXPECT_EQ(alarms.windowTitle(), "操作员王五报警设置");
    test::Click(test::Button(alarms, "退出"));
  });
  test::Click(test::Button(*dlg, "报警设置"));
  EXPECT_EQ(shown, clerk_);
}

// A definition named longer than the rights tree holds, before the designers refused such names,
// leaves the rights window working: it opens, and shows the name cut with a mark at its end.
TEST_F(AdminViewsTest, TheRightsWindowShowsANameTooLongForItCutWithAMark) {
  // The designers now refuse such a name, so only an older set holds one.
  Exec(
      "UPDATE ta_tablename SET l_name = '采购入库单据的名字很长很长很长很长用来看是否完A' "
      "WHERE l_id = 14");
  test::MainWindowHost desk;
  boxes_.Clear();
  auto* dlg = desk.OpenModule<CPurviewDlg>("权限设置...");
  ASSERT_TRUE(dlg);
  EXPECT_EQ(boxes_.Texts(), Lines{});
  QTreeWidgetItem* item = test::OpenTickPath(
      *dlg->RightsTreeView, {"采购管理", "采购入库单据的名字很长很长很长很长用来…"});
  ASSERT_TRUE(item);
  dlg->RightsTreeView->scrollToItem(item);
  test::GrabScreen(*dlg, "CPurviewDlg_long_name");
}

// A name longer than an operator's may be is refused as it is typed: the operator reads how long
// it may be, and no operator gets it.
TEST_F(AdminViewsTest, TheOperatorsGridRefusesANameLongerThanAnOperatorsMayBe) {
  CSetEmployeeDlg dlg;
  test::ShowOnDesktop(dlg, {520, 380});
  test::Click(test::Button(dlg, "增加"));
  ASSERT_TRUE(dlg.Editor->isVisible());
  test::Type("一二三四五六七八九十甲");
  test::ClickCell(*dlg.Grid, 2, SetEmployeeModel::kRemarkColumn);
  EXPECT_EQ(boxes_.Texts(), Lines{"操作员名称最长20个字节(10个汉字): 一二三四五六七八九十甲"});
  test::GrabFitting(dlg, "CSetEmployeeDlg_name_too_long");
  EXPECT_EQ(Query("SELECT count(*) FROM TA_EnterEmployee WHERE l_Name LIKE '一二%'"), Lines{"0"});
}

// An operator's number has no editor: what is typed on it goes nowhere, and least of all into
// the grid's search for a row, which would move the current operator.
TEST_F(AdminViewsTest, TypingOnAnOperatorsNumberKeepsTheCurrentCell) {
  CSetEmployeeDlg dlg;
  test::ShowOnDesktop(dlg, {520, 380});
  test::Click(test::Button(dlg, "增加"));
  ASSERT_TRUE(dlg.Editor->isVisible());
  test::Type("张三");
  test::ClickCell(*dlg.Grid, 2, 1);
  ASSERT_EQ(dlg.Grid->TextMatrix(2, 2), "张三");
  ASSERT_FALSE(dlg.Editor->isVisible());
  const QString first = dlg.Grid->TextMatrix(1, 1).left(1);
  ASSERT_FALSE(first.isEmpty());
  for (const QString& typed : {first, QStringLiteral("王")}) {
    SCOPED_TRACE(typed.toStdString());
    test::Type(typed);
    EXPECT_EQ(dlg.Grid->Row(), 2);
    EXPECT_EQ(dlg.Grid->Col(), 1);
    EXPECT_FALSE(dlg.Editor->isVisible());
  }
  EXPECT_EQ(boxes_.Texts(), Lines{});
}

// A name typed over an operator's and thrown away by Escape stays away: Escape brings the name
// back, then closes the editor; Enter steps on to the remark, which keeps what is typed; the
// dialog's own Escape comes only after, and nothing was stored.
TEST_F(AdminViewsTest, EscapeThrowsTheTypingAwayInTheOperatorsGrid) {
  CSetEmployeeDlg dlg;
  test::ShowOnDesktop(dlg, {520, 380});
  ASSERT_EQ(dlg.Grid->Rows(), 2);
  test::EscapeThrowsTheTypingAway(dlg, *dlg.Grid, dlg.CellEditor(),
                                  {1, SetEmployeeModel::kNameColumn}, "赵六", Qt::Key_Return,
                                  {1, SetEmployeeModel::kRemarkColumn}, "仓库");
  EXPECT_EQ(boxes_.Texts(), Lines{});
  test::GrabFitting(dlg, "CSetEmployeeDlg_escape");
  test::Press(Qt::Key_Escape);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(Query("SELECT l_Name || '|' || coalesce(l_Brief, '') FROM TA_EnterEmployee"),
            Lines{"王五|"});
}

// The grid is typed into cell by cell; Enter on the last cell offers a row for the next operator,
// which is stored only once it is named: pressed through, it leaves no nameless operator behind.
TEST_F(AdminViewsTest, TheOperatorsGridEditsInPlaceAndEnterOnTheLastCellOffersANewOperator) {
  CSetEmployeeDlg dlg;
  test::ShowOnDesktop(dlg, {520, 380});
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
  EXPECT_EQ(boxes_.Texts(), Lines{});
  test::GrabFitting(dlg, "CSetEmployeeDlg_offered");
  // Deleting the last row makes the row above current.
  boxes_.Answer(QMessageBox::Ok);
  test::Click(test::Button(dlg, "删除"));
  EXPECT_EQ(dlg.Grid->Rows(), 3);
  EXPECT_EQ(dlg.CurRow, 2);
  EXPECT_EQ(Query("SELECT count(*) FROM TA_EnterEmployee WHERE l_Name = '李四'"), Lines{"0"});
}

// Tab after a remark stores it and goes on to the next operator's name; 增加 stores nobody until
// the new row is named.
TEST_F(AdminViewsTest, TabGoesOnToTheNextNameAndAnUnnamedOperatorIsNeverStored) {
  client_.AddOperator("赵六", "");
  LogIn();
  CSetEmployeeDlg dlg;
  test::ShowOnDesktop(dlg, {520, 380});
  test::ClickCell(*dlg.Grid, 1, SetEmployeeModel::kRemarkColumn);
  test::Type("仓管");
  test::Press(Qt::Key_Tab);
  EXPECT_EQ(Query("SELECT coalesce(l_Brief, '') FROM TA_EnterEmployee WHERE l_ID = $1", {clerk_}),
            Lines{"仓管"});
  EXPECT_TRUE(dlg.Editor->isVisible());
  EXPECT_EQ(std::pair(dlg.CurRow, dlg.CurCol), std::pair(2, SetEmployeeModel::kNameColumn));
  test::Click(test::Button(dlg, "增加"));
  // The key its caption shows, 刷新(R), reads the operators again.
  Exec("UPDATE TA_EnterEmployee SET l_Brief = '门店' WHERE l_Name = '赵六'");
  test::PressButtonKey(Qt::Key_R, Qt::AltModifier);
  EXPECT_EQ(dlg.Grid->TextMatrix(2, SetEmployeeModel::kRemarkColumn), "门店");
  test::Click(test::Button(dlg, "退出"));
  EXPECT_EQ(Query("SELECT l_Name FROM TA_EnterEmployee ORDER BY l_Number"),
            (Lines{"王五", "赵六"}));
}

// The grids' one rule for leaving a cell, in the operators' grid: a name another operator has is
// refused and stays in the editor, a click on another cell told again and dropped.
TEST_F(AdminViewsTest, TheEditorsKeysCommitAndGoOnAsInEveryGrid) {
  client_.AddOperator("赵六", "");
  LogIn();
  CSetEmployeeDlg dlg;
  test::ShowOnDesktop(dlg, {520, 380});
  constexpr int kName = SetEmployeeModel::kNameColumn, kRemark = SetEmployeeModel::kRemarkColumn;
  test::RunEditorKeys(
      *dlg.Grid, dlg.CellEditor(),
      {{"Enter", {1, kName}, "王六", test::Key(Qt::Key_Return), "王六", {1, kRemark}},
       {"Tab", {1, kRemark}, "仓管", test::Key(Qt::Key_Tab), "仓管", {2, kName}},
       {"Shift+Tab",
        {2, kName},
        "赵七",
        test::Key(Qt::Key_Tab, Qt::ShiftModifier),
        "赵七",
        {1, kRemark}},
       {"Escape", {1, kRemark}, "x", test::Key(Qt::Key_Escape), "仓管", {1, kRemark}, "仓管"},
       {"a click on another cell",
        {1, kRemark},
        "门店",
        test::ClickOn(*dlg.Grid, 2, kRemark),
        "门店",
        {2, kRemark}},
       {"a refused name",
        {2, kName},
        "王六",
        test::Key(Qt::Key_Return),
        "赵七",
        {2, kName},
        "王六"},
       {"a refused name, then a click before the keys",
        {2, kName},
        "",
        test::RefusedThenClickBeforeFocus(boxes_, *dlg.Grid, 1, kRemark),
        "赵七",
        {2, kName},
        "王六"}});
  EXPECT_EQ(boxes_.Texts(), Lines(3, "已有此名称,请重新输入!"));
  EXPECT_EQ(Query("SELECT l_Name || '|' || coalesce(l_Brief, '') FROM TA_EnterEmployee "
                  "ORDER BY l_Number"),
            (Lines{"王六|门店", "赵七|"}));
  test::GrabScreen(dlg, "CSetEmployeeDlg_refused");
}

TEST_F(AdminViewsTest, TheAlarmGridTicksOnADoubleClickInItsTickColumn) {
  // No designer marks a module as an alarm (the tree-query designers send none).
  Exec("UPDATE ta_tablename SET l_warn = CASE WHEN l_id IN (14, 26) THEN 1 ELSE 0 END");
  CEmployeeWornSetDlg dlg(clerk_, "王五");
  test::ShowOnDesktop(dlg, {480, 360});
  ASSERT_EQ(dlg.Grid->Rows(), 3);
  EXPECT_EQ(dlg.Grid->TextMatrix(0, 0), "序号");
  EXPECT_TRUE(test::CornerTitleShows(*dlg.Grid));
  test::DoubleClickCell(*dlg.Grid, 1, 1);
  EXPECT_EQ(dlg.Grid->TextMatrix(1, 2), "");
  test::DoubleClickCell(*dlg.Grid, 2, 2);
  EXPECT_EQ(dlg.Grid->TextMatrix(2, 2), "√");
  test::GrabFitting(dlg, "CEmployeeWornSetDlg");
  test::Click(test::Button(dlg, "保存"));
  EXPECT_EQ(Query("SELECT l_EmployeeWorn FROM TA_EnterEmployee WHERE l_ID = $1", {clerk_}),
            Lines{";26;"});
  test::Click(test::Button(dlg, "全选"));
  EXPECT_EQ(dlg.Grid->TextMatrix(1, 2), "√");
  test::Click(test::Button(dlg, "清除"));
  EXPECT_EQ(dlg.Grid->TextMatrix(2, 2), "");
}

// The alarm list takes no typing (a double click ticks): what is typed on it sounds and goes
// nowhere, least of all into the grid's search for a row, which would move the current module.
TEST_F(AdminViewsTest, TypingOnTheAlarmListKeepsTheCurrentModule) {
  // No designer marks a module as an alarm (the tree-query designers send none).
  Exec("UPDATE ta_tablename SET l_warn = CASE WHEN l_id IN (14, 26) THEN 1 ELSE 0 END");
  CEmployeeWornSetDlg dlg(clerk_, "王五");
  test::ShowOnDesktop(dlg, {480, 360});
  ASSERT_EQ(dlg.Grid->Rows(), 3);
  test::ClickCell(*dlg.Grid, 2, 1);
  ASSERT_EQ(std::pair(dlg.Grid->Row(), dlg.Grid->Col()), std::pair(2, 1));
  const QString first = dlg.Grid->TextMatrix(1, 1).left(1);
  ASSERT_FALSE(first.isEmpty());
  for (const QString& typed : {first, QStringLiteral("1")}) {
    SCOPED_TRACE(typed.toStdString());
    test::Type(typed);
    EXPECT_EQ(std::pair(dlg.Grid->Row(), dlg.Grid->Col()), std::pair(2, 1));
  }
  EXPECT_EQ(dlg.Grid->TextMatrix(2, 2), "");
  EXPECT_EQ(boxes_.Texts(), Lines{});
}

// The account sets are chosen for 删除 and 修改 by the current row: what is typed on the list
// sounds and goes nowhere, least of all into the grid's search for a row, which would put those
// commands on another set.
TEST_F(AdminViewsTest, TypingOnTheAccountSetsKeepsTheCurrentSet) {
  client_.ExecSystem(
      "INSERT INTO TZ_ZtInfo (l_ZtNumber, l_ZtName, l_Extern, l_IsUse) "
      "VALUES (9, '测试公司二', '测试公司二', 0)");
  test::MainWindowHost desk;
  boxes_.Clear();
  auto* dlg = desk.OpenModule<CAccountManageDlg>("账套管理...");
  ASSERT_TRUE(dlg);
  ui::FlexGrid& grid = *dlg->Grid;
  ASSERT_EQ(grid.Rows(), 3);
  test::ClickCell(grid, 2, 2);
  ASSERT_EQ(std::pair(grid.Row(), grid.Col()), std::pair(2, 2));
  const QString first = grid.TextMatrix(1, 2).left(1);
  ASSERT_FALSE(first.isEmpty());
  for (const QString& typed : {first, QStringLiteral("9")}) {
    SCOPED_TRACE(typed.toStdString());
    test::Type(typed);
    EXPECT_EQ(std::pair(grid.Row(), grid.Col()), std::pair(2, 2));
    EXPECT_EQ(grid.TextMatrix(2, 0), "★");
  }
  EXPECT_EQ(boxes_.Texts(), Lines{});
}

// The backups are chosen for 恢复 and 删除 by the current row: what is typed on the list sounds
// and goes nowhere, least of all into the grid's search for a row, which would put those commands
// on another backup.
TEST_F(AdminViewsTest, TypingOnTheBackupsKeepsTheCurrentBackup) {
  client_.ExecSystem(
      "INSERT INTO ta_dabase (l_number, l_name, l_address, l_date, l_dataname, l_dataid) VALUES "
      "(1, '测试', '/backups/one.DAT', '2026-12-01 10:00:00', 'one', $1), "
      "(2, '测试', '/backups/two.DAT', '2026-12-02 10:00:00', 'two', $1)",
      {client_.accountSet().ztId()});
  test::MainWindowHost desk;
  boxes_.Clear();
  auto* dlg = desk.OpenModule<CDATABASEDlg>("数据备份...");
  ASSERT_TRUE(dlg);
  ui::FlexGrid& grid = *dlg->Grid;
  ASSERT_EQ(grid.Rows(), 3);
  test::ClickCell(grid, 2, 1);
  ASSERT_EQ(dlg->CurRow, 2);
  const QString first = grid.TextMatrix(1, 1).left(1);
  ASSERT_FALSE(first.isEmpty());
  for (const QString& typed : {first, QStringLiteral("测")}) {
    SCOPED_TRACE(typed.toStdString());
    test::Type(typed);
    EXPECT_EQ(std::pair(grid.Row(), grid.Col()), std::pair(2, 1));
    EXPECT_EQ(dlg->CurRow, 2);
  }
  EXPECT_EQ(boxes_.Texts(), Lines{});
}

TEST_F(AdminViewsTest, TheConsoleSettingsGiveTheSelectedModuleTheSelectedPicture) {
  CMainControlSetDlg dlg;
  test::ShowOnDesktop(dlg, {640, 420});
  ASSERT_GT(dlg.GroupBox->count(), 0);
  ASSERT_EQ(dlg.GalleryList->count(), 39);
  EXPECT_EQ(dlg.GalleryList->item(38)->text(), "39");
  ASSERT_GT(dlg.ModuleList->count(), 0);
  test::ClickItem(*dlg.ModuleList, dlg.ModuleList->model()->index(0, 0));
  test::ScrollIntoView(*dlg.GalleryList, dlg.GalleryList->model()->index(5, 0));
  test::ClickItem(*dlg.GalleryList, dlg.GalleryList->model()->index(5, 0));
  test::Click(test::Button(dlg, "更改"));
  EXPECT_EQ(dlg.Model().Layout().CurrentPictures[0], 484);
  test::GrabFitting(dlg, "CMainControlSetDlg");
  // Enter leaves at once: nothing is asked and nothing stored.
  test::Press(Qt::Key_Return);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_TRUE(boxes_.Boxes().empty());
}

// A long log: the window opens without a word about its length, 查询 shows the first screen of
// 200 lines, and the next 200 come as the list is scrolled to its end.
TEST_F(AdminViewsTest, ALongLogShowsItsFirstScreenAndMoreAsItIsScrolled) {
  Exec(
      "INSERT INTO TA_Log (l_EmployeeID, l_Operate, l_Date, l_ComputerName, l_Flag) "
      "SELECT 0, '第 ' || g || ' 行', '2005-01-01'::timestamp + g * interval '1 minute', 'WS1', 1 "
      "FROM generate_series(1, 6000) AS g");
  test::MainWindowHost desk;
  boxes_.Clear();
  auto* dlg = desk.OpenModule<CLogDlg>("操作日志...");
  ASSERT_TRUE(dlg);
  EXPECT_EQ(boxes_.Texts(), std::vector<std::string>{});
  test::Click(test::Button(*dlg, "查询"));
  // The window's own opening first, then the newest lines.
  ASSERT_EQ(dlg->Grid->Rows(), 1 + 200);
  EXPECT_EQ(dlg->Grid->TextMatrix(2, 2), "第 6000 行");
  EXPECT_EQ(dlg->Grid->TextMatrix(200, 2), "第 5802 行");
  for (int notch = 0; notch < 1000 && dlg->Grid->Rows() == 1 + 200; ++notch)
    test::Wheel(dlg->Grid->viewport(), -120);
  ASSERT_EQ(dlg->Grid->Rows(), 1 + 400);
  EXPECT_EQ(dlg->Grid->TextMatrix(201, 0), "201");
  EXPECT_EQ(dlg->Grid->TextMatrix(201, 2), "第 5801 行");
  EXPECT_EQ(dlg->Grid->TextMatrix(400, 2), "第 5602 行");
  EXPECT_EQ(boxes_.Texts(), std::vector<std::string>{});
}

// A reader hears the log window's command buttons, which the toolbar's commands stand for, by
// what they do.
TEST_F(AdminViewsTest, TheLogWindowsButtonsAreNamedByWhatTheyDo) {
  test::MainWindowHost desk;
  boxes_.Clear();
  auto* dlg = desk.OpenModule<CLogDlg>("操作日志...");
  ASSERT_TRUE(dlg);
  Lines names;
  for (QAbstractButton* button : {static_cast<QAbstractButton*>(dlg->ExportButton),
                                  static_cast<QAbstractButton*>(dlg->PreviewButton),
                                  static_cast<QAbstractButton*>(dlg->PrintButton)})
    names.push_back(test::AccessibleName(button).toStdString());
  EXPECT_EQ(names, (Lines{"导出", "预览", "打印"}));
  EXPECT_EQ(boxes_.Texts(), Lines{});
}

TEST_F(AdminViewsTest, TheLogWindowListsMarksAndNarrowsByTheConditionsDialog) {
  Exec(
      "INSERT INTO TA_Log (l_EmployeeID, l_Operate, l_Date, l_ComputerName, l_Flag) VALUES "
      "(0, '执行结账操作', '2005-02-28 10:00:00', 'WS1', 1), "
      "($1, '执行审核操作', '2005-03-01 10:00:00', 'WS2', 1)",
      {clerk_});
  test::MainWindowHost desk;
  // (The view told as it started that the workstation has no cell-report library.)
  boxes_.Clear();
  auto* dlg = desk.OpenModule<CLogDlg>("操作日志...");
  ASSERT_TRUE(dlg);
  test::Click(test::Button(*dlg, "查询"));
  // The newest first: the window's own opening, logged as the menu opened it.
  ASSERT_EQ(dlg->Grid->Rows(), 4);
  EXPECT_EQ(dlg->Grid->TextMatrix(1, 2), "进入操作日志模块");
  EXPECT_EQ(dlg->Grid->TextMatrix(2, 1), "王五");
  EXPECT_EQ(dlg->Grid->TextMatrix(3, 1), "超级用户");
  EXPECT_EQ(dlg->Grid->TextMatrix(0, 0), "序号");
  EXPECT_TRUE(test::CornerTitleShows(*dlg->Grid));
  test::ClickCell(*dlg->Grid, 3, 2);
  EXPECT_TRUE(dlg->IsMarked(3));
  EXPECT_EQ(dlg->Grid->CellBackColor(3, 3), QColor(210, 230, 255));
  desk.GrabAtBothSizes("CLogDlg");

  test::WhenModal<CSearchOptionDlg>([](CSearchOptionDlg& options) {
    test::AwaitActive(options);
    EXPECT_EQ(options.ComputerBox->count(), 3);
    EXPECT_FALSE(options.ContentEdit->isEnabled());
    test::Click(options.ContentCheck);
    EXPECT_TRUE(options.ContentEdit->isEnabled());
    test::Click(test::Button(options, "确定"));
    EXPECT_TRUE(options.isVisible());
    test::Click(options.ContentEdit);
    test::Type("审核");
    EXPECT_TRUE(test::WholeDateShows(*options.ExecFromEdit));
    EXPECT_TRUE(test::WholeDateShows(*options.ExecToEdit));
    test::GrabFitting(options, "CSearchOptionDlg");
    test::Click(test::Button(options, "确定"));
  });
  test::Click(test::Button(*dlg, "条件"));
  EXPECT_EQ(boxes_.Texts(), Lines{"所输内容不能为空!"});
  ASSERT_EQ(dlg->Grid->Rows(), 2);
  EXPECT_EQ(dlg->Grid->TextMatrix(1, 2), "执行审核操作");
  desk.ClickTool("刷新");
  EXPECT_EQ(dlg->Grid->Rows(), 2);
}

// The columns of a grid reach its right edge: the room its texts leave is shared out, not left
// empty beside them.
bool FillsItsWidth(const ui::FlexGrid& grid) {
  return grid.horizontalHeader()->length() >= grid.viewport()->width();
}

// An operator's name as long as the system allows and log texts of many characters show whole,
// and what room the log's columns leave is shared out among them.
TEST_F(AdminViewsTest, TheLogShowsLongestNamesAndTextsWholeAndSharesOutTheRoomLeft) {
  const int longName = client_.AddOperator("张三李四王五赵六钱七", "");
  LogIn();
  Exec(
      "INSERT INTO TA_Log (l_EmployeeID, l_Operate, l_Date, l_ComputerName, l_Flag) VALUES "
      "($1, '执行查询销售明细查询操作并导出到文件', '2005-02-28 10:00:00', 'WS1', 1)",
      {longName});
  test::MainWindowHost desk;
  boxes_.Clear();
  auto* dlg = desk.OpenModule<CLogDlg>("操作日志...");
  ASSERT_TRUE(dlg);
  test::Click(test::Button(*dlg, "查询"));
  ASSERT_EQ(dlg->Grid->Rows(), 3);
  ASSERT_EQ(dlg->Grid->TextMatrix(2, 1), "张三李四王五赵六钱七");
  EXPECT_EQ(test::CutCells(*dlg->Grid), std::vector<std::string>{});
  EXPECT_TRUE(FillsItsWidth(*dlg->Grid));
  ExpectTextsLeft(*dlg->Grid, {"操作员", "执行内容", "站点名称"});
  desk.GrabAtBothSizes("CLogDlg_long_texts");
  EXPECT_EQ(test::CutCells(*dlg->Grid), std::vector<std::string>{});
  EXPECT_TRUE(FillsItsWidth(*dlg->Grid));
  EXPECT_EQ(boxes_.Texts(), Lines{});
}

// A name typed as long as an operator's may be shows whole once stored, and the grid's columns
// keep to its width.
TEST_F(AdminViewsTest, TheOperatorsGridShowsTheLongestNameWhole) {
  CSetEmployeeDlg dlg;
  test::ShowOnDesktop(dlg, {520, 380});
  EXPECT_TRUE(FillsItsWidth(*dlg.Grid));
  test::Click(test::Button(dlg, "增加"));
  ASSERT_TRUE(dlg.Editor->isVisible());
  test::Type("张三李四王五赵六钱七");
  test::Press(Qt::Key_Return);
  ASSERT_EQ(dlg.Grid->TextMatrix(2, SetEmployeeModel::kNameColumn), "张三李四王五赵六钱七");
  EXPECT_EQ(test::CutCells(*dlg.Grid), std::vector<std::string>{});
  EXPECT_TRUE(FillsItsWidth(*dlg.Grid));
  test::GrabFitting(dlg, "CSetEmployeeDlg_longest_name");
  EXPECT_EQ(boxes_.Texts(), Lines{});
}

TEST_F(AdminViewsTest, TheAccountSetPanelOpensTheInformationDialogOnTheCurrentRow) {
  test::MainWindowHost desk;
  // (The view told as it started that the workstation has no cell-report library.)
  boxes_.Clear();
  auto* dlg = desk.OpenModule<CAccountManageDlg>("账套管理...");
  ASSERT_TRUE(dlg);
  ASSERT_EQ(dlg->Grid->Rows(), 2);
  EXPECT_EQ(dlg->Grid->TextMatrix(1, 0), "★");
  EXPECT_EQ(dlg->Grid->TextMatrix(1, 2), "测试公司");
  ExpectTextsLeft(*dlg->Grid, {"单位名称", "账套名称", "所在服务器"});
  desk.GrabAtBothSizes("CAccountManageDlg");
  test::WhenModal<CZtAidSetDlg>([](CZtAidSetDlg& info) {
    test::AwaitActive(info);
    EXPECT_TRUE(info.AlarmCheck->isChecked());
    EXPECT_FALSE(info.UnitEdit->isEnabled());
    test::Click(test::Button(info, "修改"));
    EXPECT_TRUE(info.UnitEdit->isEnabled());
    test::ReplaceText(*info.UnitEdit, "新公司");
    test::Click(info.LogCheck);
    EXPECT_FALSE(info.LogCheck->isChecked());
    test::Click(test::Button(info, "放弃"));
    EXPECT_EQ(info.UnitEdit->text(), "测试公司");
    EXPECT_TRUE(info.LogCheck->isChecked());
    test::Click(test::Button(info, "修改"));
    // Tab goes round the fields, the boxes and the buttons as they stand, each named as a reader
    // hears it.
    test::Click(info.UnitEdit);
    EXPECT_EQ(test::TabRound(info),
              (Lines{"QLineEdit: 单位名称", "QLineEdit: 账套名称", "QCheckBox: 是否记录操作日志",
                     "QCheckBox: 是否报警", "CXPButton: 修改", "CXPButton: 确认修改",
                     "CXPButton: 放弃", "CXPButton: 退出"}));
    EXPECT_EQ(test::UnnamedControls(info), Lines{});
    test::ReplaceText(*info.UnitEdit, "新公司");
    test::GrabFitting(info, "CZtAidSetDlg");
    test::Click(test::Button(info, "确认修改"));
    EXPECT_FALSE(info.UnitEdit->isEnabled());
    test::Click(test::Button(info, "退出"));
  });
  boxes_.Answer(QMessageBox::Ok);  // "您确认修改如下信息吗?..."
  test::Click(test::Button(*dlg, "修改账套"));
  EXPECT_EQ(dlg->Grid->TextMatrix(1, 2), "新公司");
  EXPECT_EQ(LogTexts(), (Lines{"进入账套管理模块", "执行修改 2 号 账套 [测试账套] 操作"}));
}

// A unit name longer than the directory holds is refused as 确认修改 is clicked, naming the field,
// before anything is asked; nothing is stored.
TEST_F(AdminViewsTest, TheInformationDialogRefusesANameTooLongBeforeItAsks) {
  test::MainWindowHost desk;
  boxes_.Clear();
  auto* dlg = desk.OpenModule<CAccountManageDlg>("账套管理...");
  ASSERT_TRUE(dlg);
  test::WhenModal<CZtAidSetDlg>([](CZtAidSetDlg& info) {
    test::AwaitActive(info);
    test::Click(test::Button(info, "修改"));
    test::ReplaceText(*info.UnitEdit, QString(201, QChar(u'名')));
    test::Click(test::Button(info, "确认修改"));
    EXPECT_TRUE(info.UnitEdit->isEnabled());
    test::Click(test::Button(info, "退出"));
  });
  test::Click(test::Button(*dlg, "修改账套"));
  EXPECT_EQ(boxes_.Texts(), Lines{"单位名称最长200个字,现有201个字!"});
  EXPECT_EQ(SystemQuery("SELECT l_Extern FROM TZ_ZtInfo WHERE l_ZtID = $1",
                        {client_.accountSet().ztId()}),
            Lines{"测试公司"});
}

// A long unit name wraps in its column: every set's name stays in sight
// beside it, and the unit name shows whole.
TEST_F(AdminViewsTest, ALongUnitNameLeavesEverySetsNameInSight) {
  std::string longUnit;
  for (int i = 0; i < 60; ++i) longUnit += "长";
  client_.ExecSystem(
      "INSERT INTO TZ_ZtInfo (l_ZtNumber, l_ZtName, l_Extern, l_IsUse) "
      "VALUES (9, '第二账套', $1, 0)",
      {longUnit});
  test::MainWindowHost desk;
  boxes_.Clear();
  auto* dlg = desk.OpenModule<CAccountManageDlg>("账套管理...");
  ASSERT_TRUE(dlg);
  ui::FlexGrid& grid = *dlg->Grid;
  ASSERT_EQ(grid.Rows(), 3);
  ASSERT_EQ(grid.TextMatrix(2, 2).toStdString(), longUnit);
  desk.GrabAtBothSizes("CAccountManageDlg_long_unit");
  const QRect sight = grid.viewport()->geometry();
  for (int row = 1; row < grid.Rows(); ++row)
    EXPECT_TRUE(sight.contains(grid.CellRect(row, 3)))
        << grid.TextMatrix(row, 3).toStdString() << " at " << grid.CellRect(row, 3).x() << " of "
        << sight.right();
  EXPECT_EQ(test::CutCells(grid), std::vector<std::string>{});
  EXPECT_EQ(boxes_.Texts(), Lines{});
}

// 删除账套 asks about the set the current row shows, by its number and name; 取消 leaves it.
TEST_F(AdminViewsTest, DeletingASetAsksNamingItsNumberAndName) {
  client_.ExecSystem(
      "INSERT INTO TZ_ZtInfo (l_ZtNumber, l_ZtName, l_Extern, l_IsUse) "
      "VALUES (9, '第二账套', '第二公司', 0)");
  test::MainWindowHost desk;
  boxes_.Clear();
  auto* dlg = desk.OpenModule<CAccountManageDlg>("账套管理...");
  ASSERT_TRUE(dlg);
  ASSERT_EQ(dlg->Grid->Rows(), 3);
  ASSERT_EQ(dlg->Grid->TextMatrix(2, 3), "第二账套");
  test::ClickCell(*dlg->Grid, 2, 2);
  boxes_.Answer(QMessageBox::Cancel);
  test::Click(test::Button(*dlg, "删除账套"));
  EXPECT_EQ(boxes_.Texts(),
            Lines{"您确认删除 9 号账套 [第二账套] 吗,一旦删除,此账套将永远消失,请慎重!"});
  EXPECT_EQ(dlg->Grid->Rows(), 3);
  EXPECT_EQ(SystemQuery("SELECT count(*) FROM TZ_ZtInfo WHERE l_ZtName = '第二账套'"), Lines{"1"});
}

// A set whose database a program without a login holds is refused by the service after the
// question, in its words: the window adds no box of its own, and the set stays listed.
TEST_F(AdminViewsTest, ASetTheServiceRefusesToDeleteIsToldOnce) {
  ReservedSetNumber reserved;
  test::TestServer::Get().CreateDatabase(reserved.Database(), "template0");
  client_.ExecSystem(
      "INSERT INTO TZ_ZtInfo (l_ZtID, l_ZtNumber, l_ZtName, l_Extern, l_DatabaseName, l_IsUse) "
      "VALUES ($1, 9, '第二账套', '第二公司', $2, 0)",
      {reserved.number(), reserved.Database()});
  db::Connection holder;
  test::TestServer::Get().Open(holder, reserved.Database());
  test::MainWindowHost desk;
  boxes_.Clear();
  auto* dlg = desk.OpenModule<CAccountManageDlg>("账套管理...");
  ASSERT_TRUE(dlg);
  ASSERT_EQ(dlg->Grid->Rows(), 3);
  ASSERT_EQ(dlg->Grid->TextMatrix(2, 3), "第二账套");
  test::ClickCell(*dlg->Grid, 2, 2);
  boxes_.Answer(QMessageBox::Ok);
  test::Click(test::Button(*dlg, "删除账套"));
  EXPECT_EQ(boxes_.Texts(),
            (Lines{"您确认删除 9 号账套 [第二账套] 吗,一旦删除,此账套将永远消失,请慎重!",
                   "其他程序正在使用此账套,不能删除!请先让其退出。"}));
  EXPECT_EQ(dlg->Grid->Rows(), 3);
  EXPECT_EQ(SystemQuery("SELECT count(*) FROM TZ_ZtInfo WHERE l_ZtID = $1", {reserved.number()}),
            Lines{"1"});
  desk.GrabAtBothSizes("CAccountManageDlg_delete_refused");
}

TEST_F(AdminViewsTest, TheWizardReportsItsEmptyFieldsAndDisablesTheCopyChoices) {
  test::MainWindowHost desk;
  // (The view told as it started that the workstation has no cell-report library.)
  boxes_.Clear();
  auto* dlg = desk.OpenModule<CCreateZTDlg>("建账向导...");
  ASSERT_TRUE(dlg);
  EXPECT_EQ(dlg->SourceBox->count(), 1);
  EXPECT_EQ(dlg->PasswordEdit->echoMode(), QLineEdit::Password);
  test::ReplaceText(*dlg->ServerEdit, "");
  test::Press(Qt::Key_Backspace);
  test::Click(dlg->CopyCheck);
  EXPECT_FALSE(dlg->SourceBox->isEnabled());
  EXPECT_FALSE(dlg->KeepBasicCheck->isEnabled());
  EXPECT_EQ(dlg->Input().sourceSet, 0);
  test::Click(dlg->CopyCheck);
  EXPECT_EQ(dlg->Input().sourceSet, client_.accountSet().ztId());
  // Each field is heard by its caption, the source list by the box that ticks it.
  test::Click(dlg->SetNameEdit);
  const Lines round = test::TabRound(desk.Frame());
  const Lines fields{
      "CMyedit: 账套名称",         "CMyedit: 单位名称",       "CMyedit: 服务器名称",
      "CMyedit: SQL Server用户名", "CMyedit: SQL Server密码", "DateField: 启用日期",
      "QRadioButton: 不分仓库",    "QCheckBox: 复制账套结构", "QComboBox: 复制账套结构",
      "QCheckBox: 复制基本信息",   "CXPButton: 创建账套"};
  ASSERT_GE(round.size(), fields.size());
  EXPECT_EQ(Lines(round.begin(), round.begin() + fields.size()), fields);
  EXPECT_EQ(test::UnnamedControls(desk.Frame()), Lines{});
  desk.GrabAtBothSizes("CCreateZTDlg");
  // (The frame around the fields reads 创建账套 too.)
  test::Click(dlg->CreateButton);
  EXPECT_EQ(boxes_.Texts(), Lines{"账套名称不能为空!\n单位名称不能为空!\n服务器名称不能为空!\n"});
}

// The server's address is kept as typed, as long as the set's directory keeps it (50 characters);
// a longer one is refused naming the field, nothing made.
TEST_F(AdminViewsTest, TheWizardKeepsTheServerAddressWholeAndNamesItWhenTooLong) {
  test::MainWindowHost desk;
  auto* dlg = desk.OpenModule<CCreateZTDlg>("建账向导...");
  ASSERT_TRUE(dlg);
  const test::TestServer& s = test::TestServer::Get();
  // The test server's address, with blanks before its port (read past when connecting).
  const auto address = [&](size_t length) {
    return QString::fromStdString(
        s.host + "," + std::string(length - s.host.size() - 1 - s.port.size(), ' ') + s.port);
  };
  test::ReplaceText(*dlg->SetNameEdit, "新建的账套");
  test::ReplaceText(*dlg->UnitNameEdit, "新单位");
  test::ReplaceText(*dlg->UserEdit, QString::fromStdString(s.user));
  test::ReplaceText(*dlg->PasswordEdit, QString::fromStdString(s.password));
  test::ReplaceText(*dlg->ServerEdit, address(50));
  EXPECT_EQ(dlg->ServerEdit->text(), address(50));
  test::ReplaceText(*dlg->ServerEdit, address(51));
  EXPECT_EQ(dlg->ServerEdit->text(), address(51));
  desk.GrabAtBothSizes("CCreateZTDlg_long_address");
  const Lines sets = SystemQuery("SELECT l_ZtID FROM TZ_ZtInfo ORDER BY l_ZtID");
  boxes_.Clear();
  test::Click(dlg->CreateButton);
  // The service's refusal is the one answer: the window adds none of its own.
  EXPECT_EQ(boxes_.Texts(), Lines{"服务器名称最长50个字符,现有51个字符"});
  EXPECT_EQ(SystemQuery("SELECT l_ZtID FROM TZ_ZtInfo ORDER BY l_ZtID"), sets);
  EXPECT_EQ(dlg->ServerEdit->text(), address(51));
}

TEST_F(AdminViewsTest, TheBackupPanelListsANewBackupAndOpensTheClearingConditions) {
  test::TempFolder folder;
  test::MainWindowHost desk;
  // (The view told as it started that the workstation has no cell-report library.)
  boxes_.Clear();
  auto* dlg = desk.OpenModule<CDATABASEDlg>("数据备份...");
  ASSERT_TRUE(dlg);
  EXPECT_EQ(dlg->Grid->Rows(), 1);
  ExpectTextsLeft(*dlg->Grid, {"账套名称", "备份地址", "数据库名称"});
  const QString file = QString::fromStdString((folder / "set").string());
  test::WhenModal<CDATABEIFENDlg>([&](CDATABEIFENDlg& path) {
    test::AwaitActive(path);
    // The path and its button are heard by the caption over them.
    EXPECT_EQ(test::UnnamedControls(path), Lines{});
    EXPECT_EQ(test::AccessibleName(path.PathEdit), "选择备份路径");
    EXPECT_EQ(test::AccessibleName(path.BrowseButton), "选择备份路径 选择");
    // Without a path the dialog stays and says so.
    test::Click(test::Button(path, "确定"));
    EXPECT_TRUE(path.isVisible());
    // The path is chosen in the file dialog the browse button opens.
    test::WhenModal<QFileDialog>([&](QFileDialog& files) {
      test::AwaitActive(files);
      test::Type(file);
      test::Press(Qt::Key_Return);
    });
    test::Click(path.BrowseButton);
    EXPECT_EQ(path.PathEdit->text(), file);
    test::GrabFitting(path, "CDATABEIFENDlg");
    test::Click(test::Button(path, "确定"));
  });
  test::Click(test::Button(*dlg, "创建备份"));
  EXPECT_EQ(boxes_.Texts(), (Lines{"请选择存放路径!", "创建备份成功!"}));
  ASSERT_EQ(dlg->Grid->Rows(), 2);
  EXPECT_EQ(dlg->Grid->TextMatrix(1, 1), "1");
  EXPECT_EQ(dlg->Grid->TextMatrix(1, 3).toStdString(), (folder / "set.DAT").string());
  test::ClickCell(*dlg->Grid, 1, 2);
  EXPECT_EQ(dlg->CurRow, 1);
  EXPECT_EQ(dlg->Grid->TextMatrix(1, 0), "★");
  desk.GrabAtBothSizes("CDATABASEDlg");

  test::WhenModal<CDelBillFilterDlg>([](CDelBillFilterDlg& conditions) {
    test::AwaitActive(conditions);
    EXPECT_TRUE(conditions.AllButton->isChecked());
    EXPECT_FALSE(conditions.BillTypeBox->isEnabled());
    test::Click(conditions.ConditionButton);
    EXPECT_TRUE(conditions.BillTypeBox->isEnabled());
    EXPECT_TRUE(conditions.DateBox->isChecked());
    EXPECT_FALSE(conditions.NumberBox->isEnabled());
    test::ChooseInCombo(*conditions.BillTypeBox,
                        conditions.BillTypeBox->itemText(conditions.BillTypeBox->findData(14)));
    EXPECT_TRUE(test::WholeDateShows(*conditions.FromDate));
    EXPECT_TRUE(test::WholeDateShows(*conditions.ToDate));
    EXPECT_TRUE(conditions.NumberBox->isEnabled());
    // Each range's two ends and the box that ticks it are heard by the range's caption.
    test::Click(conditions.ConditionButton);
    EXPECT_EQ(test::TabRound(conditions),
              (Lines{"QRadioButton: 条件删除单据", "QComboBox: 单据类型", "QSpinBox: 单据范围 起",
                     "QSpinBox: 单据范围 止", "QCheckBox: 单据范围", "DateField: 时间范围 起",
                     "DateField: 时间范围 止", "QCheckBox: 时间范围", "CXPButton: 确定",
                     "CXPButton: 取消"}));
    EXPECT_EQ(test::UnnamedControls(conditions), Lines{});
    test::GrabFitting(conditions, "CDelBillFilterDlg");
    test::Click(test::Button(conditions, "取   消"));
  });
  boxes_.Clear();
  test::Click(test::Button(*dlg, "清除单据"));
  EXPECT_TRUE(boxes_.Boxes().empty());
}

// A restore while another workstation is logged in to the set cannot go on: it is refused at
// once, in one box naming the workstation, with nothing asked; once that workstation is gone the
// restore asks before it replaces the set.
TEST_F(AdminViewsTest, ARestoreWhileAnotherWorkstationIsInIsRefusedInOneBoxAskingNothing) {
  test::TempFolder folder;
  const std::string file = (folder / "set.DAT").string();
  BackUp(client_.accountSet().name(), file);
  client_.ExecSystem(
      "insert into ta_dabase (l_number, l_name, l_address, l_date, l_dataname, l_dataid)"
      " values (1, '默认账套', $1, '2026-12-17 10:00:00', 'nadrel', $2)",
      {file, client_.accountSet().ztId()});
  std::optional<test::LoginElsewhere> other;
  other.emplace(test::Workstation::Login{.ztId = client_.accountSet().ztId()}, "WSA");
  test::MainWindowHost desk;
  boxes_.Clear();
  auto* dlg = desk.OpenModule<CDATABASEDlg>("数据备份...");
  ASSERT_TRUE(dlg);
  ASSERT_EQ(dlg->Grid->Rows(), 2);
  test::ClickCell(*dlg->Grid, 1, 2);
  test::Click(test::Button(*dlg, "恢复备份"));
  EXPECT_EQ(boxes_.Texts(), Lines{"工作站 WSA 正在使用此账套,不能恢复!请先让其退出。"});
  desk.GrabAtBothSizes("CDATABASEDlg-restore-refused");

  other.reset();
  boxes_.Clear();
  boxes_.Answer(QMessageBox::No);
  test::Click(test::Button(*dlg, "恢复备份"));
  EXPECT_EQ(boxes_.Texts(), Lines{RestoreQuestion(file, "测试账套")});
}

// The restore of a catalogued row looks at its file before it asks: a file that is no backup is
// refused in one box, nothing asked. A backup of another database than an account set is asked
// about by its file and the set it would replace, and then refused in one box, the set as it was.
TEST_F(AdminViewsTest, ARestoreAsksOnlyAboutABackupAndAnswersOnce) {
  test::TempFolder folder;
  const std::string text = (folder / "text.DAT").string();
  std::ofstream(text) << "no backup";
  const test::ScratchDatabase scratch;
  scratch.Exec("create table t (x int)");
  const std::string other = (folder / "other.DAT").string();
  BackUp(scratch.name(), other);
  client_.ExecSystem(
      "insert into ta_dabase (l_number, l_name, l_address, l_date, l_dataname, l_dataid)"
      " values (1, '测试账套', $1, '2026-12-17 10:00:00', 'x', $3),"
      " (2, '测试账套', $2, '2026-12-17 11:00:00', 'y', $3)",
      {text, other, client_.accountSet().ztId()});
  AddOperatorRow("甲");
  test::MainWindowHost desk;
  boxes_.Clear();
  auto* dlg = desk.OpenModule<CDATABASEDlg>("数据备份...");
  ASSERT_TRUE(dlg);
  ASSERT_EQ(dlg->Grid->Rows(), 3);
  test::ClickCell(*dlg->Grid, 1, 2);
  test::Click(test::Button(*dlg, "恢复备份"));
  EXPECT_EQ(boxes_.Texts(), Lines{"所选的文件不是备份文件,不能恢复: " + text});

  boxes_.Clear();
  test::ClickCell(*dlg->Grid, 2, 2);
  boxes_.Answer(QMessageBox::Yes);
  boxes_.WhileShown([](const test::MessageBoxes::Box& box) {
    if (box.buttons.size() > 1)
      if (QWidget* question = QApplication::activeModalWidget())
        test::GrabFitting(*question, "CDATABASEDlg-restore-question");
  });
  test::Click(test::Button(*dlg, "恢复备份"));
  EXPECT_EQ(boxes_.Texts(), (Lines{RestoreQuestion(other, "测试账套"),
                                   "所选的备份不是账套的备份(其中没有操作日志TA_Log),不能恢复!"}));
  desk.GrabAtBothSizes("CDATABASEDlg-restore-no-set");
  EXPECT_EQ(Query("SELECT l_Name FROM TA_EnterEmployee WHERE l_Name = '甲'"), Lines{"甲"});
}

// 保存 of an alarm list with nothing in it stores nothing and says so.
TEST_F(AdminViewsTest, SavingAnEmptyAlarmListSaysThereWasNothingToSave) {
  Exec("UPDATE ta_tablename SET l_warn = 0");
  CEmployeeWornSetDlg dlg(clerk_, "王五");
  test::ShowOnDesktop(dlg, {480, 360});
  ASSERT_EQ(dlg.Grid->Rows(), 1);
  test::Click(test::Button(dlg, "保存"));
  EXPECT_EQ(boxes_.TextsWithIcons(), Lines{"信息: 没有可设置报警的模块,无需保存!"});
  test::GrabFitting(dlg, "CEmployeeWornSetDlg_empty");
  EXPECT_EQ(LogTexts(), Lines{});
}

}  // namespace
}  // namespace koval::client
