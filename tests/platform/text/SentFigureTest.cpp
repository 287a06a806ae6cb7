// The one reading of a number the middle tier sends: every form the database writes, exponents
// included, and what is refused.
#include "platform/text/SentFigure.h"

#include <gtest/gtest.h>

namespace koval::text {
namespace {

TEST(SentFigure, WhatTheDatabaseWritesReadsAndAnythingElseIsRefused) {
  struct Case {
    std::string sent;
    std::optional<double> value;
  } cases[] = {
      {"12", 12},
      {"-12", -12},
      {"+7", 7},
      {"1234.5000", 1234.5},
      {"-0.5", -0.5},
      {".5", 0.5},
      {"12.", 12},
      {"0", 0},
      {"-0", 0},
      {" 3.25 ", 3.25},
      {"", 0},  // a NULL, a sum over no rows
      {"  ", 0},
      // The shortest form the database writes for a double, very small or very large ones in
      // exponent form.
      {"1e-07", 1e-07},
      {"-1.5e+20", -1.5e+20},
      {"2.5E-5", 2.5e-5},
      {"1e300", 1e300},
      {"123456789012.5", 123456789012.5},
      // Refused, never read as 0 or as the number they begin with.
      {"abc", std::nullopt},
      {"12abc", std::nullopt},
      {"1,234.5", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1e", std::nullopt},
      {"1e+", std::nullopt},
      {"e5", std::nullopt},
      {".", std::nullopt},
      {"-", std::nullopt},
      {"--1", std::nullopt},
      {"0x10", std::nullopt},
      {"NaN", std::nullopt},
      {"Infinity", std::nullopt},
      {"-Infinity", std::nullopt},
      {"1e999", std::nullopt},
      {"１２", std::nullopt},  // full-width digits
      {"12 34", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<double> read = ReadSentFigure(c.sent);
    ASSERT_EQ(read.has_value(), c.value.has_value()) << "\"" << c.sent << "\"";
    if (read) EXPECT_DOUBLE_EQ(*read, *c.value) << "\"" << c.sent << "\"";
  }
  EXPECT_EQ(NotASentFigureText(" abc "), "服务器返回的数值无效: abc");
}

}  // namespace
}  // namespace koval::text
