/*
 * Checks how DateParam turns a date's text into a bound parameter: surrounding white space is
 * dropped, and a text with nothing else in it binds 1900-01-01.
 */
#include "common/DateParam.h"

#include <gtest/gtest.h>

namespace koval {
namespace {

TEST(DateParam, ADateIsBoundWithoutItsBlanksAndAnEmptyOneAsTheEmptyDate) {
  const struct {
    const char* text;
    const char* bound;
  } cases[] = {
      {"2024-03-06", "2024-03-06"},
      {" 2024-03-06\t", "2024-03-06"},
      {"", "1900-01-01"},
      {" \r\n", "1900-01-01"},
  };
  for (const auto& c : cases) {
    const db::Param bound = DateParam(c.text);
    EXPECT_FALSE(bound.isNull()) << c.text;
    EXPECT_EQ(bound.text(), c.bound) << c.text;
  }
}

// The second argument replaces 1900-01-01 for a blank text only; a real date is bound as before.
TEST(DateParam, AColumnThatKeepsNoEmptyDateGetsNull) {
  EXPECT_TRUE(DateParam(" ", db::Param::Null()).isNull());
  const db::Param bound = DateParam("2024-03-06", db::Param::Null());
  ASSERT_FALSE(bound.isNull());
  EXPECT_EQ(bound.text(), "2024-03-06");
}

}  // namespace
}  // namespace koval
