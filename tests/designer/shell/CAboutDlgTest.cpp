/*
 * Drives the about box as a user would on a small screen: its texts are read first, then the
 * system information button and the OK button are clicked in turn.
 */
#include "designer/shell/CAboutDlg.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "client/widgets/CXPButton.h"
#include "platform/ui/MessageHook.h"
#include "tests/support/client/Screens.h"
#include "tests/support/qt/SmallScreen.h"
#include "tests/support/qt/UserInput.h"

namespace koval::designer {
namespace {

TEST(CAboutDlg, TheBoxNamesThePlatformLinksToItsMakerAndToleratesAMissingInfoProgram) {
  // Stands before the first click, so a message raised by either button would be counted.
  ui::MessageRecorder messages;
  CAboutDlg about;
  test::ShowOnSmallScreen(about);
  EXPECT_EQ(about.windowTitle(), "关于Koval设计平台");
  // Only the label's text is read; the link is not followed.
  EXPECT_TRUE(about.MailLink->text().contains("mailto:"));
  EXPECT_TRUE(about.MailLink->text().contains("给我们写信"));
  EXPECT_TRUE(about.WebLink->text().contains("与我们联系"));
  EXPECT_TRUE(about.SysInfoButton->toolTip().contains("显示当前计算机的系统信息"));
  EXPECT_TRUE(about.OkButton->toolTip().contains("退出关于对话框"));
  test::GrabFitting(about, "formsmith_about");
  // The system information program is not on this machine: nothing is told, the box stays.
  test::Click(test::Button(about, "系统信息(&S)"));
  EXPECT_EQ(messages.Count(), 0u);
  EXPECT_TRUE(about.isVisible());
  test::Click(about.OkButton);
  // A QDialog's result starts as Rejected, so Accepted shows that OK closed it.
  EXPECT_EQ(about.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace koval::designer
