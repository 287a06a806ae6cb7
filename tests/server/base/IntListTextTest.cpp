#include "server/base/IntListText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/db/Error.h"

namespace koval::server {
namespace {

TEST(IntListText, ListsOfIntegersAreRead) {
  EXPECT_EQ(ParseIntListText("4,11"), (std::vector<int32_t>{4, 11}));
  EXPECT_EQ(ParseIntListText(" 4 , 11 "), (std::vector<int32_t>{4, 11}));
  EXPECT_EQ(ParseIntListText("-1"), (std::vector<int32_t>{-1}));
}

TEST(IntListText, AnythingElseFailsAsADatabaseError) {
  for (const char* text : {"", "4);x", "4,", ",4", "4,,11", "4 11", "1e3", "99999999999", "四"})
    EXPECT_THROW(ParseIntListText(text), db::Error) << text;
}

// One list, two readings: placed into an IN list less its closing character, or walked entry by
// entry. The same text "1,,2," fails the one and reads as 1, 0, 2 in the other.
TEST(IntListText, AClosedListIsReadByItsMethodsForm) {
  struct Case {
    const char* text;
    std::optional<std::vector<int32_t>> inList;  // nullopt: refused
    std::vector<int32_t> walked;
  } cases[] = {
      {"5,7,", std::vector<int32_t>{5, 7}, {5, 7}},
      {"5,", std::vector<int32_t>{5}, {5}},
      {"1,,2,", std::nullopt, {1, 0, 2}},
      {"12", std::vector<int32_t>{1}, {}},  // no closing comma: the last digit goes all the same
      {"5,7", std::nullopt, {5}},           // "5," is no IN list
      {"", std::nullopt, {}},
      {",", std::nullopt, {0}},
      {" 5 ,x7,", std::nullopt, {5, 0}},
      {"-3,4a,", std::nullopt, {-3, 4}},
  };
  for (const Case& c : cases) {
    if (c.inList)
      EXPECT_EQ(ParseClosedIntList(c.text), *c.inList) << c.text;
    else
      EXPECT_THROW(ParseClosedIntList(c.text), db::Error) << c.text;
    EXPECT_EQ(WalkIntList(c.text), c.walked) << c.text;
  }
  EXPECT_EQ(WalkIntList("3;4;x", ';'), (std::vector<int32_t>{3, 4}));
}

// The texts every list reader meets, read by both forms: an IN list refuses exactly what the
// statement would have refused, a walk never refuses. Entries of rows of values are the same walk.
TEST(IntListText, TheSharedInputsByBothForms) {
  std::string longList;
  for (int i = 1; i <= 20000; ++i) longList += std::to_string(i) + ",";
  std::vector<int32_t> longValues(20000);
  for (int i = 0; i < 20000; ++i) longValues[i] = i + 1;
  struct Case {
    std::string text;
    std::optional<std::vector<int32_t>> inList;  // nullopt: refused
    std::vector<int32_t> walked;
  } cases[] = {
      {"1,,2,", std::nullopt, {1, 0, 2}},
      {"", std::nullopt, {}},
      {",", std::nullopt, {0}},
      {"a,1", std::nullopt, {0}},
      {" 1, 2 ", std::vector<int32_t>{1, 2}, {1}},
      {longList, longValues, longValues},
  };
  for (const Case& c : cases) {
    const std::string shown = c.text.substr(0, 12);
    if (c.inList)
      EXPECT_EQ(ParseClosedIntList(c.text), *c.inList) << shown;
    else
      EXPECT_THROW(ParseClosedIntList(c.text), db::Error) << shown;
    EXPECT_EQ(WalkIntList(c.text), c.walked) << shown;
    EXPECT_EQ(WalkEntries(c.text).size(), c.walked.size()) << shown;
  }
  EXPECT_EQ(WalkEntries("12,3,;7,0.5;x"), (std::vector<std::string_view>{"12", "3", ";7"}));
  EXPECT_EQ(WalkEntries("12,3,;7,0.5;x", ';'), (std::vector<std::string_view>{"12,3,", "7,0.5"}));
}

}  // namespace
}  // namespace koval::server
