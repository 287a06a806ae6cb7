#include "platform/text/Printf.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace koval::text {
namespace {

TEST(Printf, WritesTheNumberAsTheFormatSays) {
  EXPECT_EQ(Printf("%.8f", 2.5), "2.50000000");
  EXPECT_EQ(Printf("打%.01f折", 85), "打85.0折");
  EXPECT_EQ(Printf("%.0f", -3.6), "-4");
}

// A sum as large as a double holds is written whole: a cut text would read back as another number.
TEST(Printf, AHugeNumberIsNotCutShort) {
  const std::string text = Printf("%.8f", 1e300);
  EXPECT_EQ(text.size(), 301u + 1 + 8);
  EXPECT_EQ(std::strtod(text.c_str(), nullptr), 1e300);
}

}  // namespace
}  // namespace koval::text
