// Re-login: another operator, another rights list, the previous session's windows gone.
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QTest>

#include <cstdio>
#include <functional>
#include <optional>

#include "client/shell/CAlterPasswordDlg.h"
#include "client/shell/CEnterDlg.h"
#include "client/shell/CSettingDlg.h"
#include "client/shell/CommandIds.h"
#include "client/shell/SessionReload.h"
#include "common/serverframe/MethodFrame.h"
#include "platform/com/CallStatus.h"
#include "platform/com/CreateObject.h"
#include "platform/registry/Registry.h"
#include "tests/client/shell/ConsoleFixture.h"
#include "tests/support/TempInstall.h"
#include "tests/support/client/ModalDriver.h"
#include "tests/support/client/Screens.h"
#include "tests/support/qt/MessageBoxes.h"
#include "tests/support/qt/UserInput.h"

namespace koval::client {
namespace {

using Lines = std::vector<std::string>;
using ui::MessageResult;

class ReloginTest : public ConsoleTest {
 protected:
  void SetUp() override {
    // The delivered purchase bill (14) and the stock-cost query (82). Adding an operator takes
    // the workstation's session row for a moment: it comes before the login.
    other_ = client_.AddOperator("李四", "other", ",14,82,10001,");
    ConsoleTest::SetUp();
    boxes_.Clear();
  }
  // The operator answers the login dialog as `userName`; `afterwards` runs once the login is
  // stored, before the view reads the new session.
  static void LogInWhenAsked(const QString& userName, const QString& password,
                             std::function<void()> afterwards = {}) {
    test::WhenModal<CEnterDlg>([userName, password, afterwards](CEnterDlg& login) {
      test::AwaitActive(login);
      EXPECT_EQ(login.ReloginFlag, 1);
      test::ChooseInCombo(*test::FieldBeside(login, "登录用户"), userName);
      if (!password.isEmpty()) {
        test::Click(test::FieldBeside(login, "用户密码"));
        test::Type(password);
      }
      test::Click(test::Button(login, "确定"));
      if (afterwards) afterwards();
    });
  }
  std::vector<std::string> GroupButtonTexts() const {
    std::vector<std::string> texts;
    for (CXPButton* button : view_->GroupButtons) texts.push_back(button->text().toStdString());
    return texts;
  }
  std::vector<std::string> MenuBarTitles() const {
    std::vector<std::string> titles;
    for (QAction* action : frame_->menuBar()->actions())
      titles.push_back(action->text().toStdString());
    return titles;
  }
  // The X server's own picture of a place on the screen.
  static QImage ScreenAt(const QRect& place) {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen->grabWindow(0, place.x(), place.y(), place.width(), place.height()).toImage();
  }
  // The share of pixels two pictures of one place have in common.
  static double SamePixels(const QImage& a, const QImage& b) {
    const QImage left = a.convertToFormat(QImage::Format_RGB32);
    const QImage right = b.convertToFormat(QImage::Format_RGB32);
    if (left.size() != right.size() || left.isNull()) return 0;
    qint64 same = 0;
    for (int y = 0; y < left.height(); ++y)
      for (int x = 0; x < left.width(); ++x) same += left.pixel(x, y) == right.pixel(x, y);
    return double(same) / (double(left.width()) * left.height());
  }
  void Relogin() { ChooseSystem("登录(&E)..."); }
  // The operators of this workstation's session rows.
  Lines SessionRowUsers() const {
    Lines users;
    for (db::Recordset rows = client_.QuerySystem(
             "SELECT l_UserName FROM l_CurrUser WHERE l_ComputerName = $1 ORDER BY 1",
             {client_.computerName()});
         !rows.IsEOF(); rows.MoveNext())
      users.push_back(rows.Fields(0).AsText());
    return users;
  }
  static constexpr char kSessionEnded[] = "当前登录已经结束,请重新登录!";

  int other_ = 0;
  test::MessageBoxes boxes_;
};

TEST_F(ReloginTest, TheNewSessionGetsItsRightsMenusAndConsoleAndTheOldWindowsGo) {
  OpenFromConsole(4);
  ASSERT_EQ(Displayed(), view_->BillWindow.data());
  theApp.RightIdList.push_back(10001);
  ChooseSystem("权限设置(&P)...");
  ASSERT_EQ(Displayed(), view_->RightsWindow.data());  // shown, the bill window hidden
  ASSERT_EQ(TestWindows::Made().size(), 2u);

  LogInWhenAsked("李四", "other");
  Relogin();
  for (const QPointer<TestWindow>& window : TestWindows::Made()) EXPECT_FALSE(window);
  EXPECT_FALSE(view_->CurrentWindow);
  EXPECT_FALSE(view_->BillWindow);
  EXPECT_FALSE(view_->RightsWindow);
  EXPECT_TRUE(view_->ModuleWindowList.empty());

  ASSERT_TRUE(theApp.SessionHostInfo);
  EXPECT_EQ(theApp.SessionHostInfo->userId, other_);
  EXPECT_EQ(theApp.SessionRightsText, ",14,82,10001,");
  EXPECT_EQ(theApp.RightIdList, (std::vector<int32_t>{0, 14, 82, 10001}));
  EXPECT_EQ(frame_->windowTitle().toStdString(),
            "Koval运行平台-[账套:测试账套][用户:李四][日期:" + theApp.LoginDate + "]");
  ASSERT_EQ(theApp.ModuleTable.size(), 2u);
  const Lines titles = MenuBarTitles();
  ASSERT_GE(titles.size(), 2u);
  EXPECT_EQ(titles[0], "系统");
  EXPECT_EQ(titles.size(), theApp.ModuleMenus.size() + 1);
  ASSERT_EQ(view_->GroupButtons.size(), theApp.ConsoleGroupNames.size());
  EXPECT_EQ(view_->GroupButtons[0]->text(), "系统设置");
  EXPECT_EQ(view_->CurrentGroupIndex, 0);
  EXPECT_EQ(view_->FunctionButtonCount, 6);
  EXPECT_TRUE(ConsoleShown());

  // The next command opens a fresh window.
  ChooseSystem("权限设置(&P)...");
  EXPECT_EQ(Displayed(), view_->RightsWindow.data());
  EXPECT_EQ(TestWindows::Made().size(), 3u);
}

TEST_F(ReloginTest, AnOperatorWithRightsOnTwoBillsSeesThemAndOpensEach) {
  // The delivered purchase stock-in bill (14) and department requisition (16).
  client_.AddOperator("赵六", "six", ",14,16,");
  LogInWhenAsked("赵六", "six");
  Relogin();
  EXPECT_EQ(MenuBarTitles(), (Lines{"系统", "采购管理", "库存管理"}));
  EXPECT_EQ(GroupButtonTexts(), (Lines{"系统设置", "采购管理", "库存管理"}));
  ASSERT_EQ(theApp.ModuleTable.size(), 2u);
  EXPECT_EQ(theApp.ModuleMenus[0]->actions()[0]->text().toStdString(), "采购入库单");
  EXPECT_EQ(theApp.ModuleMenus[1]->actions()[0]->text().toStdString(), "部门领用单");

  // Each group's function button opens its own bill.
  for (int group : {1, 2}) {
    test::Click(view_->GroupButtons[group]);
    ASSERT_EQ(view_->FunctionButtonCount, 1);
    if (group == 1) test::GrabScreen(*frame_, "Tradedesk-console-operator");
    test::Click(view_->FunctionButtons[0]);
    ASSERT_TRUE(Displayed()) << group;
    EXPECT_EQ(Displayed()->tableId, group == 1 ? 14 : 16);
    ClickClose();
  }
  // And so does the menu item.
  test::ChooseInMenuBar(*frame_->menuBar(), "库存管理", "部门领用单");
  ASSERT_TRUE(Displayed());
  EXPECT_EQ(Displayed()->tableId, 16);
  EXPECT_TRUE(boxes_.Texts().empty());
}

TEST_F(ReloginTest, TheSuperUserGetsTheSystemGroupAndNoModule) {
  LogInWhenAsked("超级用户", "");
  Relogin();
  EXPECT_EQ(MenuBarTitles(), Lines{"系统"});
  EXPECT_EQ(GroupButtonTexts(), Lines{"系统设置"});
  EXPECT_EQ(view_->FunctionButtonCount, 6);
  EXPECT_TRUE(theApp.ModuleTable.empty());
  test::GrabScreen(*frame_, "Tradedesk-console-superuser");
}

TEST_F(ReloginTest, AFailedReadingOfTheNewSessionLeavesNoRightsMenusOrConsole) {
  OpenFromConsole(4);
  QPointer<TestWindow> bill = Displayed();
  ASSERT_TRUE(bill);
  std::optional<test::ClientInstall::ServerOutage> outage;
  LogInWhenAsked("李四", "other", [&] { outage.emplace(client_); });
  Relogin();
  outage.reset();
  EXPECT_EQ(boxes_.Texts(), Lines{"数据不正确!"});
  EXPECT_FALSE(bill);
  EXPECT_FALSE(theApp.HasSession());
  EXPECT_TRUE(theApp.RightIdList.empty());
  EXPECT_EQ(MenuBarTitles(), Lines{"系统"});
  EXPECT_TRUE(view_->GroupButtons.empty());
  EXPECT_EQ(view_->FunctionButtonCount, 0);
  EXPECT_EQ(frame_->windowTitle().toStdString(), "Koval运行平台");
  // Neither login's rights open anything now: no console button or module menu is left, and
  // the 系统 menu's windows are refused.
  boxes_.Clear();
  ChooseSystem("权限设置(&P)...");
  EXPECT_FALSE(Displayed());
  EXPECT_EQ(boxes_.Texts(), Lines{"您没有进入此模块的权限"});

  // Logging in again is the way on.
  LogInWhenAsked("李四", "other");
  Relogin();
  EXPECT_EQ(theApp.RightIdList, (std::vector<int32_t>{0, 14, 82, 10001}));
  EXPECT_EQ(GroupButtonTexts(), (Lines{"系统设置", "采购管理", "查询报表"}));
  ChooseSystem("权限设置(&P)...");
  EXPECT_EQ(Displayed(), view_->RightsWindow.data());
}

// A re-login whose new session cannot be read ends that login too: no session row stays for
// other programs to take. The reason is told over the main window drawn again, not over what
// was left on the screen of the login dialog.
TEST_F(ReloginTest, AFailedReadingOfTheNewSessionRemovesItsRowAndTellsWhyOverAFreshPicture) {
  test::AwaitActive(*frame_);
  QImage dialogOnScreen;
  QRect dialogPlace;
  test::WhenModal<CEnterDlg>([&](CEnterDlg& login) {
    test::AwaitActive(login);
    test::ChooseInCombo(*login.UserBox, "李四");
    test::Click(login.PasswordEdit);
    test::Type("other");
    dialogPlace = QRect(login.mapToGlobal(QPoint(0, 0)), login.size());
    dialogOnScreen = ScreenAt(dialogPlace);
    test::Click(login.OkButton);
    ASSERT_EQ(com::UnregisterServerLibrary(test::TempInstall::LibraryPath("Billcore")), 0);
  });
  // What the screen shows where the dialog stood, as the reason appears.
  std::vector<std::string> told;
  QImage underTheReason;
  ui::MessageHandler recorder = ui::SetMessageHandler([&](const ui::Message& message) {
    told.push_back(message.text);
    if (underTheReason.isNull()) underTheReason = ScreenAt(dialogPlace);
    return ui::MessageResult::Ok;
  });
  test::ChooseInMenuBar(*frame_->menuBar(), "系统", "登录(&E)...");
  ui::SetMessageHandler(recorder);

  EXPECT_EQ(told, Lines{"创建中间层组件失败!"});
  EXPECT_FALSE(theApp.HasSession());
  EXPECT_EQ(client_.SessionRows(), 0);
  ASSERT_FALSE(dialogOnScreen.isNull());
  ASSERT_FALSE(underTheReason.isNull());
  EXPECT_LT(SamePixels(dialogOnScreen, underTheReason), 0.5)
      << "the login dialog's picture still stands where the dialog was";
}

// A re-login refused after its row was stored (the account set's upgrade service is missing),
// then 取消: the session in force goes on whole, its own row back for the middle tier.
TEST_F(ReloginTest, ARefusedReloginThenCancelLeavesTheSessionWithItsOwnRow) {
  test::WhenModal<CEnterDlg>([](CEnterDlg& login) {
    test::AwaitActive(login);
    test::ChooseInCombo(*login.UserBox, "李四");
    test::Click(login.PasswordEdit);
    test::Type("other");
    ASSERT_EQ(com::UnregisterServerLibrary(test::TempInstall::LibraryPath("Quotawatch")), 0);
    test::Click(login.OkButton);
    EXPECT_TRUE(login.isVisible());
    test::GrabScreen(login, "CEnterDlg_refused_relogin");
    test::Click(test::Button(login, "取消"));
  });
  Relogin();
  EXPECT_EQ(boxes_.Texts(), Lines{"创建中间层组件失败"});
  EXPECT_EQ(SessionRowUsers(), Lines{"王五"});
  ASSERT_TRUE(theApp.HasSession());
  EXPECT_EQ(theApp.SessionHostInfo->userId, clerk_);
  // The middle tier serves the session from its row.
  ASSERT_TRUE(theApp.ReadSessionRights(client_.computerName()));
  EXPECT_EQ(theApp.SessionRightsText, kClerkRights);
}

// The session's operator changes its password in the login dialog, then a re-login is refused:
// the session's row is put back, proven by the password as it now is.
TEST_F(ReloginTest, APasswordChangedInTheLoginDialogStillPutsTheSessionBack) {
  test::WhenModal<CEnterDlg>([](CEnterDlg& login) {
    test::AwaitActive(login);
    test::ChooseInCombo(*login.UserBox, "王五");
    test::WhenModal<CAlterPasswordDlg>([](CAlterPasswordDlg& change) {
      test::AwaitActive(change);
      for (const auto& [label, text] :
           {std::pair{"旧 密 码:", "secret"}, {"新 密 码:", "fresh1"}, {"确认密码:", "fresh1"}}) {
        test::Click(test::FieldBeside(change, label));
        test::Type(text);
      }
      test::Click(test::Button(change, "确认"));
    });
    test::Click(login.ChangePasswordButton);
    test::ChooseInCombo(*login.UserBox, "李四");
    test::Click(login.PasswordEdit);
    test::Type("other");
    ASSERT_EQ(com::UnregisterServerLibrary(test::TempInstall::LibraryPath("Quotawatch")), 0);
    test::Click(login.OkButton);
    EXPECT_TRUE(login.isVisible());
    test::Click(test::Button(login, "取消"));
  });
  Relogin();
  EXPECT_EQ(boxes_.Texts(), (Lines{"修改密码成功!", "创建中间层组件失败"}));
  EXPECT_EQ(SessionRowUsers(), Lines{"王五"});
  ASSERT_TRUE(theApp.HasSession());
  EXPECT_EQ(theApp.SessionHostInfo->userId, clerk_);
}

// A session whose row goes while the login dialog is up (it cannot come back after a refused
// login, Gatehouse being gone as the refusal is told; or new server settings were saved): 取消
// tells the operator that the login has ended and opens the login again; cancelled once more, no
// session and no row remain.
TEST_F(ReloginTest, ASessionWhoseRowWentEndsAndTheLoginOpensAgain) {
  struct Case {
    const char* how;
    std::function<void(CEnterDlg&)> inTheDialog;
    Lines texts;
  };
  const Case cases[] = {
      {"new server settings",
       [](CEnterDlg& login) {
         test::WhenModal<CSettingDlg>([](CSettingDlg& setting) {
           test::AwaitActive(setting);
           test::Click(test::Button(setting, "确定"));
         });
         test::Click(login.SettingsButton);
       },
       {kSessionEnded}},
      {"refused, its row not back",
       [](CEnterDlg& login) {
         test::ChooseInCombo(*login.UserBox, "李四");
         test::Click(login.PasswordEdit);
         test::Type("other");
         ASSERT_EQ(com::UnregisterServerLibrary(test::TempInstall::LibraryPath("Quotawatch")), 0);
         test::Click(login.OkButton);
       },
       {"创建中间层组件失败", "创建中间层组件失败!", kSessionEnded}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    ASSERT_TRUE(client_.LogIn(clerk_, "secret"));
    ASSERT_EQ(SessionRowUsers(), Lines{"王五"});
    boxes_.Clear();
    bool loginAgain = false, gatehouseGone = false;
    boxes_.WhileShown([&](const test::MessageBoxes::Box& box) {
      if (box.text == "创建中间层组件失败") {
        ASSERT_EQ(com::UnregisterServerLibrary(test::TempInstall::LibraryPath("Gatehouse")), 0);
        gatehouseGone = true;
      }
      if (box.text != kSessionEnded) return;
      std::string whyNot;
      if (gatehouseGone) {
        ASSERT_EQ(com::RegisterServerLibrary(test::TempInstall::LibraryPath("Gatehouse"), &whyNot),
                  0)
            << whyNot;
      }
      test::WhenModal<CEnterDlg>([&](CEnterDlg& login) {
        test::AwaitActive(login);
        loginAgain = true;
        test::Click(test::Button(login, "取消"));
      });
    });
    test::WhenModal<CEnterDlg>([&](CEnterDlg& login) {
      test::AwaitActive(login);
      c.inTheDialog(login);
      EXPECT_TRUE(login.isVisible());
      test::Click(test::Button(login, "取消"));
    });
    Relogin();
    EXPECT_EQ(boxes_.Texts(), c.texts);
    EXPECT_TRUE(loginAgain);
    EXPECT_FALSE(theApp.HasSession());
    EXPECT_EQ(SessionRowUsers(), Lines{});
    EXPECT_EQ(MenuBarTitles(), Lines{"系统"});
    EXPECT_EQ(frame_->windowTitle().toStdString(), "Koval运行平台");
    test::GrabScreen(*frame_, "relogin_session_ended");
  }
}

// An administrator clears this workstation's session row while a window is open: the next call
// of the middle tier tells the operator that the login has ended, the session's windows go and the
// login comes; logged in again, the operator works on.
TEST_F(ReloginTest, ACallThatFindsTheLoginEndedBringsTheLogin) {
  OpenFromConsole(4);
  ASSERT_EQ(Displayed(), view_->BillWindow.data());
  const auto call = [] {
    com::CallScope scope;
    Variant answer;
    server::RunFrame(answer, {}, [](db::Connection&, Variant&) {});
    return scope.Status();
  };
  ASSERT_EQ(call(), com::CallStatus::Succeeded);
  LogInWhenAsked("李四", "other");
  client_.ExecSystem("DELETE FROM l_CurrUser WHERE l_ComputerName = $1", {client_.computerName()});
  // The deletion's notice reaches this process a moment later.
  ASSERT_TRUE(QTest::qWaitFor([&] { return call() == com::CallStatus::Failed; }, 5000));
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return theApp.HasSession() && theApp.SessionHostInfo->userId == other_; }, 10000));
  EXPECT_EQ(boxes_.Texts(), Lines{server::kSessionEnded});
  for (const QPointer<TestWindow>& window : TestWindows::Made()) EXPECT_FALSE(window);
  EXPECT_EQ(SessionRowUsers(), Lines{"李四"});
  EXPECT_EQ(call(), com::CallStatus::Succeeded);
  test::GrabScreen(*frame_, "relogin_after_login_ended");
}

// The re-login's reading of the new session, without the view: the model the view binds.
class SessionReloadTest : public LoginTest {
 protected:
  void SetUp() override { other_ = client_.AddOperator("李四", "other", ",14,82,10001,"); }
  int other_ = 0;
};

TEST_F(SessionReloadTest, TheNewSessionsNamesRightsAndModulesComeFromItsRow) {
  ASSERT_TRUE(client_.LogIn(other_, "other"));
  theApp.RightIdList.clear();
  theApp.SessionHostInfo.reset();
  SessionReload reload;
  ASSERT_TRUE(reload.Read(client_.computerName()));
  const test::ClientInstall::Date today = test::ClientInstall::Today();
  char date[16];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", today.year, today.month, today.day);
  EXPECT_EQ(reload.SessionNames().ztName, "测试账套");
  EXPECT_EQ(reload.SessionNames().userName, "李四");
  EXPECT_EQ(reload.SessionNames().loginDate, date);
  EXPECT_EQ(theApp.LoginDate, date);
  ASSERT_TRUE(theApp.HasSession());
  EXPECT_EQ(theApp.OperatorId(), other_);
  EXPECT_EQ(theApp.RightIdList, (std::vector<int32_t>{0, 14, 82, 10001}));
  ASSERT_EQ(theApp.ModuleTable.size(), 2u);
  EXPECT_EQ(theApp.ModuleTable[0].Name, "采购入库单");
  EXPECT_EQ(theApp.ModuleTable[1].Name, "库存成本表");
  EXPECT_EQ(theApp.ConsoleGroupNames, (Lines{"系统设置", "采购管理", "查询报表"}));
  EXPECT_EQ(messages_.Count(), 0u);
}

TEST_F(SessionReloadTest, AStepThatFailsTellsWhyAndDropsTheSession) {
  std::optional<test::ClientInstall::ServerOutage> outage;
  auto unregister = [](const char* library) {
    ASSERT_EQ(com::UnregisterServerLibrary(test::TempInstall::LibraryPath(library)), 0);
  };
  struct Case {
    const char* what;
    std::function<void()> fail;
    Lines texts;
    const char* restore;  // the library to register again afterwards
  } cases[] = {
      {"the server refuses the login", [&] { outage.emplace(client_); }, {"数据不正确!"}, nullptr},
      {"the session row is gone",
       [&] {
         client_.ExecSystem("DELETE FROM l_CurrUser WHERE l_ComputerName = $1",
                            {client_.computerName()});
         ASSERT_TRUE(test::AwaitNoLogin());
       },
       // The login seen here has ended: the frame says so before the step tells its own.
       {server::kSessionEnded, "数据不正确!"},
       nullptr},
      {"Gatehouse cannot be created",
       [&] { unregister("Gatehouse"); },
       {"创建中间层组建失败!"},
       "Gatehouse"},
      {"the host record cannot be read",
       [&] { unregister("Sitecard"); },
       {"创建中间层组件失败!"},
       "Sitecard"},
      {"the module titles cannot be read",
       [&] { unregister("Billcore"); },
       {"创建中间层组件失败!"},
       "Billcore"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(client_.LogIn(other_, "other")) << c.what;
    ASSERT_FALSE(theApp.RightIdList.empty()) << c.what;
    messages_.Clear();
    c.fail();
    SessionReload reload;
    EXPECT_FALSE(reload.Read(client_.computerName())) << c.what;
    outage.reset();
    if (c.restore) {
      std::string whyNot;
      ASSERT_EQ(com::RegisterServerLibrary(test::TempInstall::LibraryPath(c.restore), &whyNot), 0)
          << whyNot;
    }
    EXPECT_EQ(Texts(), c.texts) << c.what;
    EXPECT_FALSE(theApp.HasSession()) << c.what;
    EXPECT_TRUE(theApp.RightIdList.empty()) << c.what;
    EXPECT_TRUE(theApp.SessionRightsText.empty()) << c.what;
    EXPECT_TRUE(theApp.ModuleTable.empty()) << c.what;
    EXPECT_TRUE(theApp.ConsoleGroupNames.empty()) << c.what;
    EXPECT_FALSE(theApp.HasSystemRight(10001)) << c.what;
    EXPECT_EQ(theApp.OperatorId(), kNoOperator) << c.what;
  }
}

TEST_F(SessionReloadTest, TheSuperUsersSessionDroppedLeavesNoOperatorAndNoRight) {
  ASSERT_TRUE(client_.LogIn(0, ""));
  SessionReload reload;
  ASSERT_TRUE(reload.Read(client_.computerName()));
  ASSERT_TRUE(theApp.IsSuperUser());
  EXPECT_EQ(theApp.OperatorId(), 0);
  EXPECT_TRUE(theApp.HasSystemRight(10003));
  theApp.DropSession();
  // Operator 0 is the super user: a workstation without a session is nobody.
  EXPECT_FALSE(theApp.IsSuperUser());
  EXPECT_EQ(theApp.OperatorId(), kNoOperator);
  EXPECT_FALSE(theApp.HasSystemRight(10003));
}

TEST_F(ReloginTest, ACancelledLoginKeepsEveryWindowAndTheSession) {
  OpenFromConsole(4);
  TestWindow* bill = Displayed();
  theApp.EditState = 1;
  boxes_.Answer(QMessageBox::No);
  test::WhenModal<CEnterDlg>([](CEnterDlg& login) {
    test::AwaitActive(login);
    test::Click(test::Button(login, "取消"));
  });
  Relogin();
  EXPECT_EQ(boxes_.Texts(), Lines{"您正在增加单据,是否保存?"});
  EXPECT_EQ(theApp.EditState, 0);
  EXPECT_EQ(Displayed(), bill);
  EXPECT_EQ(theApp.SessionHostInfo->userId, clerk_);
  EXPECT_EQ(theApp.ModuleTable.size(), 16u);
}

TEST_F(ReloginTest, ACancelledSaveQuestionAsksForNoLogin) {
  OpenFromConsole(4);
  theApp.EditState = 3;
  boxes_.Answer(QMessageBox::Cancel);
  Relogin();  // a login dialog would wait for ever here
  EXPECT_EQ(boxes_.Texts(), Lines{"您正在修改单据,是否保存?"});
  EXPECT_EQ(theApp.EditState, 3);
}

}  // namespace
}  // namespace koval::client
