/*
 * Splits texts at tabs and expects one piece more than there are separators, so an empty text
 * gives one empty piece and a trailing tab adds another.
 */
#include "platform/text/Split.h"

#include <gtest/gtest.h>

namespace koval::text {
namespace {

TEST(Split, EverySeparatorEndsAPieceAndEmptyPiecesStay) {
  using Pieces = std::vector<std::string>;
  const std::pair<const char*, Pieces> cases[] = {
      {"", {""}},
      {"one", {"one"}},
      {"a\tb", {"a", "b"}},
      {"\t摘要\t\t;", {"", "摘要", "", ";"}},
      {"end\t", {"end", ""}},
  };
  for (const auto& [text, pieces] : cases) EXPECT_EQ(SplitAt(text, '\t'), pieces) << text;
}

}  // namespace
}  // namespace koval::text
