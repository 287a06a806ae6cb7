// Every middle-tier method of the server libraries, called the way mtcall calls it (its argument
// parser and the dispatch table), with each hostile text in every text argument at once: no
// statement is changed by the text (the injected statements would leave a table behind), no
// call crashes or throws past the dispatch, and each answers. The mtcall program itself is run
// with the same texts on a few methods.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/com/CreateObject.h"
#include "platform/com/Dispatch.h"
#include "platform/db/Connection.h"
#include "platform/registry/Registry.h"
#include "platform/ui/MessageHook.h"
#include "tests/support/AccountSet.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestServer.h"
#include "tests/support/Workstation.h"
#include "tools/mtcall/ArgumentParser.h"

namespace koval {
namespace {

const std::vector<std::string> kLibraries = {"Billcore",  "Rightsdesk", "Quotawatch", "Staffrights",
                                             "Vaultkeep", "Booksetup",  "Sitecard",   "Gatehouse"};

// Texts that would change a statement built by pasting them in: each injected statement makes
// the table koval_injected.
const std::vector<std::pair<std::string, std::string>> kHostile = {
    {"quote", "x'; create table koval_injected (x int); --"},
    {"double quote", "x\"; create table koval_injected (x int); --"},
    {"bracket", "1) ; create table koval_injected (x int); /*"},
    {"comment", "a -- b /* c */ d; e"},
    {"always true", "' or '1'='1"},
    {"long", std::string(10000, 'A') + "'"},
    {"invalid GBK", "\x81\x20\xff\xfe\x80'"},
    {"format", "%s%s%n%x"},
};

// The server libraries' ProgIDs, as the installation registered them, Gatehouse last (its
// methods may end the workstation's session).
std::vector<std::string> ProgIds() {
  std::vector<std::string> ids;
  for (const std::string& library : kLibraries)
    for (const std::string& key : registry::SubKeys(registry::kClassesRoot))
      if (key.rfind(library + ".", 0) == 0) ids.push_back(key);
  return ids;
}

int64_t Injected(db::Connection& db) {
  return db.Execute("select count(*) from pg_class where relname = 'koval_injected'")
      .Fields(0)
      .AsInt();
}

class HostileTexts : public ::testing::Test {
 protected:
  test::AccountSet accountSet_;
  test::Workstation workstation_{{.ztId = accountSet_.ztId()}, kLibraries};
  // The refusals the servers show, kept out of the test's output.
  ui::MessageRecorder messages_;
};

TEST_F(HostileTexts, NoMiddleTierMethodLetsATextChangeItsStatement) {
  const std::vector<std::string> ids = ProgIds();
  ASSERT_GT(ids.size(), 20u);
  int calls = 0;
  std::vector<std::string> thrown;
  for (const std::string& id : ids) {
    com::ObjectPtr object = com::CreateObject(id);
    ASSERT_TRUE(object) << id;
    for (const com::DispatchMethod& method : object->Dispatch().Methods()) {
      bool hasText = false;
      for (com::ParamType type : method.params) hasText |= type != com::ParamType::Int;
      if (!hasText) continue;
      for (const auto& [why, text] : kHostile) {
        std::vector<Variant> args;
        for (com::ParamType type : method.params)
          args.push_back(mtcall::ParseArgument(type == com::ParamType::Int      ? "0"
                                               : type == com::ParamType::Double ? "0"
                                                                                : text,
                                               type));
        com::CallStatus status = com::CallStatus::Succeeded;
        try {
          object->Dispatch().Invoke(*object, method.name, args, &status);
        } catch (const std::exception& e) {
          thrown.push_back(id + "." + method.name + " (" + why + "): " + e.what());
        }
        ++calls;
        messages_.Clear();
      }
    }
  }
  EXPECT_EQ(thrown, std::vector<std::string>{});
  db::Connection account, system;
  accountSet_.Open(account);
  test::TestServer::Get().Open(system, workstation_.systemDatabase().name());
  EXPECT_EQ(Injected(account), 0);
  EXPECT_EQ(Injected(system), 0);
  std::printf("%d calls of %zu objects\n", calls, ids.size());
}

// The program itself: each hostile text as every text argument of a few methods, answered with
// the call's answer (exit 0) or its failure (exit 5), never a crash.
TEST_F(HostileTexts, MtcallAnswersEveryHostileText) {
  const std::vector<std::vector<std::string>> calls = {
      {"Billcore.BillTable", "CheckCK", "{}", "{}", "0", "14"},
      {"Billcore.ShowTable", "G_ShowZJF", "14", "{}", "0", "0"},
  };
  for (const auto& [why, text] : kHostile)
    for (const std::vector<std::string>& call : calls) {
      std::vector<std::string> argv{KOVAL_MTCALL};
      for (const std::string& word : call) argv.push_back(word == "{}" ? text : word);
      test::ChildProcess mtcall(argv);
      while (!mtcall.ReadLine().empty()) {
      }
      const int status = mtcall.Wait();
      ASSERT_TRUE(WIFEXITED(status)) << call[0] << "." << call[1] << " (" << why << ")";
      EXPECT_TRUE(WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 5)
          << call[0] << "." << call[1] << " (" << why << ") exit " << WEXITSTATUS(status);
    }
  db::Connection account;
  accountSet_.Open(account);
  EXPECT_EQ(Injected(account), 0);
}

}  // namespace
}  // namespace koval
