#include "tools/linkpicker/LinkpickerModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "common/serverframe/ConnectData.h"
#include "common/serverframe/SystemSettings.h"
#include "platform/com/CreateObject.h"
#include "platform/db/ConnectionString.h"
#include "platform/registry/Registry.h"
#include "platform/ui/MessageHook.h"
#include "server/session/IEnter.h"
#include "tests/support/MessageIcons.h"
#include "tests/support/SystemDatabaseCopy.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TempInstall.h"
#include "tests/support/TestServer.h"

namespace koval::linkpicker {
namespace {

class LinkpickerModelTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return install_.folder() / "Pelmarix" / "ConnectData.ini"; }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const ui::Message& m : messages_.Messages()) texts.push_back(m.text);
    return texts;
  }
  // Chooses the items by their texts and writes, as the operator would.
  WriteResult Write(const std::string& provider, const std::string& library) {
    model_.Provider = IndexOf(model_.ProviderItems(), provider);
    model_.Library = IndexOf(model_.LibraryItems(), library);
    return model_.Write();
  }
  static int IndexOf(const std::vector<std::string>& items, const std::string& item) {
    const auto it = std::find(items.begin(), items.end(), item);
    EXPECT_NE(it, items.end()) << item;
    return static_cast<int>(it - items.begin());
  }

  test::TempInstall install_{test::TempInstall::Options{
      .writeConnectData = false, .writeSystemSettings = false, .libraries = {}}};
  ui::MessageRecorder messages_;
  LinkpickerModel model_;
};

TEST_F(LinkpickerModelTest, TheListsOfferWhatTheDatabaseLayerAcceptsFirstItemsChosen) {
  EXPECT_EQ(model_.ProviderItems(), (std::vector<std::string>{"sqloledb", "PostgreSQL"}));
  EXPECT_EQ(model_.LibraryItems().front(), "dbmssocn");
  EXPECT_EQ(model_.LibraryItems().back(), "空类型");
  EXPECT_EQ(model_.Provider, 0);
  EXPECT_EQ(model_.Library, 0);
  // Every choice gives a connection text the database layer takes.
  for (const std::string& provider : model_.ProviderItems())
    for (const std::string& library : model_.LibraryItems()) {
      const std::string netlib = library == kNoNetworkLibrary ? "" : ";network library=" + library;
      EXPECT_NO_THROW(
          db::ParseConnectionString("provider = " + provider + ";network address = host" + netlib))
          << provider << " " << library;
    }
  // The existing file is not read at start-up.
  EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(LinkpickerModelTest, WritingLeavesExactlyTheTwoSectionsTheServersRead) {
  struct Case {
    const char* provider;
    const char* library;
    std::string file;
    std::string connection;  // what the servers' connection helper builds from it
  } cases[] = {
      {"PostgreSQL", "dbmslpcn", "[PROVIDER]\r\nname=PostgreSQL\r\n[NETLIB]\r\nname=dbmslpcn\r\n",
       "provider = PostgreSQL;network address = host,5432;network library=dbmslpcn"},
      {"sqloledb", "dbmssocn", "[PROVIDER]\r\nname=sqloledb\r\n[NETLIB]\r\nname=dbmssocn\r\n",
       "provider = sqloledb;network address = host,5432;network library=dbmssocn"},
      // No network library: an empty name, and no network-library part.
      {"PostgreSQL", "空类型", "[PROVIDER]\r\nname=PostgreSQL\r\n[NETLIB]\r\nname=\r\n",
       "provider = PostgreSQL;network address = host,5432"},
  };
  // Whatever the file held goes; pressing again leaves one section of each.
  std::ofstream(File()) << "[PROVIDER]\r\nname=old\r\n[OTHER]\r\nkey=1\r\n";
  for (const Case& c : cases) {
    messages_.Clear();
    EXPECT_EQ(Write(c.provider, c.library), WriteResult::Written) << c.library;
    EXPECT_EQ(test::WithIcons(messages_.Messages()),
              std::vector<std::string>{"信息: 写配置文件成功!"})
        << c.library;
    EXPECT_EQ(test::FileBytes(File()), c.file) << c.library;
    server::ConnectData helper;
    EXPECT_EQ(helper.GetConnectString("host,5432"), c.connection) << c.library;
  }
}

TEST_F(LinkpickerModelTest, FailuresAreToldAndNothingIsWritten) {
  struct Case {
    const char* why;
    std::function<void()> arrange;
    std::string message;
  } cases[] = {
      {"no network library chosen", [&] { model_.Library = LinkpickerModel::kNoSelection; },
       "选择网络类型库错误!"},
      {"no provider chosen", [&] { model_.Provider = LinkpickerModel::kNoSelection; },
       "选择ADO供应程序错误!"},
      {"no install folder", [&] { registry::DeleteValue(registry::kProductKey, "FilePath"); },
       "请安装Tovrane2.0系列产品!"},
      {"no Pelmarix folder", [&] { std::filesystem::remove_all(install_.folder() / "Pelmarix"); },
       "写配置文件失败!"},
  };
  for (const Case& c : cases) {
    model_.Provider = 0;
    model_.Library = 0;
    registry::SetValue(registry::kProductKey, "FilePath", install_.folder().string() + "/");
    std::filesystem::create_directories(install_.folder() / "Pelmarix");
    messages_.Clear();
    c.arrange();
    EXPECT_NE(model_.Write(), WriteResult::Written) << c.why;
    EXPECT_EQ(Texts(), std::vector<std::string>{c.message}) << c.why;
    EXPECT_FALSE(std::filesystem::exists(File())) << c.why;
  }
}

// The system database's server as SysSet.DAT names it, reached the way the chosen network
// library says: Gatehouse's methods follow the file the tool wrote.
TEST_F(LinkpickerModelTest, GatehouseReachesTheSystemDatabaseTheWayTheFileSays) {
  const test::TestServer& server = test::TestServer::Get();
  std::string whyNot;
  ASSERT_EQ(com::RegisterServerLibrary(test::TempInstall::LibraryPath("Gatehouse"), &whyNot), 0)
      << whyNot;
  test::SystemDatabaseCopy system;
  const std::string tcp = server.Address();
  const std::string socket = server.socketDir + "," + server.port;
  struct Case {
    std::string service;
    std::string provider;
    std::string library;
  };
  // Every choice the tool offers reaches the server SysSet.DAT names by its network address, as
  // the run command writes it; the local libraries also reach it by its socket's folder.
  std::vector<Case> cases = {{socket, "PostgreSQL", "dbmslpcn"},
                             {socket, "PostgreSQL", "dbnmpntw"}};
  for (const std::string& provider : model_.ProviderItems())
    for (const std::string& library : model_.LibraryItems())
      cases.push_back({tcp, provider, library});
  for (const Case& c : cases) {
    ASSERT_TRUE(server::WriteSystemSettings(
        install_.folder().string(),
        server::SystemSettings{"SQLSERVER", c.service, server.user, server.password}));
    ASSERT_EQ(Write(c.provider, c.library), WriteResult::Written);
    auto enter = com::CreateInstance<IEnter>("Gatehouse.Enter");
    ASSERT_TRUE(enter);
    const Variant sets = enter->ZtTotal();
    EXPECT_FALSE(enter.Failed()) << c.service << " " << c.provider << " " << c.library;
    EXPECT_EQ(sets, Variant::Int(1)) << c.service << " " << c.provider << " " << c.library;
    // The server and user reach the workstation; the password stays in SysSet.DAT.
    EXPECT_EQ(enter->MainDatabase(), Variant::Text(c.service + "\t" + server.user + "\t"));
  }
}

}  // namespace
}  // namespace koval::linkpicker
