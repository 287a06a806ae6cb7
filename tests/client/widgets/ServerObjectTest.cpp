/*
 * Asks for middle-tier objects by name and checks both outcomes: a name that yields no object is
 * reported as the given CreationFailure says, and one that yields an object answers a call with no
 * message shown. The fixture supplies the login and a recorder, whose messages the tests count and
 * read.
 */
#include "client/widgets/ServerObject.h"

#include <gtest/gtest.h>

#include "server/session/ICNewInfo.h"
#include "tests/support/TestServer.h"
#include "tests/support/Workstation.h"

namespace koval::client {
namespace {

using test::Workstation;
using ui::MessageIcon;

class ServerObjectTest : public ::testing::Test {
 protected:
  // The set the login is to: a database of its own.
  test::ScratchDatabase set_;
  // Stands after set_ because members are built in declaration order and the login takes its ztId
  // from there.
  Workstation workstation_{Workstation::Login{.ztId = set_.ztId()}, {"Gatehouse"}};
  ui::MessageRecorder messages_;
};

TEST_F(ServerObjectTest, AnObjectThatCannotBeCreatedIsReportedAsTheCallerSays) {
  struct Case {
    CreationFailure failure;
    bool told;
    std::string text;
    MessageIcon icon;
  } cases[] = {
      {CreationFailure{}, true, "创建中间层组件失败!", MessageIcon::Error},
      {CreationFailure::Text("创建中间层组件失败", MessageIcon::Warning), true,
       "创建中间层组件失败", MessageIcon::Warning},
      {CreationFailure::Silent(), false, "", MessageIcon::None},
  };
  for (const Case& c : cases) {
    // One recorder serves all the cases, so without this the count would include earlier messages.
    messages_.Clear();
    EXPECT_FALSE(CreateServerObject<ICNewInfo>("Rightsdesk.Loc", c.failure));
    // An ASSERT, since Messages()[0] below must not be read from an empty list.
    ASSERT_EQ(messages_.Count(), c.told ? 1u : 0u) << c.text;
    if (!c.told) continue;
    EXPECT_EQ(messages_.Messages()[0].caption, "提示");
    EXPECT_EQ(messages_.Messages()[0].text, c.text);
    EXPECT_EQ(messages_.Messages()[0].icon, c.icon);
  }
}

TEST_F(ServerObjectTest, ARegisteredObjectAnswersItsCall) {
  auto info = CreateServerObject<ICNewInfo>("gatehouse.cnewinfo");
  ASSERT_TRUE(info);
  EXPECT_TRUE(info->GetTextInfo(workstation_.computerName()).isString());
  EXPECT_EQ(messages_.Count(), 0u);
}

}  // namespace
}  // namespace koval::client
