/*
 * Calls the site card's object, created by its ProgID, and checks its sources: the install folder
 * from the registry, the host id from shared memory, the host record from Gatehouse, and the
 * answer a companion window writes into a request block. Much of what it reads belongs to the
 * whole process or machine, so the fixture sets up its own workstation and runtime folder.
 * Lifetimes matter: a mapping or receiver window counts only while its object in the test is
 * alive.
 */
#include "addins/sitecard/IClientGloble.h"

#include <gtest/gtest.h>

#include "platform/ipc/SharedMapping.h"
#include "platform/ipc/WindowMessage.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/HostInfoRecord.h"
#include "platform/com/CreateObject.h"
#include "platform/ipc/SharedMapping.h"
#include "platform/registry/Registry.h"
#include "tests/support/AccountSet.h"
#include "tests/support/TestServer.h"
#include "tests/support/Workstation.h"

namespace koval {
namespace {

using test::Workstation;

class ClientGlobleTest : public ::testing::Test {
 protected:
  ClientGlobleTest() {
    // The earlier value is remembered so that the destructor can restore it. The members are
    // already built when this body runs, so the install folder is known by then.
    if (const char* old = std::getenv("KOVAL_RUNTIME_DIR")) previousRuntime_ = old;
    setenv("KOVAL_RUNTIME_DIR", (folder() / "runtime").c_str(), 1);
  }
  ~ClientGlobleTest() override {
    // A variable that was unset before is removed again, not left behind as an empty string.
    if (previousRuntime_)
      setenv("KOVAL_RUNTIME_DIR", previousRuntime_->c_str(), 1);
    else
      unsetenv("KOVAL_RUNTIME_DIR");
  }

  com::Ref<IClientGloble> Card() {
    auto card = com::CreateInstance<IClientGloble>("sitecard.ClientGloble");
    EXPECT_TRUE(card);
    return card;
  }
  const std::filesystem::path& folder() const { return workstation_.install().folder(); }

  // Declared before the workstation, whose login takes its account set id from here.
  test::AccountSet accountSet_;
  Workstation workstation_{
      Workstation::Login{.ztId = accountSet_.ztId(), .userId = 12, .userName = "张三"},
      {"Gatehouse", "Sitecard"}};

 private:
  std::optional<std::string> previousRuntime_;
};

TEST_F(ClientGlobleTest, TheInstallFolderLosesOneTrailingSeparatorAndMustExist) {
  const std::string base = folder().string();
  // A backslash is an ordinary character in a POSIX file name, so this creates a folder whose name
  // really ends in one.
  std::filesystem::create_directory(folder() / "D\\");
  std::ofstream(folder() / "afile") << "x";
  // Exactly one separator is taken off: the path ending in D and two backslashes becomes the
  // existing folder with one. Taking off both would leave D, which does not exist, and the answer
  // would be empty. A path to a plain file gives an empty answer, just like a missing one.
  struct Case {
    std::string filePath;
    std::string answer;
  } cases[] = {
      {base, base},
      {base + "\\", base},
      {base + "/", base},
      {base + "/D\\\\", base + "/D\\"},
      {base + "/afile", ""},
      {base + "/missing", ""},
      {"", ""},
  };
  auto card = Card();
  for (const Case& c : cases) {
    // The same card serves all cases, so the value has to be read again on each call.
    registry::SetValue(registry::kProductKey, "FilePath", c.filePath);
    EXPECT_EQ(card->GetSoftPath(), Variant::Text(c.answer)) << c.filePath;
  }
  registry::DeleteValue(registry::kProductKey, "FilePath");
  EXPECT_EQ(card->GetSoftPath(), Variant::Text(""));
}

TEST_F(ClientGlobleTest, TheHostIdIsWhatTheLoggedInClientPublished) {
  auto card = Card();
  EXPECT_EQ(card->GetHostID(), Variant::Int(-1));
  {
    // The mapping lives only as long as this block, which stands for the time a client is logged
    // in.
    auto published = ipc::SharedMapping::Create(kLoginMapping, kLoginMappingSize);
    ASSERT_NE(published, nullptr);
    const int32_t one = 1;
    // The id is the first four bytes of the mapping, in the machine's own byte order.
    ASSERT_TRUE(published->Write(0, std::string(reinterpret_cast<const char*>(&one), 4)));
    EXPECT_EQ(card->GetHostID(), Variant::Int(1));
  }
  // The client that kept it has let it go: no client is logged in.
  EXPECT_EQ(card->GetHostID(), Variant::Int(-1));
}

TEST_F(ClientGlobleTest, TheHostRecordIsGatehousesAnswerForThisWorkstation) {
  auto card = Card();
  Variant info = card->GetGlobleInfo();
  ASSERT_TRUE(info.isString());
  auto record = HostInfoRecord::FromBytes(info.str());
  ASSERT_TRUE(record);
  EXPECT_EQ(record->ztId, accountSet_.ztId());
  EXPECT_EQ(record->userId, 12);
  EXPECT_EQ(record->userName, "张三");
  EXPECT_EQ(record->serverPassword, "");

  // This workstation has nobody logged in, and the answer is then an integer instead of the string
  // that carries a record; callers can tell the two apart by type.
  Workstation other(Workstation::Login{.ztId = 7, .loggedIn = false}, {"Gatehouse", "Sitecard"});
  EXPECT_TRUE(Card()->GetGlobleInfo().isInt());
}

// A host record that cannot be read (the system database out of reach) fails the call, whose
// answer is the one of no login, never a record; once the database is back the record is read.
TEST_F(ClientGlobleTest, AnUnreadableHostRecordFailsTheCallAnsweringNoLogin) {
  db::Connection server;
  test::TestServer::Get().Open(server);
  const std::string system = workstation_.systemDatabase().name();
  server.Execute("ALTER DATABASE " + system + " ALLOW_CONNECTIONS false");
  // Refusing connections stops only new ones in PostgreSQL, so sessions already open on the
  // database have to be ended as well.
  server.Execute("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = $1",
                 {system});
  auto card = Card();
  const Variant info = card->GetGlobleInfo();
  EXPECT_TRUE(card.Failed());
  EXPECT_TRUE(info.isInt());
  // The same card recovers without being created again, and its failure flag follows the latest
  // call.
  server.Execute("ALTER DATABASE " + system + " ALLOW_CONNECTIONS true");
  EXPECT_TRUE(card->GetGlobleInfo().isString());
  EXPECT_FALSE(card.Failed());
}

TEST_F(ClientGlobleTest, WithoutAReceiverARequestComesBackAsItWasSent) {
  // The request is 16 bytes longer than a block, so the answer shows where it is cut.
  std::string request(kRequestBlockSize + 16, '\0');
  // The bytes wrap at 256, so index 37 gives 259 - 256 = 3. As 7 is odd, the pattern repeats only
  // after 256 bytes, and a slightly shifted copy would not match.
  for (size_t i = 0; i < request.size(); ++i) request[i] = static_cast<char>(i * 7);
  auto card = Card();
  Variant answer = card->GetData(3, Variant::Bytes(request));
  ASSERT_TRUE(answer.isBytes());
  EXPECT_EQ(answer.str(), request.substr(0, kRequestBlockSize));

  // A request that is not a whole block is not read past its end.
  EXPECT_TRUE(card->GetData(3, Variant::Bytes(request.substr(0, kRequestBlockSize - 1))).isEmpty());
  EXPECT_TRUE(card.Failed());
  // A value that is not bytes is refused in the same way as a short block.
  EXPECT_TRUE(card->GetData(3, Variant::Int(5)).isEmpty());
  EXPECT_TRUE(card.Failed());
}

// The request goes to the companion's window as message 1124 with the type as wParam; the
// window writes its answer into the block before the message returns.
TEST_F(ClientGlobleTest, TheReceiverWindowAnswersTheRequestInTheBlock) {
  std::vector<ipc::WindowMessage> received;
  ipc::WindowMessageReceiver window("OxwendERP3.0", [&](const ipc::WindowMessage& message) {
    received.push_back(message);
    // Other messages are recorded too but answered with 0 and leave the block alone.
    if (message.message != 1124) return int64_t{0};
    auto block = ipc::SharedMapping::Open(kRequestMapping, ipc::SharedMapping::Access::ReadWrite);
    if (block) block->Write(0, "answer " + std::to_string(message.wParam));
    return int64_t{1};
  });
  ASSERT_TRUE(window.listening());
  const std::string request(kRequestBlockSize, 'r');
  auto card = Card();
  Variant answer = card->GetData(7, Variant::Bytes(request));
  ASSERT_TRUE(answer.isBytes());
  // The window writes only the 8 characters of "answer 7", so the rest of the block still holds
  // the request from offset 8 on.
  EXPECT_EQ(answer.str(), "answer 7" + request.substr(8));
  ASSERT_FALSE(received.empty());
  EXPECT_EQ(received.back().message, 1124u);
  EXPECT_EQ(received.back().wParam, 7);
  EXPECT_EQ(received.back().lParam, 0);
}

}  // namespace
}  // namespace koval
