#include "client/widgets/ServerAsk.h"

#include <gtest/gtest.h>

#include "server/session/ICNewInfo.h"
#include "tests/support/TableHold.h"
#include "tests/support/TestServer.h"
#include "tests/support/Workstation.h"

namespace koval::client {
namespace {

using test::Workstation;
using ui::MessageIcon;

class ServerAskTest : public ::testing::Test {
 protected:
  std::vector<std::string> Shown() const {
    std::vector<std::string> texts;
    for (const ui::Message& m : messages_.Messages()) texts.push_back(m.text);
    return texts;
  }

  // The set the login is to: a database of its own.
  test::ScratchDatabase set_;
  Workstation workstation_{Workstation::Login{.ztId = set_.ztId()}, {"Gatehouse"}};
  ui::MessageRecorder messages_;
};

TEST_F(ServerAskTest, ACompletedCallAnswersAndTellsNothing) {
  ServerAsk<ICNewInfo> info("gatehouse.cnewinfo", {}, CallFailure::Text("读取数据失败!"));
  ASSERT_TRUE(info);
  const std::optional<Variant> answer = info([](ICNewInfo& i) { return i.OutInfo(); });
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->isString());
  EXPECT_TRUE(info([](ICNewInfo&) {}));
  EXPECT_EQ(messages_.Count(), 0u);
}

// A call that did not complete answers nothing, whatever it returned, and the window adds to
// what the server told only the words it names.
TEST_F(ServerAskTest, AFailedCallAnswersNothingAndIsToldAsTheCallerNames) {
  const test::TableHold hold(workstation_.systemDatabase().name(), {"l_CurrUser"});
  struct Case {
    CallFailure onCall;
    std::vector<std::string> added;
  } cases[] = {
      {CallFailure::Silent(), {}},
      {CallFailure::Text("读取数据失败!", MessageIcon::Warning), {"读取数据失败!"}},
  };
  for (const Case& c : cases) {
    messages_.Clear();
    const std::optional<Variant> answer = AskServer<ICNewInfo>(
        "gatehouse.cnewinfo", [](ICNewInfo& i) { return i.OutInfo(); }, {}, c.onCall);
    EXPECT_FALSE(answer);
    // The server's own text first, then the window's.
    ASSERT_EQ(messages_.Count(), 1 + c.added.size());
    const std::vector<std::string> shown = Shown();
    EXPECT_EQ(std::vector<std::string>(shown.begin() + 1, shown.end()), c.added);
    if (!c.added.empty()) {
      EXPECT_EQ(messages_.Messages().back().icon, MessageIcon::Warning);
    }
  }
}

// An object that cannot be made is told once, by its creation's words; its calls then answer
// nothing and tell no more.
TEST_F(ServerAskTest, AnObjectNotMadeIsToldOnceAndAnswersNothing) {
  ServerAsk<ICNewInfo> info("Rightsdesk.Loc", CreationFailure::Text("打开中间层组件失败!"),
                            CallFailure::Text("读取数据失败!"));
  EXPECT_FALSE(info);
  EXPECT_FALSE(info([](ICNewInfo& i) { return i.OutInfo(); }));
  EXPECT_FALSE(info([](ICNewInfo&) {}));
  EXPECT_EQ(Shown(), std::vector<std::string>{"打开中间层组件失败!"});
}

}  // namespace
}  // namespace koval::client
