/*
 * Checks the row format from both sides: the reader on hand-written texts, then the writer's
 * output given back to the reader. A row ends at TAB and semicolon, and a cell counts only if its
 * own TAB comes before that pair.
 */
#include "common/TabRowText.h"

#include <gtest/gtest.h>

namespace koval {
namespace {

using Rows = std::vector<std::vector<std::string>>;

TEST(TabRowText, ReaderRule) {
  struct Case {
    const char* why;
    const char* text;
    Rows rows;
  } cases[] = {
      {"cells each followed by TAB", "a\tb\t\t;c\td\t\t;", {{"a", "b", ""}, {"c", "d", ""}}},
      {"last cell without its TAB reads empty", "a\tb\t;", {{"a", "", ""}}},
      {"empty cells between TABs", "\t\tz\t\t;", {{"", "", "z"}}},
      {"text after the last pair is ignored", "a\t\t;b\tc\t", {{"a", "", ""}}},
      {"a cell starting with ; ends the row", "a\t;b\t\t;", {{"", "", ""}, {"b", "", ""}}},
      {"no pair, no rows", "a\tb\t", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(TabRowReader::ReadAll(c.text, 3), c.rows) << c.why;
}

// Leading spaces are skipped, trailing letters are ignored, and a cell without a number gives 0.
// Asking for more cells than the row has also gives 0.
TEST(TabRowText, NumbersReadTheirLeadingInteger) {
  TabRowReader r("12abc\t\t -3\tx\t\t;");
  ASSERT_TRUE(r.NextRow());
  EXPECT_EQ(r.NextInt(), 12);
  EXPECT_EQ(r.NextInt(), 0);
  EXPECT_EQ(r.NextInt(), -3);
  EXPECT_EQ(r.NextInt(), 0);
  EXPECT_EQ(r.NextInt(), 0);  // past the last TAB
  EXPECT_FALSE(r.NextRow());
}

TEST(TabRowText, WriterWritesWhatTheReaderReads) {
  TabRowWriter w;
  w.Cell("名称").Cell("字符型").Cell(20).EndRow().Cell("数量").Cell("浮点型").Cell(8).EndRow();
  EXPECT_EQ(w.text(), "名称\t字符型\t20\t\t;数量\t浮点型\t8\t\t;");
  EXPECT_EQ(TabRowReader::ReadAll(w.text(), 3),
            (Rows{{"名称", "字符型", "20"}, {"数量", "浮点型", "8"}}));
}

}  // namespace
}  // namespace koval
