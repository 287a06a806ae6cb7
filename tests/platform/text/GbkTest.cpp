/*
 * Checks the conversion between UTF-8 and GBK, the cutting of GBK text to a byte limit, and the
 * reading of a number from the start of a text. The integer reader is held to fixed values, the
 * real one to strtod itself, over chosen texts and then 20000 generated ones.
 */
#include "platform/text/Gbk.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/text/Trim.h"

namespace koval::text {
namespace {

TEST(Gbk, ChineseRoundTripsAndTakesTwoBytesACharacter) {
  const std::string utf8 = "提示:保存成功!";
  std::string gbk = Utf8ToGbk(utf8);
  // Six Chinese characters at two bytes each, plus the one-byte colon and exclamation mark, make
  // 14.
  EXPECT_EQ(gbk.size(), 6u * 2 + 2);
  EXPECT_EQ(GbkToUtf8(gbk), utf8);
}

TEST(Gbk, UnconvertibleCharactersBecomeQuestionMarks) {
  // The literal is split before b because a hex escape would otherwise take the b as one more
  // digit.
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
  // A limit of 3 falls inside the first Chinese character, so the cut drops back to 2, and a limit
  // past the end leaves all 6 bytes.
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

// The same bits as strtod, on the texts cells hold (fixed decimals of every length, either sign)
// and on those it leaves to strtod (exponents, long digits, words, separators).
TEST(Trim, LeadingRealReadsAsStrtodDoes) {
  std::vector<std::string> texts = {"",
                                    "-",
                                    ".",
                                    "-.",
                                    "1.",
                                    ".5",
                                    "+2.5",
                                    " 7.25",
                                    "-0",
                                    "-0.00",
                                    "1e5",
                                    "2.5e-3",
                                    "12abc",
                                    "1,234.5",
                                    "0x10",
                                    "inf",
                                    "nan",
                                    "  -.75x",
                                    "123456789012345",
                                    "1234567890123456",
                                    "0.1234567890123456789",
                                    "9007199254740993",
                                    "2.675",
                                    "1.005",
                                    "-9999999.99999999"};
  // Fixed decimals as the servers print them, over a wide spread of digits.
  uint64_t seed = 7;
  // The seed is fixed and unsigned overflow wraps, so each run tests the same texts.
  for (int i = 0; i < 20000; ++i) {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    const int decimals = static_cast<int>(seed % 9);
    uint64_t scale = 1;
    for (int d = 0; d < decimals; ++d) scale *= 10;
    // The value is below 2^37, so shifting it by 0 to 36 bits gives whole parts from eleven digits
    // down to a single 0 or 1.
    const unsigned long long whole = ((seed >> 20) % 100000000000ULL) >> (seed % 37);
    // The remainder stays below the scale, and the padded format keeps its leading zeros: 5 with
    // three decimals prints as 005.
    const unsigned long long part = (seed >> 5) % scale;
    char text[64];
    if (decimals == 0)
      std::snprintf(text, sizeof text, "%s%llu", (seed & 2) ? "-" : "", whole);
    else
      std::snprintf(text, sizeof text, "%s%llu.%0*llu", (seed & 2) ? "-" : "", whole, decimals,
                    part);
    texts.emplace_back(text);
  }
  for (const std::string& text : texts) {
    const double expected = std::strtod(text.c_str(), nullptr);
    const double read = LeadingReal(text);
    // Comparing bytes tells -0 from 0, which == would not, and lets a NaN match an identical one.
    EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << text;
  }
}

}  // namespace
}  // namespace koval::text
