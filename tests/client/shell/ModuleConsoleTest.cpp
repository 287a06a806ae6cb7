// The main view as module console: opening modules by kind, the kept windows, the save
// question, the system windows, closing, and the console buttons.
#include <QLabel>
#include <QMessageBox>
#include <filesystem>
#include <functional>

#include "client/shell/CommandIds.h"
#include "client/shell/ConsoleLayout.h"
#include "client/shell/ConsoleModel.h"
#include "client/shell/ConsolePictures.h"
#include "platform/com/CreateObject.h"
#include "tests/client/shell/ConsoleFixture.h"
#include "tests/support/TempInstall.h"
#include "tests/support/client/Screens.h"
#include "tests/support/qt/MessageBoxes.h"
#include "tests/support/qt/PastTheMoment.h"
#include "tests/support/qt/SmallScreen.h"
#include "tests/support/qt/UserInput.h"

namespace koval::client {
namespace {

using Lines = std::vector<std::string>;
using Moment = CModuleWindow::Moment;
using ui::MessageResult;

// Whether every pixel of the picture has that colour.
bool AllOf(const QImage& picture, const QColor& colour) {
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (picture.pixelColor(x, y) != colour) return false;
  return !picture.isNull();
}

const QColor kPanel(151, 151, 193);
const QColor kArea(236, 240, 252);

// The console's decisions without the view: the model the view binds.
class ConsoleModelTest : public LoginTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(client_.LogIn(clerk_, "secret"));
    for (int kind : {4, 6}) {
      ModuleRecord module;
      module.CommandId = 10000 + kind;
      module.TableId = 900 + kind;
      module.Kind = kind;
      module.Name = "模块" + std::to_string(kind);
      module.DoubleGridHead = 1;
      module.SelectDetail = kind == 4 ? 1 : 0;
      module.ShowChart = kind == 6 ? 1 : 0;
      theApp.ModuleTable.push_back(module);
    }
    theApp.RightIdList.push_back(904);
    messages_.Clear();
  }
  Lines LogLines() const {
    Lines lines;
    for (db::Recordset rs = client_.QueryAccountSet("SELECT l_Operate FROM TA_Log ORDER BY l_ID");
         !rs.IsEOF(); rs.MoveNext())
      lines.push_back(rs.Fields(0).AsText());
    return lines;
  }
};

TEST_F(ConsoleModelTest, AModuleIsEnteredWithinTheRightsWhenItsWindowCanBeMade) {
  struct Case {
    int32_t command;
    bool windowAvailable;
    bool entered;
    Lines texts;
  } cases[] = {
      {10006, true, false, {"您没有进入此模块的权限"}},  // 906 is not among the rights
      {10004, false, false, {"模块4的窗口尚未提供,暂时不能打开!"}},
      {10099, true, false, {}},  // no module has the command
      {10004, true, true, {}},
  };
  for (const Case& c : cases) {
    messages_.Clear();
    const auto entered = ConsoleModel(theApp).EnterModule(
        c.command, [&c](const ModuleRecord&) { return c.windowAvailable; });
    EXPECT_EQ(entered.has_value(), c.entered) << c.command;
    EXPECT_EQ(Texts(), c.texts) << c.command;
    if (!c.entered) {
      EXPECT_EQ(theApp.CurrentModuleKind, 0) << c.command;
      EXPECT_TRUE(LogLines().empty()) << c.command;
    }
  }
  EXPECT_EQ(theApp.CurrentModuleKind, 4);
  EXPECT_EQ(theApp.TwoHeaderRows, 1);
  EXPECT_EQ(theApp.ModuleOrderFlag, 1);
  EXPECT_EQ(theApp.ChartCompareFlag, 0);
  EXPECT_EQ(LogLines(), Lines{"进入模块4模块"});

  // The super user's rights name the system functions only: no module.
  ASSERT_TRUE(client_.LogIn(0, ""));
  messages_.Clear();
  EXPECT_FALSE(ConsoleModel(theApp).EnterModule(10004, [](const ModuleRecord&) { return true; }));
  EXPECT_EQ(Texts(), Lines{"您没有进入此模块的权限"});
}

TEST_F(ConsoleModelTest, SystemFunctionsNeedTheirRightOrTheSuperUserAndASession) {
  EXPECT_FALSE(ConsoleModel(theApp).MayEnterSystemWindow(10001, "权限设置", true));
  theApp.RightIdList.push_back(10001);
  EXPECT_TRUE(ConsoleModel(theApp).MayEnterSystemWindow(10001, "权限设置", true));
  EXPECT_FALSE(ConsoleModel(theApp).MayEnterSystemWindow(10001, "权限设置", false));
  EXPECT_EQ(Texts(), (Lines{"您没有进入此模块的权限", "权限设置的窗口尚未提供,暂时不能打开!"}));
  ASSERT_TRUE(client_.LogIn(0, ""));
  theApp.RightIdList.clear();
  EXPECT_TRUE(ConsoleModel(theApp).MayEnterSystemWindow(10005, "月末结账", true));
  // A dropped session is nobody's, the super user's neither.
  theApp.DropSession();
  EXPECT_FALSE(ConsoleModel(theApp).MayEnterSystemWindow(10005, "月末结账", true));
}

TEST_F(ConsoleModelTest, AFunctionButtonStandsForTheCommandOfItsOwnModule) {
  theApp.ConsoleGroupCommands.assign(CTradedeskApp::kConsoleGroups, {});
  theApp.ConsoleGroupCommands[1] = {10004, 10006};
  theApp.ConsoleGroupCommands[2] = {10009};
  struct Case {
    int group, position;
    std::optional<int32_t> command;
  } cases[] = {{1, 0, 10004},        {1, 1, 10006},        {2, 0, 10009},
               {2, 1, std::nullopt}, {0, 0, std::nullopt}, {-1, 0, std::nullopt},
               {15, 0, std::nullopt}};
  for (const Case& c : cases)
    EXPECT_EQ(ConsoleModel(theApp).FunctionButtonCommand(c.group, c.position), c.command)
        << c.group << "/" << c.position;
}

// The console driven as an operator drives it: modules chosen in the 测试模块 menu, the system
// windows in the 系统 menu, the console's buttons clicked, windows closed by the toolbar's 退出,
// the questions answered in their boxes.
class ConsoleViewTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    // The test's install has no cell-report library: the view said so once, as it started.
    boxes_.Clear();
  }
  test::MessageBoxes boxes_;
};

TEST_F(ConsoleViewTest, EachKindOpensItsWindowInItsSlotAndPublishesTheModule) {
  struct Case {
    int kind;
    QPointer<CModuleWindow> CTradedeskView::*slot;
  } cases[] = {
      {1, &CTradedeskView::CodeTableWindow}, {2, &CTradedeskView::ProductWindow},
      {4, &CTradedeskView::BillWindow},      {6, &CTradedeskView::BillQueryWindow},
      {7, &CTradedeskView::ProductWindow},   {8, &CTradedeskView::TreeQueryWindow},
      {9, &CTradedeskView::TreeQueryWindow}, {10, &CTradedeskView::AccountDetailWindow},
      {11, &CTradedeskView::BillWindow},     {13, &CTradedeskView::BomWindow},
  };
  TestWindow* previous = nullptr;
  for (const Case& c : cases) {
    OpenFromMenu(c.kind);
    TestWindow* window = Displayed();
    ASSERT_TRUE(window) << c.kind;
    EXPECT_EQ((view_->*c.slot).data(), window) << c.kind;
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->geometry(), view_->rect());
    EXPECT_EQ(window->applied,
              (std::vector<std::pair<Moment, int32_t>>{{Moment::EveryTime, TableOf(c.kind)},
                                                       {Moment::BeforeCreation, TableOf(c.kind)},
                                                       {Moment::AfterCreation, TableOf(c.kind)}}));
    EXPECT_EQ(window->firstShown, 1);
    if (previous) {
      EXPECT_FALSE(previous->isVisible()) << c.kind;
    }
    previous = window;
    EXPECT_EQ(theApp.CurrentModuleKind, c.kind);
    EXPECT_EQ(theApp.TwoHeaderRows, c.kind % 2);
    EXPECT_EQ(theApp.ModuleOrderFlag, c.kind == 4 ? 1 : 0);
    EXPECT_EQ(theApp.ChartCompareFlag, c.kind == 8 ? 1 : 0);
    EXPECT_FALSE(ConsoleShown());
    EXPECT_FALSE(view_->ConsolePicture->isVisible());
  }
  EXPECT_EQ(view_->ModuleWindowList.size(), std::size(cases));
  EXPECT_EQ(LogLines().back(), "进入模块13模块");
  EXPECT_EQ(LogLines().size(), std::size(cases));
  EXPECT_TRUE(boxes_.Texts().empty());
}

TEST_F(ConsoleViewTest, AModuleOpenedAgainShowsItsKeptWindowAndTwoBillTypesKeepTwoWindows) {
  ModuleRecord order = TestModule(4);  // a second bill type, kind 4
  order.CommandId = 10100;
  order.TableId = 950;
  order.Name = "第二单据";
  // A definition row alone, as the fixture's modules are (no designer makes one).
  client_.accountSet().Exec(
      "insert into ta_tablename (l_id, l_name, l_type, l_IsShow) values (950, '第二单据', 4, 1)");
  UseTestModules({order});

  OpenFromMenu(4);
  TestWindow* first = Displayed();
  OpenFromMenu("第二单据");
  TestWindow* second = Displayed();
  ASSERT_TRUE(first && second);
  ASSERT_NE(first, second);
  EXPECT_EQ(view_->BillWindow.data(), second);
  EXPECT_FALSE(first->isVisible());

  OpenFromMenu(4);
  EXPECT_EQ(Displayed(), first);
  EXPECT_EQ(view_->BillWindow.data(), first);
  EXPECT_EQ(first->reused, 1);
  EXPECT_EQ(first->firstShown, 1);
  EXPECT_EQ(first->applied.back(), std::make_pair(Moment::EveryTime, TableOf(4)));
  EXPECT_FALSE(second->isVisible());
  EXPECT_EQ(view_->ModuleWindowList.size(), 2u);
  EXPECT_EQ(TestWindows::Made().size(), 2u);
}

TEST_F(ConsoleViewTest, KindsThatOpenNothingAreLoggedAndLeaveTheConsoleAsItWas) {
  for (int kind : {3, 5, 12, 14, 16}) {
    OpenFromMenu(kind);
    EXPECT_EQ(theApp.CurrentModuleKind, kind);
    EXPECT_FALSE(view_->CurrentWindow) << kind;
    EXPECT_TRUE(ConsoleShown()) << kind;
  }
  EXPECT_TRUE(TestWindows::Made().empty());
  EXPECT_EQ(LogLines(), (Lines{"进入模块3模块", "进入模块5模块", "进入模块12模块", "进入模块14模块",
                               "进入模块16模块"}));
}

TEST_F(ConsoleViewTest, AWindowNotBuiltYetOpensNothingAndSaysSo) {
  OpenFromMenu(4);
  TestWindow* bill = Displayed();
  ASSERT_TRUE(bill);
  // No library offers these windows any longer (they were there when the menus were made).
  TestWindows::Unregister(6);
  TestWindows::Unregister(SystemWindow::Settle);
  ASSERT_TRUE(client_.LogIn(0, ""));
  theApp.RightIdList = {TableOf(4), TableOf(6), TableOf(15)};
  struct Case {
    std::function<void()> choose;
    const char* text;
  } cases[] = {
      {[this] { OpenFromMenu(6); }, "模块6的窗口尚未提供,暂时不能打开!"},
      {[this] { ChooseSystem("月末结账(&S)..."); }, "月末结账的窗口尚未提供,暂时不能打开!"},
  };
  const size_t logged = LogLines().size();
  for (const Case& c : cases) {
    boxes_.Clear();
    c.choose();
    EXPECT_EQ(boxes_.Texts(), Lines{c.text});
    EXPECT_EQ(Displayed(), bill) << c.text;
    EXPECT_TRUE(bill->isVisible()) << c.text;
    EXPECT_EQ(theApp.CurrentModuleKind, 4) << c.text;
  }
  EXPECT_EQ(LogLines().size(), logged);
  EXPECT_EQ(TestWindows::Made().size(), 1u);
  // The cell report's window is Gridbook's, which this workstation does not have: its menu
  // item cannot be chosen, and says why.
  QAction* report = MenuItem("模块15");
  ASSERT_TRUE(report);
  EXPECT_FALSE(report->isEnabled());
  EXPECT_EQ(report->statusTip().toStdString(), "模块15的窗口尚未提供,暂时不能打开!");

  // A main window made when no library offers the month end has its menu command disabled,
  // saying why.
  ClickClose();
  delete frame_.data();
  MakeFrame();
  QAction* settle = frame_->CommandAction(command::kMonthSettle);
  EXPECT_FALSE(settle->isEnabled());
  EXPECT_EQ(settle->statusTip().toStdString(), "月末结账的窗口尚未提供,暂时不能打开!");
  EXPECT_TRUE(frame_->CommandAction(command::kBackup)->isEnabled());
}

TEST_F(ConsoleViewTest, AModuleOutsideTheRightsIsRefusedBeforeAnythingChanges) {
  OpenFromMenu(6);
  TestWindow* query = Displayed();
  std::erase(theApp.RightIdList, TableOf(4));
  OpenFromMenu(4);
  EXPECT_EQ(boxes_.Texts(), Lines{"您没有进入此模块的权限"});
  EXPECT_EQ(Displayed(), query);
  EXPECT_TRUE(query->isVisible());
  EXPECT_EQ(theApp.CurrentModuleKind, 6);
  EXPECT_EQ(LogLines().size(), 1u);
}

// A session open while Formsmith deletes or changes a module: the module deleted opens no
// window, with the reason; a window kept of the module changed is made again from the
// definition as it stands; a window on display made from it before saves nothing. The fixture's
// modules are definition rows without tables, which the writers do not take: what Formsmith
// stores is written to them by SQL.
TEST_F(ConsoleViewTest, ModulesFormsmithDeletedOrChangedSinceTheLoginAreNotShownAsTheyWere) {
  OpenFromMenu(8);
  TestWindow* query = Displayed();
  client_.accountSet().Exec("delete from ta_tablename where l_id = $1", {TableOf(6)});
  OpenFromMenu(6);
  EXPECT_EQ(boxes_.Texts(), Lines{"模块'模块6'已经在设计平台中被删除,请重新登录!"});
  EXPECT_EQ(Displayed(), query);
  EXPECT_TRUE(query->isVisible());
  EXPECT_EQ(TestWindows::Made().size(), 1u);

  // 模块4, a bill with its body, opened, left for another module, changed, opened again: a new
  // window.
  client_.accountSet().Exec("update ta_tablename set l_tableDetail = l_id + 1 where l_id = $1",
                            {TableOf(4)});
  boxes_.Clear();
  OpenFromMenu(4);
  QPointer<TestWindow> before = Displayed();
  OpenFromMenu(8);
  client_.accountSet().Exec(
      "insert into ta_tablestruct (l_id, L_tablenameID, L_FliedName, L_FliedDataType)"
      " values (99001, $1, '新列', 'float')",
      {TableOf(4) + 1});
  OpenFromMenu(4);
  EXPECT_FALSE(before);
  ASSERT_TRUE(Displayed());
  EXPECT_EQ(view_->BillWindow.data(), Displayed());
  EXPECT_EQ(Displayed()->firstShown, 1);
  EXPECT_EQ(view_->ModuleWindowList.size(), 2u);
  EXPECT_EQ(boxes_.Texts(), Lines{});

  // A field's decimals and second heading, which nothing else of the window names, changed in
  // another session: opened again, a new window. (No designer sends either.)
  before = Displayed();
  OpenFromMenu(8);
  client_.accountSet().Exec(
      "update ta_tablestruct set l_Bit = 4, DoubleGridHeadeName = '新列二' where l_id = 99001");
  OpenFromMenu(4);
  EXPECT_FALSE(before);
  ASSERT_TRUE(Displayed());
  EXPECT_EQ(boxes_.Texts(), Lines{});

  // Changed while on display: its save is refused and the window keeps what it holds.
  client_.accountSet().Exec("update ta_tablestruct set l_width = 120 where l_id = 99001");
  TestWindow* shown = Displayed();
  test::Click(frame_->MainToolBar->widgetForAction(frame_->CommandAction(command::kSave)));
  test::AwaitInputHandled();
  EXPECT_EQ(boxes_.Texts(), Lines{"模块'模块4'已经在设计平台中被修改,请重新打开它后再保存!"});
  EXPECT_TRUE(shown->handled.empty());
  test::GrabScreen(*frame_, "Tradedesk-module-changed");
}

TEST_F(ConsoleViewTest, TheSuperUserEntersNoModuleOutsideTheRights) {
  ASSERT_TRUE(client_.LogIn(0, ""));
  theApp.RightIdList = CTradedeskApp::RightIdsOf("10000,10001,10002,10003,10004,10005,");
  OpenFromMenu(1);
  EXPECT_EQ(boxes_.Texts(), Lines{"您没有进入此模块的权限"});
  EXPECT_FALSE(Displayed());
}

TEST_F(ConsoleViewTest, TheSaveQuestionSavesDropsOrKeepsTheEditAsAnswered) {
  struct Case {
    int editState;
    QMessageBox::StandardButton answer;
    bool saveSucceeds;
    bool opened;
    int editStateAfter;
    int saveCalls;
    const char* question;
  } cases[] = {
      {1, QMessageBox::Yes, true, true, 0, 1, "您正在增加单据,是否保存?"},
      {1, QMessageBox::Yes, false, false, 1, 1, "您正在增加单据,是否保存?"},
      {3, QMessageBox::Yes, false, false, 3, 1, "您正在修改单据,是否保存?"},
      {3, QMessageBox::No, true, true, 0, 0, "您正在修改单据,是否保存?"},
      {1, QMessageBox::Cancel, true, false, 1, 0, "您正在增加单据,是否保存?"},
      {2, QMessageBox::Yes, true, true, 0, 1, "您正在对物料组成进行改动,是否保存?"},
      {2, QMessageBox::Yes, false, false, 2, 1, "您正在对物料组成进行改动,是否保存?"},
      {2, QMessageBox::No, true, true, 0, 0, "您正在对物料组成进行改动,是否保存?"},
      {2, QMessageBox::Cancel, true, false, 2, 0, "您正在对物料组成进行改动,是否保存?"},
  };
  for (const Case& c : cases) {
    // The edited window is on display: the bill window, or the bill of materials.
    OpenFromMenu(c.editState == 2 ? 13 : 4);
    TestWindow* edited = Displayed();
    ASSERT_TRUE(edited);
    edited->saves = c.saveSucceeds;
    edited->saveCalls = 0;
    theApp.EditState = c.editState;
    boxes_.Clear();
    boxes_.Answer(c.answer);
    OpenFromMenu(6);
    EXPECT_EQ(boxes_.Texts(), Lines{c.question});
    EXPECT_EQ(theApp.EditState, c.editStateAfter) << c.question;
    EXPECT_EQ(edited->saveCalls, c.saveCalls) << c.question;
    EXPECT_EQ(Displayed() == edited, !c.opened) << c.question;
    theApp.EditState = 0;
  }
}

TEST_F(ConsoleViewTest, AWindowWithoutItsGridIsDiscardedAndTriedAgainNextTime) {
  OpenFromMenu(1);
  TestWindow* codes = Displayed();
  TestWindows::NextHasGrid() = false;
  OpenFromMenu(6);
  EXPECT_EQ(boxes_.Texts(), Lines{"MSFLXGRD.OCX控件没有注册!"});
  EXPECT_FALSE(TestWindows::Made().back());  // deleted
  EXPECT_FALSE(view_->BillQueryWindow);
  EXPECT_EQ(view_->ModuleWindowList.size(), 1u);
  EXPECT_EQ(Displayed(), codes);
  EXPECT_FALSE(codes->isVisible());
  EXPECT_EQ(theApp.CurrentModuleKind, 6);

  TestWindows::NextHasGrid() = true;
  OpenFromMenu(6);
  EXPECT_TRUE(Displayed());
  EXPECT_EQ(view_->BillQueryWindow.data(), Displayed());
  // The code-table editor is not asked for a grid.
  ClickClose();
  TestWindows::NextHasGrid() = false;
  OpenFromMenu(1);
  EXPECT_EQ(view_->CodeTableWindow.data(), codes);
  EXPECT_EQ(Displayed(), codes);
}

TEST_F(ConsoleViewTest, SystemWindowsOpenOnceAfterTheSaveQuestionAndTheRightCheck) {
  ChooseSystem("权限设置(&P)...");  // the clerk lacks 10001
  EXPECT_EQ(boxes_.Texts(), Lines{"您没有进入此模块的权限"});
  EXPECT_FALSE(Displayed());
  theApp.RightIdList.push_back(10001);
  ChooseSystem("权限设置(&P)...");
  TestWindow* rights = Displayed();
  ASSERT_TRUE(rights);
  EXPECT_EQ(view_->RightsWindow.data(), rights);
  OpenFromMenu(4);
  EXPECT_FALSE(rights->isVisible());
  ChooseSystem("权限设置(&P)...");
  EXPECT_EQ(Displayed(), rights);  // the same window, not a new one
  EXPECT_EQ(LogLines(), (Lines{"进入权限设置模块", "进入模块4模块", "进入权限设置模块"}));

  // The save question comes before the refusal.
  theApp.EditState = 3;
  boxes_.Clear();
  boxes_.Answer(QMessageBox::No);
  ChooseSystem("账套管理(&M)...");
  EXPECT_EQ(boxes_.Texts(), (Lines{"您正在修改单据,是否保存?", "您没有进入此模块的权限"}));
  EXPECT_EQ(theApp.EditState, 0);
  EXPECT_EQ(Displayed(), rights);
}

TEST_F(ConsoleViewTest, TheSuperUserOpensEverySystemWindow) {
  ASSERT_TRUE(client_.LogIn(0, ""));
  theApp.RightIdList.clear();
  struct Case {
    const char* item;
    QPointer<CModuleWindow> CTradedeskView::*slot;
    const char* log;
  } cases[] = {
      {"建账向导(&C)...", &CTradedeskView::WizardWindow, "进入建账向导模块"},
      {"账套管理(&M)...", &CTradedeskView::AccountSetsWindow, "进入账套管理模块"},
      {"权限设置(&P)...", &CTradedeskView::RightsWindow, "进入权限设置模块"},
      {"操作日志(&O)...", &CTradedeskView::LogWindow, "进入操作日志模块"},
      {"数据备份(&B)...", &CTradedeskView::BackupWindow, "进入数据备份模块"},
      {"月末结账(&S)...", &CTradedeskView::SettleWindow, "进入月末结账模块"},
  };
  for (const Case& c : cases) {
    ChooseSystem(c.item);
    ASSERT_TRUE(Displayed()) << c.log;
    EXPECT_EQ(Displayed(), (view_->*c.slot).data()) << c.log;
    EXPECT_EQ(LogLines().back(), c.log);
  }
  EXPECT_EQ(TestWindows::Made().size(), std::size(cases));
  EXPECT_TRUE(boxes_.Texts().empty());
}

TEST_F(ConsoleViewTest, TheAccountSetAndBackupWindowsNeedTheirGrid) {
  ASSERT_TRUE(client_.LogIn(0, ""));
  TestWindows::NextHasGrid() = false;
  ChooseSystem("权限设置(&P)...");  // no grid test
  ASSERT_TRUE(view_->RightsWindow);
  ChooseSystem("数据备份(&B)...");
  EXPECT_EQ(boxes_.Texts(), Lines{"MSFLXGRD.OCX控件没有注册!"});
  EXPECT_FALSE(view_->BackupWindow);
  EXPECT_EQ(Displayed(), view_->RightsWindow.data());
}

TEST_F(ConsoleViewTest, ClosingAModuleSavesItsWidthsAndReturnsToTheConsole) {
  OpenFromMenu(6);
  OpenFromMenu(4);
  QPointer<TestWindow> bill = Displayed();
  ASSERT_TRUE(bill);
  ClickClose();
  EXPECT_FALSE(bill);
  EXPECT_EQ(TestWindows::WidthsSaved(), std::vector<int32_t>{TableOf(4)});
  EXPECT_FALSE(view_->BillWindow);
  EXPECT_FALSE(view_->CurrentWindow);
  EXPECT_EQ(view_->ModuleWindowList.size(), 1u);
  EXPECT_TRUE(view_->BillQueryWindow);
  EXPECT_TRUE(ConsoleShown());

  // A code table and a product window save no widths; a window without its grid neither.
  for (int kind : {1, 2}) {
    OpenFromMenu(kind);
    ClickClose();
  }
  OpenFromMenu(6);
  Displayed()->hasGrid = false;
  ClickClose();
  EXPECT_EQ(TestWindows::WidthsSaved(), std::vector<int32_t>{TableOf(4)});
  EXPECT_TRUE(view_->ModuleWindowList.empty());
}

TEST_F(ConsoleViewTest, ClosingTheWindowOfAnEarlierModuleClearsItsOwnSlot) {
  OpenFromMenu(4);
  QPointer<TestWindow> bill = Displayed();
  // A kind that opens nothing changes the module kind but leaves the bill window on display.
  OpenFromMenu(14);
  ASSERT_EQ(Displayed(), bill.data());
  ClickClose();
  EXPECT_FALSE(bill);
  EXPECT_FALSE(view_->BillWindow);
  EXPECT_TRUE(view_->ModuleWindowList.empty());
  EXPECT_EQ(TestWindows::WidthsSaved(), std::vector<int32_t>{TableOf(4)});
}

TEST_F(ConsoleViewTest, ClosingASystemWindowDeletesItAndShowsTheConsole) {
  ASSERT_TRUE(client_.LogIn(0, ""));
  ChooseSystem("操作日志(&O)...");
  QPointer<TestWindow> log = Displayed();
  ASSERT_TRUE(log);
  ClickClose();
  DeleteClosedWindows();
  EXPECT_FALSE(log);
  EXPECT_FALSE(view_->LogWindow);
  EXPECT_FALSE(view_->CurrentWindow);
  EXPECT_TRUE(ConsoleShown());
}

TEST_F(ConsoleViewTest, TheCloseButtonOnTheHomeScreenAsksToEndTheProgram) {
  {
    ipc::NamedMutex designer(kDesignerMutexName);
    ClickClose();
    EXPECT_EQ(boxes_.Texts(), Lines{"Koval设计平台正在运行,暂时不能关闭当前程序!"});
  }
  boxes_.Clear();
  boxes_.Answer(QMessageBox::No);
  boxes_.Answer(QMessageBox::No);
  ClickClose();
  ClickClose();
  EXPECT_EQ(boxes_.Texts(), (Lines{"您真的要退出程序吗?", "您真的要退出程序吗?"}));
  EXPECT_FALSE(theApp.DesignerProbe);
  EXPECT_TRUE(ipc::NamedMutex(kDesignerMutexName).owned());
  DeleteClosedWindows();
  ASSERT_TRUE(frame_);

  boxes_.Answer(QMessageBox::Yes);
  ClickClose();
  DeleteClosedWindows();
  EXPECT_FALSE(frame_);
  EXPECT_FALSE(theApp.RunMutex);
  EXPECT_EQ(client_.SessionRows(), 0);
}

TEST_F(ConsoleViewTest, GroupButtonsShowTheirGroupsFunctionButtons) {
  ASSERT_EQ(view_->GroupButtons.size(), 2u);
  EXPECT_EQ(view_->GroupButtons[1]->text(), "测试模块");
  EXPECT_EQ(view_->CurrentGroupIndex, 0);
  ASSERT_EQ(view_->FunctionButtonCount, 6);
  EXPECT_EQ(view_->FunctionButtons[2]->text(), "  权限设置");

  test::Click(view_->GroupButtons[1]);
  EXPECT_EQ(view_->CurrentGroupIndex, 1);
  ASSERT_EQ(view_->FunctionButtonCount, 3);
  EXPECT_EQ(view_->FunctionButtons[1]->text(), "  模块6");
  EXPECT_EQ(view_->FunctionButtons[1]->geometry(), view_->FunctionButtonRects[1]);
  // Each module shows the picture the console settings offer under its number.
  for (int k = 0; k < 3; ++k) {
    const QSize size = view_->FunctionButtons[k]->iconSize();
    EXPECT_EQ(view_->FunctionButtons[k]->icon().pixmap(size).toImage(),
              ConsolePicture(theApp.ConsoleGroupPictures[1][k]).pixmap(size).toImage())
        << k;
  }
}

// A console group without modules shows no function button, and none of the group shown before.
TEST_F(ConsoleViewTest, AGroupWithoutModulesClearsTheFunctionButtons) {
  delete frame_.data();
  ModuleCatalog catalog;
  catalog.groupNames = {"系统设置", "空组"};
  catalog.groupItems.assign(CTradedeskApp::kConsoleGroups, {});
  catalog.groupPictures.assign(CTradedeskApp::kConsoleGroups, {});
  catalog.groupCommands.assign(CTradedeskApp::kConsoleGroups, {});
  catalog.groupItems[0] = {"建账向导", "账套管理", "权限设置", "操作日志", "数据备份", "月末结账"};
  catalog.groupPictures[0] = {484, 485, 483, 480, 482, 481};
  theApp.ApplyCatalog(std::move(catalog));
  MakeFrame();
  test::AwaitActive(*frame_);
  test::Click(test::Button(*view_, "空组"));
  EXPECT_EQ(view_->CurrentGroupIndex, 1);
  EXPECT_EQ(view_->FunctionButtonCount, 0);
  EXPECT_TRUE(view_->FunctionButtons.empty());
}

TEST_F(ConsoleViewTest, FunctionButtonsOpenTheirOwnModuleOrRunTheSystemCommand) {
  // Another module of the same name, earlier in the module table: the button still opens its own.
  ModuleRecord twin = TestModule(6);
  twin.CommandId = 10200;
  twin.TableId = 960;
  UseTestModules({twin}, true);
  test::Click(test::Button(*view_, "测试模块"));
  test::Click(view_->FunctionButtons[1]);
  ASSERT_TRUE(Displayed());
  EXPECT_EQ(Displayed()->tableId, TableOf(6));
  EXPECT_FALSE(ConsoleShown());
  ClickClose();
  EXPECT_TRUE(ConsoleShown());

  // "系统设置": position 4 is the backup, refused here, and the console stays.
  test::Click(test::Button(*view_, "系统设置"));
  test::Click(view_->FunctionButtons[4]);
  EXPECT_EQ(boxes_.Texts(), Lines{"您没有进入此模块的权限"});
  EXPECT_TRUE(ConsoleShown());
  theApp.RightIdList.push_back(10002);
  test::Click(view_->FunctionButtons[4]);
  EXPECT_EQ(Displayed(), view_->BackupWindow.data());
  EXPECT_FALSE(ConsoleShown());
}

TEST_F(ConsoleViewTest, ResizingRespacesTheGroupButtonsOnlyOnTheHomeScreen) {
  test::ResizeOnDesktop(*frame_, {900, 800});
  const int height = view_->height();
  EXPECT_EQ(view_->GroupButtons[1]->geometry(), ConsoleLayout::SpacedGroupButtonRect(1, 2, height));
  OpenFromMenu(4);
  const QRect before = view_->GroupButtons[1]->geometry();
  test::ResizeOnDesktop(*frame_, {1000, 600});
  EXPECT_EQ(view_->GroupButtons[1]->geometry(), before);
  EXPECT_FALSE(view_->GroupButtons[1]->isVisibleTo(view_));
  EXPECT_EQ(Displayed()->geometry(), view_->rect());
}

TEST_F(ConsoleViewTest, TheBannerStepsLeftAndStartsOverOnlyOnTheHomeScreenAt1024) {
  // The test takes the timer's steps itself: a tick of the running timer while a module opens
  // would move the banner between two checks.
  view_->BannerTimer.stop();
  view_->BannerMode = 0;
  view_->BannerTextX = 500;
  std::vector<int> xs;
  for (int i = 0; i < 7; ++i) {
    view_->StepBanner();
    xs.push_back(view_->BannerTextX);
  }
  EXPECT_EQ(xs, (std::vector<int>{490, 480, 470, 460, 450, 610, 600}));
  view_->BannerMode = 1;
  view_->StepBanner();
  EXPECT_EQ(view_->BannerTextX, 600);
  view_->BannerMode = 0;
  OpenFromMenu(4);
  view_->StepBanner();
  EXPECT_EQ(view_->BannerTextX, 600);

  EXPECT_EQ(CTradedeskView::BannerModeFor(QSize(1024, 768), -1), 0);
  EXPECT_EQ(CTradedeskView::BannerModeFor(QSize(800, 600), 0), 1);
  EXPECT_EQ(CTradedeskView::BannerModeFor(QSize(1280, 1024), 0), 0);
  EXPECT_EQ(CTradedeskView::BannerModeFor(QSize(1280, 1024), -1), -1);
}

// On a screen of 1024×768 the home screen shows the banner picture at its top left and the banner
// text in its band; the text never shows beyond the band, where the timer's steps, which repaint
// the band alone, would leave it standing.
TEST_F(ConsoleTest, OnTheSmallScreenTheHomeScreenShowsItsPictureAndKeepsTheBannerTextInItsBand) {
  // On a larger screen: the two panels, no picture, no banner text.
  test::AwaitActive(*frame_);
  frame_->setGeometry(0, 0, 1600, 1000);
  test::ResizeOnDesktop(*frame_, {1600, 1000});
  test::GrabScreen(*frame_, "Tradedesk-home");
  const QImage large = view_->grab().toImage();
  EXPECT_EQ(large.pixelColor(100, view_->height() - 5), kPanel);
  EXPECT_EQ(large.pixelColor(view_->width() - 5, view_->height() - 5), kArea);
  EXPECT_FALSE(view_->ConsolePicture->isVisible());

  test::ShowOnSmallScreen(*frame_);
  ASSERT_TRUE(test::AwaitPostedCalls()) << "the home screen was never laid out";
  EXPECT_EQ(view_->BannerMode, 0);
  ASSERT_TRUE(view_->ConsolePicture->isVisible());
  EXPECT_EQ(view_->ConsolePicture->geometry(), QRect(0, 0, 250, 70));
  const QImage home = view_->grab().toImage();
  EXPECT_EQ(home.pixelColor(view_->width() - 5, view_->height() - 5), kArea);
  test::GrabScreen(*frame_, "Tradedesk-home_1024x768");
  EXPECT_EQ(test::UnseenOnSmallScreen(*frame_), std::vector<std::string>{});

  // The text starts again at the band's right end and moves on with the timer.
  view_->BannerTextX = 620;
  ASSERT_TRUE(QTest::qWaitFor([this] { return view_->BannerTextX == 600; }, 5000));
  // The step's repaint has come round.
  ASSERT_TRUE(test::AwaitPostedCalls());
  const QRect band = CTradedeskView::kBannerBand;
  const QRect beyond(band.right() + 2, band.top() - 8, view_->width() - band.right() - 2,
                     band.height() + 16);
  const QRect below(band.left(), band.bottom() + 2, band.width(), 12);
  EXPECT_TRUE(AllOf(test::OnScreen(*view_, beyond), kArea))
      << "the banner text shows beyond its band";
  EXPECT_TRUE(AllOf(test::OnScreen(*view_, below), kArea))
      << "the banner text shows below its band";
  EXPECT_FALSE(AllOf(test::OnScreen(*view_, band.adjusted(1, 1, -1, -1)), kArea))
      << "the band shows no text";
}

TEST_F(ConsoleTest, WithoutTheBannerPicturesTheSmallScreensHomeScreenIsDarkGrey) {
  std::filesystem::remove(client_.folder() / "Pelmarix" / "Ferrowresource.rcc");
  test::ShowOnSmallScreen(*frame_);
  ASSERT_TRUE(test::AwaitPostedCalls()) << "the home screen was never laid out";
  const QImage image = view_->grab().toImage();
  EXPECT_EQ(image.pixelColor(100, view_->height() - 5), kPanel);
  EXPECT_EQ(image.pixelColor(view_->width() - 5, view_->height() - 5), QColor(90, 90, 90));
  EXPECT_FALSE(view_->ConsolePicture->isVisible());
}

// The program's end (系统 → 退出, confirmed) takes every kept window along.
TEST_F(ConsoleViewTest, TheProgramsEndDeletesEveryKeptWindow) {
  ASSERT_TRUE(client_.LogIn(0, ""));
  theApp.RightIdList = {TableOf(4), TableOf(6)};
  OpenFromMenu(4);
  OpenFromMenu(6);
  ChooseSystem("权限设置(&P)...");
  ASSERT_EQ(TestWindows::Made().size(), 3u);
  boxes_.Answer(QMessageBox::Yes);  // "您真的要退出程序吗?"
  ChooseSystem("退出(&X)");
  DeleteClosedWindows();
  EXPECT_FALSE(frame_);
  for (const QPointer<TestWindow>& window : TestWindows::Made()) EXPECT_FALSE(window);
}

// With Gridbook on the workstation: the cell-report modules share its one window.
class CellReportTest : public ConsoleViewTest {
 protected:
  void SetUp() override {
    std::string whyNot;
    ASSERT_EQ(com::RegisterServerLibrary(test::TempInstall::LibraryPath("Gridbook"), &whyNot), 0)
        << whyNot;
    ConsoleViewTest::SetUp();
    ModuleRecord second = TestModule(15);
    second.CommandId = 10300;
    second.TableId = 970;
    second.Name = "第二报表";
    // A definition row alone, as the fixture's modules are (no designer makes one).
    client_.accountSet().Exec(
        "insert into ta_tablename (l_id, l_name, l_type, l_IsShow) values (970, '第二报表', 15, "
        "1)");
    UseTestModules({second});
    theApp.CellReportTableIds = {TableOf(15), 970};
  }
  void Tool(const char* caption) {
    test::Click(test::Button(*frame_, caption));
    test::AwaitInputHandled();
  }
};

TEST_F(CellReportTest, CellReportModulesShareGridbooksWindowAndTakeItsCommands) {
  ASSERT_TRUE(view_->CellReportDriver.connected());
  OpenFromMenu(15);
  QPointer<QWidget> cells = view_->CellReportWindow;
  ASSERT_TRUE(cells);
  EXPECT_EQ(view_->CurrentWindow, cells);
  EXPECT_EQ(cells->parentWidget(), view_);
  EXPECT_TRUE(cells->isVisible());
  EXPECT_EQ(view_->DisplayedSlot(), ViewSlot::CellReport);
  OpenFromMenu(4);
  EXPECT_FALSE(cells->isVisible());
  OpenFromMenu("第二报表");
  EXPECT_EQ(view_->CurrentWindow, cells);
  EXPECT_TRUE(cells->isVisible());
  ASSERT_EQ(view_->ModuleWindowList.size(), 2u);
  EXPECT_EQ(view_->ModuleWindowList[0].first, TableOf(15));

  // A new document, delete refused while it is new; a save the operator declines keeps the
  // edit, a save stored ends it.
  Tool("新建");
  EXPECT_EQ(theApp.EditState, 1);
  Tool("删除");
  EXPECT_EQ(theApp.EditState, 1);
  boxes_.Clear();
  boxes_.Answer(QMessageBox::No);
  Tool("保存");
  EXPECT_EQ(theApp.EditState, 1);
  boxes_.Answer(QMessageBox::Yes);
  Tool("保存");
  EXPECT_EQ(theApp.EditState, 0);
  EXPECT_EQ(boxes_.Texts(),
            (std::vector<std::string>{"真的保存这张单据吗?", "真的保存这张单据吗?", "保存成功!"}));
  for (int id : {command::kNew, command::kSave, command::kDelete, command::kShowQuery})
    EXPECT_TRUE(frame_->CommandAction(id)->isEnabled()) << id;
  EXPECT_EQ(view_->ContextPopupNumber(), 0);

  ClickClose();
  EXPECT_FALSE(cells);
  EXPECT_FALSE(view_->CellReportWindow);
  EXPECT_EQ(view_->ModuleWindowList.size(), 1u);
  OpenFromMenu(15);
  EXPECT_TRUE(view_->CellReportWindow);
}

}  // namespace
}  // namespace koval::client
