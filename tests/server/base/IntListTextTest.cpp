#include "server/base/IntListText.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace koval::server
