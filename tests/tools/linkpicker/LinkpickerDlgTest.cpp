#include "tools/linkpicker/LinkpickerDlg.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <fstream>
#include <functional>

#include "platform/db/ConnectionString.h"
#include "platform/registry/Registry.h"
#include "platform/ui/MessageHook.h"
#include "server/base/ConnectData.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TempInstall.h"
#include "tools/linkpicker/ConnectDataFile.h"

namespace koval::linkpicker {
namespace {

class LinkpickerDlgTest : public ::testing::Test {
 protected:
  LinkpickerDlgTest() { dialog_.show(); }
  std::filesystem::path File() const { return install_.folder() / "Pelmarix" / "ConnectData.ini"; }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const ui::Message& m : messages_.Messages()) texts.push_back(m.text);
    return texts;
  }
  // Chooses the items and presses "写文件", as the operator would.
  void Write(const QString& provider, const QString& library) {
    dialog_.ProviderCombo->setCurrentText(provider);
    dialog_.LibraryCombo->setCurrentText(library);
    QTest::mouseClick(dialog_.WriteButton, Qt::LeftButton);
  }

  test::TempInstall install_{test::TempInstall::Options{
      .writeConnectData = false, .writeSystemSettings = false, .libraries = {}}};
  ui::MessageRecorder messages_;
  LinkpickerDlg dialog_;
};

TEST_F(LinkpickerDlgTest, TheListsOfferWhatTheDatabaseLayerAcceptsFirstItemsChosen) {
  EXPECT_EQ(dialog_.windowTitle(), "数据库连接配置工具");
  ASSERT_EQ(dialog_.ProviderCombo->count(), 2);
  EXPECT_EQ(dialog_.ProviderCombo->currentText(), "sqloledb");
  EXPECT_EQ(dialog_.LibraryCombo->currentText(), "dbmssocn");
  EXPECT_EQ(dialog_.LibraryCombo->itemText(dialog_.LibraryCombo->count() - 1), "空类型");
  // Every choice gives a connection text the database layer takes.
  for (const std::string& provider : Providers())
    for (const std::string& library : NetworkLibraries()) {
      const std::string netlib = library == kNoNetworkLibrary ? "" : ";network library=" + library;
      EXPECT_NO_THROW(
          db::ParseConnectionString("provider = " + provider + ";network address = host" + netlib))
          << provider << " " << library;
    }
}

TEST_F(LinkpickerDlgTest, WritingLeavesExactlyTheTwoSectionsTheServersRead) {
  std::ofstream(File()) << "[PROVIDER]\r\nname=old\r\n[OTHER]\r\nkey=1\r\n";
  Write("PostgreSQL", "dbmslpcn");
  EXPECT_EQ(Texts(), std::vector<std::string>{"写配置文件成功!"});
  EXPECT_EQ(test::FileBytes(File()),
            "[PROVIDER]\r\nname=PostgreSQL\r\n[NETLIB]\r\nname=dbmslpcn\r\n");
  EXPECT_TRUE(dialog_.isVisible());
  // Pressed again: still one of each.
  Write("sqloledb", "dbmssocn");
  EXPECT_EQ(test::FileBytes(File()),
            "[PROVIDER]\r\nname=sqloledb\r\n[NETLIB]\r\nname=dbmssocn\r\n");
  server::ConnectData helper;
  EXPECT_EQ(helper.GetConnectString("host,5432"),
            "provider = sqloledb;network address = host,5432;network library=dbmssocn");
}

TEST_F(LinkpickerDlgTest, NoNetworkLibraryWritesAnEmptyNameAndTheServersLeaveItOut) {
  Write("PostgreSQL", "空类型");
  EXPECT_EQ(test::FileBytes(File()), "[PROVIDER]\r\nname=PostgreSQL\r\n[NETLIB]\r\nname=\r\n");
  server::ConnectData helper;
  EXPECT_EQ(helper.GetConnectString("host"), "provider = PostgreSQL;network address = host");
}

TEST_F(LinkpickerDlgTest, FailuresAreToldAndNothingIsWritten) {
  struct Case {
    const char* why;
    std::function<void()> arrange;
    std::string message;
  } cases[] = {
      {"no network library chosen", [&] { dialog_.LibraryCombo->setCurrentIndex(-1); },
       "选择网络类型库错误!"},
      {"no provider chosen", [&] { dialog_.ProviderCombo->setCurrentIndex(-1); },
       "选择ADO供应程序错误!"},
      {"no install folder", [&] { registry::DeleteValue(registry::kProductKey, "FilePath"); },
       "请安装Tovrane2.0系列产品!"},
      {"no Pelmarix folder", [&] { std::filesystem::remove_all(install_.folder() / "Pelmarix"); },
       "写配置文件失败!"},
  };
  for (const Case& c : cases) {
    dialog_.ProviderCombo->setCurrentIndex(0);
    dialog_.LibraryCombo->setCurrentIndex(0);
    registry::SetValue(registry::kProductKey, "FilePath", install_.folder().string() + "/");
    std::filesystem::create_directories(install_.folder() / "Pelmarix");
    messages_.Clear();
    c.arrange();
    QTest::mouseClick(dialog_.WriteButton, Qt::LeftButton);
    EXPECT_EQ(Texts(), std::vector<std::string>{c.message}) << c.why;
    EXPECT_FALSE(std::filesystem::exists(File())) << c.why;
  }
}

TEST_F(LinkpickerDlgTest, CancelClosesWithoutWriting) {
  QTest::mouseClick(dialog_.CancelButton, Qt::LeftButton);
  EXPECT_EQ(dialog_.result(), QDialog::Rejected);
  EXPECT_FALSE(dialog_.isVisible());
  EXPECT_FALSE(std::filesystem::exists(File()));
  EXPECT_TRUE(Texts().empty());
}

}  // namespace
}  // namespace koval::linkpicker
