#include "client/shell/CMainFrame.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolBar>
#include <functional>
#include <memory>

#include "client/shell/CAboutOurSoftDlg.h"
#include "client/shell/CSplash.h"
#include "client/shell/CTradedeskView.h"
#include "client/shell/CommandIds.h"
#include "client/widgets/CXPButton.h"
#include "common/serverframe/SystemSettings.h"
#include "platform/ipc/NamedMutex.h"
#include "platform/registry/Registry.h"
#include "tests/client/shell/LoginFixture.h"
#include "tests/support/TableHold.h"
#include "tests/support/TestServer.h"
#include "tests/support/client/ModalDriver.h"
#include "tests/support/client/Screens.h"
#include "tests/support/qt/Accessibility.h"
#include "tests/support/qt/PastTheMoment.h"
#include "tests/support/qt/SmallScreen.h"
#include "tests/support/qt/UserInput.h"

namespace koval::client {
namespace {

using Lines = std::vector<std::string>;
using ui::MessageIcon;

// Offers every event to theApp first, as the start-up arranges.
class AppFilter : public QObject {
 public:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    return theApp.PreTranslateMessage(receiver, event);
  }
};

class CMainFrameTest : public LoginTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(client_.LogIn(clerk_, "secret"));
    theApp.RunMutex = std::make_unique<ipc::NamedMutex>(kRunMutexName);
    frame_ = new CMainFrame;
    ASSERT_TRUE(frame_->OnCreate());
    theApp.m_pMainWnd = frame_;
    messages_.Clear();
  }
  void TearDown() override { CSplash::EnableSplash(false); }

  static void DeleteClosedWindows() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  std::string LoginDate() const {
    return client_
        .QuerySystem(
            "SELECT to_char(l_LoginTime, 'YYYY-MM-DD') FROM l_CurrUser WHERE "
            "l_ComputerName = $1",
            {client_.computerName()})
        .Fields(0)
        .AsText();
  }

  QPointer<CMainFrame> frame_;
};

// Minutes and seconds always take two digits, so 16:01:00 never reads "16:1:0"; the date and
// the hour keep no leading zeros, two blanks between them.
TEST(CMainFrameClock, MinutesAndSecondsTakeTwoDigits) {
  struct Case {
    QDateTime now;
    QString shown;
  } cases[] = {
      {QDateTime(QDate(2005, 9, 30), QTime(8, 5, 3)), "2005-9-30  8:05:03"},
      {QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), "2026-12-31  23:59:59"},
      {QDateTime(QDate(2026, 1, 1), QTime(0, 0, 0)), "2026-1-1  0:00:00"},
      {QDateTime(QDate(2026, 3, 14), QTime(16, 1, 0)), "2026-3-14  16:01:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(CMainFrame::ClockText(c.now), c.shown);
}

TEST_F(CMainFrameTest, TheFrameHasItsBarsMenuAndClock) {
  EXPECT_EQ(frame_->SystemMenu->title(), "系统");
  ASSERT_TRUE(frame_->CommandAction(command::kRelogin));
  EXPECT_EQ(frame_->CommandAction(command::kRelogin)->text(), "登录(&E)...");
  EXPECT_EQ(frame_->CommandAction(command::kSave)->toolTip(), "保存(快捷键 ALT+S)");
  EXPECT_EQ(frame_->CommandAction(command::kCloseModule)->toolTip(), "退出");
  EXPECT_EQ(frame_->MainToolBar->actions().size(), 18);
  EXPECT_EQ(frame_->NavigationToolBar->actions().size(), 4);
  // A reader hears the bars by names of their own, not the names their places are kept by.
  EXPECT_EQ(test::AccessibleName(frame_->MainToolBar), "主工具栏");
  EXPECT_EQ(test::AccessibleName(frame_->NavigationToolBar), "导航工具栏");
  EXPECT_EQ(frame_->CommandAction(command::kFirstBill)->toolTip(), "第一张");
  // What the pane shows now: a time of two-digit minutes and seconds.
  EXPECT_TRUE(
      QRegularExpression(QStringLiteral("^\\d{4}-\\d{1,2}-\\d{1,2}  \\d{1,2}:\\d\\d:\\d\\d$"))
          .match(frame_->ClockPane->text())
          .hasMatch())
      << frame_->ClockPane->text().toStdString();
  ASSERT_TRUE(frame_->View());
  EXPECT_EQ(frame_->View()->GetDocument(), &frame_->Document());
  EXPECT_EQ(frame_->Document().Title(), "Koval");
}

// At 1024×768 every button of both toolbars shows on the bar, none in its overflow menu, and the
// clock shows its longest time whole.
TEST_F(CMainFrameTest, OnTheSmallScreenEveryToolbarButtonAndTheWholeClockShow) {
  test::ShowOnSmallScreen(*frame_);
  ASSERT_TRUE(test::AwaitPostedCalls()) << "the toolbars were never laid out";
  for (QToolBar* bar : {frame_->MainToolBar, frame_->NavigationToolBar}) {
    for (QAction* action : bar->actions()) {
      if (action->isSeparator()) continue;
      QWidget* button = bar->widgetForAction(action);
      ASSERT_TRUE(button) << action->text().toStdString();
      EXPECT_TRUE(button->isVisible() && bar->rect().contains(button->geometry()))
          << action->text().toStdString() << " is not on the bar";
    }
  }
  const QString longest = CMainFrame::ClockText(QDateTime(QDate(2026, 12, 28), QTime(18, 58, 48)));
  EXPECT_GE(frame_->ClockPane->contentsRect().width() - 2 * frame_->ClockPane->margin(),
            frame_->ClockPane->fontMetrics().horizontalAdvance(longest));
  test::GrabScreen(*frame_, "CMainFrame_1024x768");
}

// The frame has no menu of its own: a right click on a button of either toolbar or on the free
// end of the menu bar opens nothing, where Qt would list the bars by their untranslated names.
TEST_F(CMainFrameTest, ARightClickOnTheBarsOpensNoMenu) {
  test::ShowOnDesktop(*frame_);
  auto firstButton = [](QToolBar& bar) -> QWidget* {
    for (QAction* action : bar.actions())
      if (!action->isSeparator()) return bar.widgetForAction(action);
    return nullptr;
  };
  QMenuBar& menus = *frame_->menuBar();
  const QPoint freeEnd(menus.width() - 4, menus.height() / 2);
  ASSERT_FALSE(menus.actionAt(freeEnd));
  struct Place {
    const char* name;
    QWidget* target;
    QPoint at;
  };
  const Place places[] = {
      {"main toolbar", firstButton(*frame_->MainToolBar), {}},
      {"navigation toolbar", firstButton(*frame_->NavigationToolBar), {}},
      {"menu bar", &menus, freeEnd},
  };
  for (const Place& place : places) {
    SCOPED_TRACE(place.name);
    ASSERT_TRUE(place.target);
    test::RightClick(place.target, place.at);
    test::AwaitInputHandled();
    if (QMenu* menu = test::OpenMenu()) {
      ADD_FAILURE() << "a menu opened: " << menu->actions().value(0)->text().toStdString();
      test::GrabScreen(*menu, "CMainFrame_barsMenu");
      test::Press(Qt::Key_Escape);
    }
  }
  test::GrabScreen(*frame_, "CMainFrame_rightClickedBars");
}

TEST_F(CMainFrameTest, TheTitleNamesTheSessionAfterAPaint) {
  // Shown on the screen first: a repaint of a window the X server has not shown yet paints nothing.
  test::ShowOnDesktop(*frame_);
  frame_->setWindowTitle("");
  frame_->repaint();
  // The paint, then the title read it asked for.
  EXPECT_TRUE(QTest::qWaitFor([this] { return !frame_->windowTitle().isEmpty(); }));
  const std::string date = LoginDate();
  EXPECT_EQ(frame_->windowTitle().toStdString(),
            "Koval运行平台-[账套:测试账套][用户:王五][日期:" + date + "]");
  EXPECT_EQ(theApp.LoginDate, date);
  EXPECT_EQ(messages_.Count(), 0u);
}

// A session row that cannot be read is told once, not at every paint, and the title stays; a
// server out of reach is not told at a paint (no operator's doing: the workstation says when it
// answers again, and every command that needs it tells the network fault).
TEST_F(CMainFrameTest, AnUnreadableSessionIsToldOnceAndTheTitleStays) {
  const test::TestServer& s = test::TestServer::Get();
  // The last case leaves the settings naming the server out of reach.
  struct Case {
    const char* why;
    std::function<std::shared_ptr<void>()> meanwhile;
    Lines told;
  } cases[] = {
      {"the session rows held elsewhere",
       [&]() -> std::shared_ptr<void> {
         return std::make_shared<test::TableHold>(client_.workstation().systemDatabase().name(),
                                                  std::vector<std::string>{"l_CurrUser"});
       },
       Lines{"数据库没有打开"}},
      {"the server out of reach",
       [&]() -> std::shared_ptr<void> {
         EXPECT_TRUE(server::WriteSystemSettings(client_.folder().string(),
                                                 {"SQLSERVER", "127.0.0.1,1", s.user, s.password}));
         return nullptr;
       },
       Lines{}},
  };
  // Shown on the screen first: a repaint of a window the X server has not shown yet paints nothing.
  test::ShowOnDesktop(*frame_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    frame_->setWindowTitle("old title");
    messages_.Clear();
    {
      const std::shared_ptr<void> meanwhile = c.meanwhile();
      // Two paints of the shown frame (the title is read after each).
      for (int paint = 0; paint < 2; ++paint) {
        frame_->repaint();
        // The read the paint asked for has come round.
        ASSERT_TRUE(test::AwaitPostedCalls());
      }
    }
    EXPECT_EQ(Texts(), c.told);
    EXPECT_EQ(frame_->windowTitle(), "old title");
  }
}

TEST_F(CMainFrameTest, ClosingIsRefusedWhileABillIsEditedOrTheDesignerRuns) {
  struct Case {
    int editState;
    const char* told;
  } cases[] = {
      {1, "您正在增加单据,不能退出程序!"},
      {3, "您正在修改单据,不能退出程序!"},
      {2, "您正在对物料组成进行改动,不能退出程序!"},
  };
  messages_.SetAnswer(ui::MessageResult::Yes);
  for (const Case& c : cases) {
    messages_.Clear();
    theApp.EditState = c.editState;
    EXPECT_FALSE(frame_->close());
    ASSERT_EQ(messages_.Count(), 1u);
    EXPECT_EQ(messages_.Messages()[0].text, c.told);
    EXPECT_EQ(messages_.Messages()[0].icon, MessageIcon::Information);
  }
  theApp.EditState = 0;
  {
    ipc::NamedMutex designer(kDesignerMutexName);
    messages_.Clear();
    EXPECT_FALSE(frame_->close());
    EXPECT_EQ(Texts(), Lines{"Koval设计平台正在运行,暂时不能关闭当前程序!"});
  }
  messages_.SetAnswer(ui::MessageResult::No);
  messages_.Clear();
  EXPECT_FALSE(frame_->close());
  EXPECT_EQ(Texts(), Lines{"您真的要退出程序吗?"});
  DeleteClosedWindows();
  EXPECT_TRUE(frame_);
  EXPECT_EQ(client_.SessionRows(), 1);
  // No probe is left holding the designer's mutex.
  EXPECT_TRUE(ipc::NamedMutex(kDesignerMutexName).owned());
}

TEST_F(CMainFrameTest, ClosingWhenConfirmedEndsTheSession) {
  frame_->show();
  messages_.SetAnswer(ui::MessageResult::Yes);
  EXPECT_TRUE(frame_->close());
  DeleteClosedWindows();
  EXPECT_FALSE(frame_);
  EXPECT_FALSE(theApp.m_pMainWnd);
  EXPECT_EQ(client_.SessionRows(), 0);
  EXPECT_FALSE(theApp.SessionHostInfo);
  EXPECT_FALSE(theApp.RunMutex);
  EXPECT_TRUE(ipc::NamedMutex(kRunMutexName).owned());
}

TEST_F(CMainFrameTest, TheBarsComeBackWhereTheyWereLeft) {
  frame_->addToolBar(Qt::LeftToolBarArea, frame_->NavigationToolBar);
  delete frame_.data();
  auto* again = new CMainFrame;
  ASSERT_TRUE(again->OnCreate());
  EXPECT_EQ(again->toolBarArea(again->NavigationToolBar), Qt::LeftToolBarArea);
  EXPECT_EQ(again->toolBarArea(again->MainToolBar), Qt::TopToolBarArea);
  delete again;
}

TEST_F(CMainFrameTest, TheAboutCommandShowsTheAboutBox) {
  bool shown = false;
  test::WhenModal<CAboutOurSoftDlg>([&](CAboutOurSoftDlg& about) {
    shown = true;
    EXPECT_EQ(about.windowTitle(), "关于Koval运行平台");
    auto* notice = about.findChild<QLabel*>("Notice1080");
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(about.MailLink->text().contains(CAboutOurSoftDlg::kMailLink));
    EXPECT_TRUE(about.SystemInfoButton->toolTip().contains("显示当前计算机的系统信息"));
    test::AwaitActive(about);
    test::Click(test::Button(about, "确   定"));
  });
  test::ShowOnDesktop(*frame_);
  QMenu* system = test::OpenMenuBarMenu(*frame_->menuBar(), "系统");
  ASSERT_TRUE(system);
  test::ChooseInMenu(*system, "关于Koval运行平台(&A)...");
  EXPECT_TRUE(shown);
}

TEST_F(CMainFrameTest, AClickWhileTheSplashShowsOnlyHidesIt) {
  AppFilter filter;
  qApp->installEventFilter(&filter);
  auto* button = new QPushButton("按钮", frame_->View());
  int clicks = 0;
  QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
  frame_->show();
  CSplash::EnableSplash(true);
  CSplash::ShowSplash(frame_);
  ASSERT_TRUE(CSplash::Window());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(CSplash::Window()));
  test::GrabFitting(*CSplash::Window(), "CSplash");

  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(CSplash::Window());
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);

  // A key press is taken the same way.
  CSplash::ShowSplash(frame_);
  ASSERT_TRUE(CSplash::Window());
  QTest::keyClick(button, Qt::Key_Space);
  EXPECT_FALSE(CSplash::Window());
  EXPECT_EQ(clicks, 1);
  qApp->removeEventFilter(&filter);
}

// A message box the start-up shows over its splash (a missing library) is answered by one click on
// its button: the click hides the splash and reaches the box.
TEST_F(CMainFrameTest, AMessageBoxOverTheSplashIsAnsweredByItsFirstClick) {
  AppFilter filter;
  qApp->installEventFilter(&filter);
  test::ShowOnDesktop(*frame_);
  CSplash::EnableSplash(true);
  CSplash::ShowSplash(frame_);
  ASSERT_TRUE(CSplash::Window());
  QMessageBox box(QMessageBox::Critical, "提示", "创建客户组件失败", QMessageBox::Ok, frame_);
  box.setWindowModality(Qt::ApplicationModal);
  box.show();
  test::AwaitActive(box);
  test::Click(box.button(QMessageBox::Ok));
  EXPECT_TRUE(QTest::qWaitFor([&box] { return !box.isVisible() && !CSplash::Window(); }));
  EXPECT_FALSE(box.isVisible());
  EXPECT_FALSE(CSplash::Window());
  qApp->removeEventFilter(&filter);
}

}  // namespace
}  // namespace koval::client
