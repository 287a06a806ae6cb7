#include "platform/text/Gbk.h"

#include <gtest/gtest.h>

#include "platform/text/Trim.h"

namespace koval::text {
namespace {

TEST(Gbk, ChineseRoundTripsAndTakesTwoBytesACharacter) {
  const std::string utf8 = "提示:保存成功!";
  std::string gbk = Utf8ToGbk(utf8);
  EXPECT_EQ(gbk.size(), 6u * 2 + 2);
  EXPECT_EQ(GbkToUtf8(gbk), utf8);
}

TEST(Gbk, UnconvertibleCharactersBecomeQuestionMarks) {
  EXPECT_EQ(Utf8ToGbk("a\xF0\x9F\x98\x80"
                      "b"),
            "a?b");  // an emoji has no GBK form
  EXPECT_EQ(GbkToUtf8("a\xFF"
                      "b"),
            "a\xEF\xBF\xBD"
            "b");
}

TEST(Gbk, TruncateNeverSplitsADoubleByteCharacter) {
  std::string gbk = Utf8ToGbk("ab中文");  // 2 + 4 bytes
  struct Case {
    size_t max;
    size_t expected;
  } cases[] = {{0, 0}, {2, 2}, {3, 2}, {4, 4}, {5, 4}, {6, 6}, {60, 6}};
  for (const Case& c : cases) EXPECT_EQ(GbkTruncate(gbk, c.max).size(), c.expected) << c.max;
}

TEST(Trim, LeadingIntReadsAsTheCLibraryDoes) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {{"12abc", 12},
               {"  -7", -7},
               {"+3", 3},
               {"", 0},
               {"abc", 0},
               {"99999999999", 2147483647},
               {"-99999999999", -2147483647 - 1}};
  for (const Case& c : cases) EXPECT_EQ(LeadingInt(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace koval::text
