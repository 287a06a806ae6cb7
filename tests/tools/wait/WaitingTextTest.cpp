/*
 * Runs a table of command lines through WaitingText and compares each result with the expected
 * text.
 */
#include "tools/wait/WaitingText.h"

#include <gtest/gtest.h>

namespace koval::wait {
namespace {

// Words after the starred one are joined by a space, words before it are dropped, and no star
// gives an empty text.
TEST(WaitingText, TheTextFollowsTheStarOfTheCommandLine) {
  struct Case {
    std::vector<std::string> arguments;
    std::string text;
  } cases[] = {
      {{"*装载数据"}, "装载数据"},
      {{"*结账"}, "结账"},
      {{"*建立", "账套"}, "建立 账套"},
      {{"-platform", "offscreen", "*装载数据"}, "装载数据"},
      {{"*"}, ""},
      {{"装载数据"}, ""},
      {{}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(WaitingText(c.arguments), c.text) << c.arguments.size();
}

}  // namespace
}  // namespace koval::wait
