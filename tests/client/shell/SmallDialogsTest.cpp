/*
 * Checks the client's small notices and tips by building each widget directly, without a main
 * frame or login. The dialog tests read the widgets' public parts after a click or a registry
 * write, and the picker test records the message box shown in place of a window. The tooltip tests
 * look at one tip from two sides: the rich text drawn on screen and the plain text given to
 * accessibility tools.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <tuple>

#include "client/shell/CAppInfoDlg.h"
#include "client/shell/CHelpDlg.h"
#include "client/shell/ItemPicker.h"
#include "client/widgets/ClientToolTip.h"
#include "platform/registry/Registry.h"
#include "tests/support/TempInstall.h"
#include "tests/support/client/Screens.h"
#include "tests/support/qt/MessageBoxes.h"
#include "tests/support/qt/SmallScreen.h"

namespace koval::client {
namespace {

TEST(CHelpDlg, AClickOnThePictureClosesTheNotice) {
  CHelpDlg notice;
  notice.show();
  EXPECT_TRUE(notice.windowFlags() & Qt::FramelessWindowHint);
  QTest::mouseClick(notice.Picture, Qt::LeftButton);
  EXPECT_EQ(notice.result(), QDialog::Accepted);
  EXPECT_FALSE(notice.isVisible());
}

// A build whose master-data windows register no picker: the bill's 产品 button says why nothing
// opens instead of doing nothing.
TEST(ItemPicker, WithoutARegisteredPickerTheOperatorIsTold) {
  // An empty registration stands for a build without a picker, whatever was registered before.
  RegisterItemPicker({});
  test::MessageBoxes boxes;
  ItemPickResult result;
  EXPECT_FALSE(RunItemPicker(nullptr, {.m_nTableID = 9, .m_nShowTableID = 14}, result));
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"产品名称及型号的窗口尚未提供,暂时不能打开!"});
  // The id stays 0, so a refused pick leaves no product behind in the result.
  EXPECT_EQ(result.m_nID, 0);
}

TEST(CAppInfoDlg, TheRegisteredNamesComeFromTheWindowsKeyElseFromTheNtKey) {
  test::TempInstall install(
      {.writeConnectData = false, .writeSystemSettings = false, .libraries = {}});
  const std::string windows = "HKEY_LOCAL_MACHINE\\software\\microsoft\\windows\\currentversion";
  const std::string nt = "HKEY_LOCAL_MACHINE\\software\\microsoft\\windows nt\\currentversion";
  ASSERT_TRUE(registry::SetValue(nt, "RegisteredOrganization", "北方商贸有限公司"));
  ASSERT_TRUE(registry::SetValue(nt, "RegisteredOwner", "张三"));
  RegisteredNames names = RegisteredNames::Read();
  EXPECT_EQ(names.organization, "北方商贸有限公司");
  EXPECT_EQ(names.owner, "张三");
  {
    // The labels are checked before show(), so the constructor must already have filled them.
    CAppInfoDlg about;
    EXPECT_EQ(about.OrganizationText->text(), "北方商贸有限公司");
    EXPECT_EQ(about.OwnerText->text(), "张三");
    about.show();
    test::GrabFitting(about, "CAppInfoDlg");
  }
  // Once the first key is there, it alone is read.
  ASSERT_TRUE(registry::SetValue(windows, "RegisteredOwner", "李四"));
  names = RegisteredNames::Read();
  // The choice is made per key, not per value: the NT key still holds an organization, but it is
  // not used to fill the gap.
  EXPECT_EQ(names.organization, "");
  EXPECT_EQ(names.owner, "李四");
}

TEST(ClientToolTip, TheTipHasABlueCentredBoldTitleARuleAndALine) {
  const QString tip = ClientToolTipText("确定", "运行<程序>");
  EXPECT_TRUE(
      tip.contains("<div align=\"center\"><b><font color=\"#0000ff\">确定</font></b></div>"));
  EXPECT_TRUE(tip.contains("<hr"));
  // The line is escaped; left raw, <程序> would be taken for a tag and vanish from the rich text.
  EXPECT_TRUE(tip.endsWith("运行&lt;程序&gt;"));
}

// A reader hears a tip's words, not its markup: the button's description is the plain text.
TEST(ClientToolTip, AReaderHearsTheTipAsPlainText) {
  QPushButton button("确定");
  button.show();
  // A line equal to its title is heard once; otherwise the two are joined as "title: line", with
  // the angle brackets unescaped.
  for (const auto& [title, line, heard] :
       {std::tuple{"确定", "确定", "确定"}, std::tuple{"打印", "打印<当前>页", "打印: 打印<当前>页"}}) {
    SetClientToolTip(&button, title, line);
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(&button);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->text(QAccessible::Description).toStdString(), heard);
  }
}

}  // namespace
}  // namespace koval::client
