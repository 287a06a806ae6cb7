#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <filesystem>
#include <functional>

#include "addins/sitecard/IClientGloble.h"
#include "client/shell/CEnterDlg.h"
#include "client/shell/CMainFrame.h"
#include "client/shell/CSettingDlg.h"
#include "client/widgets/CXPButton.h"
#include "common/serverframe/SystemSettings.h"
#include "platform/com/CreateObject.h"
#include "tests/client/shell/LoginFixture.h"
#include "tests/support/TempInstall.h"
#include "tests/support/TestServer.h"
#include "tests/support/client/ModalDriver.h"
#include "tests/support/client/Screens.h"
#include "tests/support/qt/MessageBoxes.h"
#include "tests/support/qt/UserInput.h"

namespace koval::client {
namespace {

using Lines = std::vector<std::string>;

class StartupTest : public LoginTest {
 protected:
  // The operator fills in the login dialog as the start-up shows it; `afterwards` runs once the
  // login is stored, before the start-up goes on.
  void LogInAsClerkWhenAsked(std::function<void()> afterwards = {}) {
    test::WhenModal<CEnterDlg>([afterwards](CEnterDlg& login) {
      test::AwaitActive(login);
      test::ChooseInCombo(*login.UserBox, "王五");
      test::Click(login.PasswordEdit);
      test::Type("secret");
      test::Click(login.OkButton);
      if (afterwards) afterwards();
    });
  }
  static void Unregister(const char* library) {
    ASSERT_EQ(com::UnregisterServerLibrary(test::TempInstall::LibraryPath(library)), 0);
  }
  void WriteSettings(const std::string& service) const {
    const test::TestServer& s = test::TestServer::Get();
    ASSERT_TRUE(server::WriteSystemSettings(client_.folder().string(),
                                            {"SQLSERVER", service, s.user, s.password}));
  }
  static bool RunMutexFree() { return ipc::NamedMutex(kRunMutexName).owned(); }

  test::MessageBoxes boxes_;
};

TEST_F(StartupTest, AStartLogsInAndShowsTheMainFrameOfTheSession) {
  LogInAsClerkWhenAsked();
  ASSERT_TRUE(theApp.InitInstance()) << ::testing::PrintToString(boxes_.Texts());
  ASSERT_TRUE(theApp.m_pMainWnd);
  EXPECT_TRUE(theApp.m_pMainWnd->isVisible());
  // The main view tells once that it goes on without the cell report when the workstation
  // has no Gridbook.
  const Lines told =
      com::CreateObject("gridbook.ShowCellDll") ? Lines{} : Lines{"创建客户组件失败"};
  EXPECT_EQ(boxes_.Texts(), told);

  EXPECT_EQ(theApp.SoftPath, client_.folder().string());
  EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d{2}-\\d{2}$")
                  .match(QString::fromStdString(theApp.ServerDate))
                  .hasMatch())
      << theApp.ServerDate;
  ASSERT_TRUE(theApp.SessionHostInfo);
  EXPECT_EQ(theApp.SessionHostInfo->userId, clerk_);
  EXPECT_EQ(theApp.SessionHostInfo->ztId, client_.accountSet().ztId());
  EXPECT_EQ(theApp.SessionHostInfo->userName, "王五");
  EXPECT_EQ(theApp.HostID, 1);
  EXPECT_EQ(theApp.SessionRightsText, kClerkRights);
  EXPECT_EQ(theApp.RightIdList, (std::vector<int32_t>{0, 13, 21}));
  EXPECT_EQ(theApp.SessionProperty, 1);
  EXPECT_EQ(theApp.ConsoleGroupNames, Lines{"系统设置"});
  EXPECT_EQ(client_.SessionRows(), 1);
  auto card = com::CreateInstance<IClientGloble>("Sitecard.ClientGloble");
  EXPECT_EQ(card->GetHostID(), Variant::Int(1));

  // A second client on this workstation is turned away; the first goes on.
  {
    boxes_.Clear();
    CTradedeskApp second;
    EXPECT_FALSE(second.InitInstance());
    EXPECT_EQ(boxes_.Texts(), Lines{"程序已经运行或正在更新!"});
  }
  ASSERT_TRUE(theApp.RunMutex);
  EXPECT_TRUE(theApp.RunMutex->owned());
  EXPECT_FALSE(RunMutexFree());

  // The main frame's end ends the session.
  delete theApp.m_pMainWnd.data();
  EXPECT_EQ(client_.SessionRows(), 0);
  EXPECT_FALSE(theApp.SessionHostInfo);
}

// A runtime folder others can enter is refused as before, and the operator is told which folder
// and what is wrong with it, so it can be mended.
TEST_F(StartupTest, AFolderOthersCanEnterStopsTheStartNamingTheFolderAndItsMode) {
  const std::filesystem::path folder = std::getenv("KOVAL_RUNTIME_DIR");
  std::filesystem::create_directories(folder);
  ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
  EXPECT_FALSE(theApp.InitInstance());
  EXPECT_EQ(boxes_.Texts(), Lines{"创建互斥变量失败，程序将自动关闭!\n运行目录" + folder.string() +
                                  "的权限为755,其他用户也能访问,请改为700!"});
  EXPECT_FALSE(theApp.m_pMainWnd);
  ASSERT_EQ(chmod(folder.c_str(), 0700), 0);
  EXPECT_TRUE(RunMutexFree());
}

// Other programs on the computer take a session row for a login: one that ended with the
// start-up must not stay behind.
TEST_F(StartupTest, AStartThatEndsAfterTheLoginTakesItsSessionRowAlong) {
  LogInAsClerkWhenAsked([] { Unregister("Billcore"); });
  EXPECT_FALSE(theApp.InitInstance());
  EXPECT_EQ(boxes_.Texts(), Lines{"创建中间层组件失败!"});
  EXPECT_FALSE(theApp.m_pMainWnd);
  EXPECT_EQ(client_.SessionRows(), 0);
  EXPECT_TRUE(RunMutexFree());
}

TEST_F(StartupTest, WithoutTheUpgradeServiceTheStartEndsBeforeTheLogin) {
  Unregister("Quotawatch");
  bool loginShown = false;
  test::WhenModal<CEnterDlg>([&loginShown](CEnterDlg& login) {
    loginShown = true;
    test::Click(login.CancelButton);
  });
  EXPECT_FALSE(theApp.InitInstance());
  EXPECT_FALSE(loginShown);
  EXPECT_EQ(boxes_.Texts(), Lines{"创建中间层组件失败"});
  EXPECT_EQ(client_.SessionRows(), 0);
  EXPECT_TRUE(RunMutexFree());
}

TEST_F(StartupTest, AnUnreachableSystemDatabaseAsksForTheServerAndCancelEnds) {
  WriteSettings("127.0.0.1,1");
  test::WhenModal<CSettingDlg>([](CSettingDlg& setting) {
    test::AwaitActive(setting);
    EXPECT_EQ(setting.ServerEdit->text(), "127.0.0.1,1");
    test::GrabScreen(setting, "CSettingDlg");
    test::Click(test::Button(setting, "取消"));
  });
  EXPECT_FALSE(theApp.InitInstance());
  EXPECT_EQ(boxes_.Texts(), Lines{"127.0.0.1,1的数据库没有打开!请选择SQL服务器!"});
  EXPECT_FALSE(theApp.m_pMainWnd);
  EXPECT_TRUE(RunMutexFree());
}

TEST_F(StartupTest, NewSettingsThatReachTheServerLeadOnToTheLogin) {
  WriteSettings("127.0.0.1,1");
  test::WhenModal<CSettingDlg>([](CSettingDlg& setting) {
    test::AwaitActive(setting);
    test::ReplaceText(*test::FieldBeside(setting, "服务器名称："),
                      QString::fromStdString(test::TestServer::Get().Address()));
    test::Click(test::Button(setting, "确定"));
  });
  // The login is cancelled: the start-up ends and lets the single-instance guard go.
  test::WhenModal<CEnterDlg>([](CEnterDlg& login) {
    test::AwaitActive(login);
    test::Click(test::Button(login, "取消"));
  });
  EXPECT_FALSE(theApp.InitInstance());
  // (The old server's session row could not be removed: Gatehouse says so itself.)
  ASSERT_FALSE(boxes_.Texts().empty());
  EXPECT_EQ(boxes_.Texts()[0], "127.0.0.1,1的数据库没有打开!请选择SQL服务器!");
  EXPECT_EQ(server::ReadSystemSettings(client_.folder().string())->service,
            test::TestServer::Get().Address());
  EXPECT_TRUE(RunMutexFree());
  EXPECT_EQ(client_.SessionRows(), 0);
}

TEST_F(StartupTest, WithoutTheSettingsFileAnUnreachableDatabaseEndsTheStart) {
  WriteSettings("127.0.0.1,1");
  // Gatehouse cannot read the file either: the probe fails and nothing is there to offer.
  std::filesystem::remove(server::SystemSettingsPath(client_.folder().string()));
  EXPECT_FALSE(theApp.InitInstance());
  ASSERT_EQ(boxes_.Texts().size(), 1u);
  EXPECT_NE(boxes_.Texts()[0].find("SysSet.DAT"), std::string::npos);
  EXPECT_TRUE(RunMutexFree());
}

TEST(StartupRights, TheRightIdsAreTheNumbersBeforeEachComma) {
  struct Case {
    const char* text;
    std::vector<int32_t> ids;
  } cases[] = {
      {",5,7,", {0, 5, 7}},
      {"10000,10001,", {10000, 10001}},
      {",10000,10003,", {0, 10000, 10003}},
      {",13,21", {0, 13}},  // text after the last comma is not used
      {"", {}},
      {",,", {0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(CTradedeskApp::RightIdsOf(c.text), c.ids) << c.text;
}

TEST(StartupServerDate, TheServerDateIsTheDatePartOfTheServerTime) {
  PackedGridWriter grid(2);
  grid.AddCell("2005-09-30 14-05-01");
  grid.AddCell("2005-09-29 14-05-01");
  EXPECT_EQ(CTradedeskApp::ServerDateOf(grid.Finish()), "2005-09-30");
  EXPECT_EQ(CTradedeskApp::ServerDateOf(PackedGridWriter(2).Finish()), "");
  EXPECT_EQ(CTradedeskApp::ServerDateOf(Variant()), "");
}

}  // namespace
}  // namespace koval::client
