// Re-login: another operator, another rights list, the previous session's windows gone.
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>

#include "client/shell/CEnterDlg.h"
#include "client/shell/CommandIds.h"
#include "tests/client/shell/ConsoleFixture.h"
#include "tests/support/client/ModalDriver.h"

namespace koval::client {
namespace {

using Lines = std::vector<std::string>;
using ui::MessageResult;

class ReloginTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    // The delivered purchase bill (14) and the stock-cost query (82).
    other_ = client_.AddOperator("李四", "other", ",14,82,10001,");
  }
  // The operator answers the login dialog as `userName`.
  static void LogInWhenAsked(const QString& userName, const QString& password) {
    test::WhenModal<CEnterDlg>([userName, password](CEnterDlg& login) {
      EXPECT_EQ(login.ReloginFlag, 1);
      login.UserBox->setCurrentIndex(login.UserBox->findText(userName));
      login.PasswordEdit->setText(password);
      login.OkButton->click();
    });
  }
  std::vector<std::string> MenuBarTitles() const {
    std::vector<std::string> titles;
    for (QAction* action : frame_->menuBar()->actions())
      titles.push_back(action->text().toStdString());
    return titles;
  }
  int other_ = 0;
};

TEST_F(ReloginTest, TheNewSessionGetsItsRightsMenusAndConsoleAndTheOldWindowsGo) {
  ASSERT_EQ(view_->OnOpenModule(CommandOf(4)), 1);
  theApp.RightIdList.push_back(10001);
  ASSERT_EQ(view_->OnRightsSetup(), 1);  // shown, the bill window hidden
  ASSERT_EQ(TestWindows::Made().size(), 2u);

  LogInWhenAsked("李四", "other");
  view_->OnRelogin();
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
  ASSERT_EQ(view_->OnRightsSetup(), 1);
  EXPECT_EQ(TestWindows::Made().size(), 3u);
}

TEST_F(ReloginTest, ACancelledLoginKeepsEveryWindowAndTheSession) {
  ASSERT_EQ(view_->OnOpenModule(CommandOf(4)), 1);
  TestWindow* bill = Displayed();
  theApp.EditState = 1;
  messages_.SetAnswer(MessageResult::No);
  test::WhenModal<CEnterDlg>([](CEnterDlg& login) { login.CancelButton->click(); });
  view_->OnRelogin();
  EXPECT_EQ(Texts(), Lines{"您正在增加单据,是否保存?"});
  EXPECT_EQ(theApp.EditState, 0);
  EXPECT_EQ(Displayed(), bill);
  EXPECT_EQ(theApp.SessionHostInfo->userId, clerk_);
  EXPECT_EQ(theApp.ModuleTable.size(), 16u);
}

TEST_F(ReloginTest, ACancelledSaveQuestionAsksForNoLogin) {
  ASSERT_EQ(view_->OnOpenModule(CommandOf(4)), 1);
  theApp.EditState = 3;
  messages_.SetAnswer(MessageResult::Cancel);
  view_->OnRelogin();  // a login dialog would wait for ever here
  EXPECT_EQ(Texts(), Lines{"您正在修改单据,是否保存?"});
  EXPECT_EQ(theApp.EditState, 3);
}

}  // namespace
}  // namespace koval::client
