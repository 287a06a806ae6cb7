/*
 * Drives the dialog's lists and buttons against a temporary install, then checks the recorded
 * messages, the bytes of ConnectData.ini and whether the dialog is still open. The fixture shows a
 * new dialog for each case, so no choice or message carries over.
 */
#include "tools/linkpicker/LinkpickerDlg.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "platform/ui/MessageHook.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TempInstall.h"
#include "tests/support/client/Screens.h"

namespace koval::linkpicker {
namespace {

class LinkpickerDlgTest : public ::testing::Test {
 protected:
  LinkpickerDlgTest() { dialog_.show(); }
  std::filesystem::path File() const { return install_.folder() / "Pelmarix" / "ConnectData.ini"; }

  // The order of the members matters: the install and the recorder are built before the dialog and
  // destroyed after it. The install starts without ConnectData.ini, so a file found later was
  // written during the case.
  test::TempInstall install_{test::TempInstall::Options{
      .writeConnectData = false, .writeSystemSettings = false, .libraries = {}}};
  ui::MessageRecorder messages_;
  LinkpickerDlg dialog_;
};

TEST_F(LinkpickerDlgTest, TheListsShowTheModelsItemsAndWriteTheChoiceTheOperatorMade) {
  EXPECT_EQ(dialog_.windowTitle(), "数据库连接配置工具");
  ASSERT_EQ(dialog_.ProviderCombo->count(),
            static_cast<int>(dialog_.Model().ProviderItems().size()));
  ASSERT_EQ(dialog_.LibraryCombo->count(), static_cast<int>(dialog_.Model().LibraryItems().size()));
  EXPECT_EQ(dialog_.ProviderCombo->currentText(), "sqloledb");
  EXPECT_EQ(dialog_.LibraryCombo->currentText(), "dbmssocn");
  EXPECT_TRUE(dialog_.WriteButton->isDefault());
  test::GrabScreen(dialog_, "LinkpickerDlg");

  dialog_.ProviderCombo->setCurrentText("PostgreSQL");
  // This entry stands for no network library, and reaches the file as a NETLIB section whose name
  // is left blank.
  dialog_.LibraryCombo->setCurrentText("空类型");
  QTest::mouseClick(dialog_.WriteButton, Qt::LeftButton);
  // Asserted, since the next line reads the first message.
  ASSERT_EQ(messages_.Count(), 1u);
  EXPECT_EQ(messages_.Messages()[0].text, "写配置文件成功!");
  EXPECT_EQ(test::FileBytes(File()), "[PROVIDER]\r\nname=PostgreSQL\r\n[NETLIB]\r\nname=\r\n");
  EXPECT_TRUE(dialog_.isVisible());
  // A list without a choice reaches the model as such.
  messages_.Clear();
  // Index -1 clears the combo's choice.
  dialog_.LibraryCombo->setCurrentIndex(-1);
  QTest::mouseClick(dialog_.WriteButton, Qt::LeftButton);
  ASSERT_EQ(messages_.Count(), 1u);
  EXPECT_EQ(messages_.Messages()[0].text, "选择网络类型库错误!");
}

TEST_F(LinkpickerDlgTest, CancelClosesWithoutWriting) {
  QTest::mouseClick(dialog_.CancelButton, Qt::LeftButton);
  EXPECT_EQ(dialog_.result(), QDialog::Rejected);
  EXPECT_FALSE(dialog_.isVisible());
  EXPECT_FALSE(std::filesystem::exists(File()));
  EXPECT_EQ(messages_.Count(), 0u);
}

}  // namespace
}  // namespace koval::linkpicker
