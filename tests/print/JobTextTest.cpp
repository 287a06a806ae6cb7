/*
 * Checks how the delimited texts of a print job are split and how PrintJob turns them into
 * alignments and header items. Pieces, cells and rows count only when their closer follows them,
 * whereas the last alignment counts without one. Most tests run a table of inputs and name the
 * failing one in the message.
 */
#include <gtest/gtest.h>

#include "print/JobText.h"
#include "print/PrintJob.h"

namespace koval::pressroom {
namespace {

using Pieces = std::vector<std::string>;

TEST(JobText, OnlyClosedPiecesCount) {
  struct Case {
    std::string text, closer;
    Pieces pieces;
  };
  // Empty pieces are kept when closed, so two TABs give two empty strings, and a comma inside a
  // piece closed by a semicolon does not split it.
  const Case cases[] = {
      {"品名\t数量\t", "\t", {"品名", "数量"}},
      {"品名\t数量\t金额", "\t", {"品名", "数量"}},  // a last head without TAB is ignored
      {"0-2,入库;3-4,出库", ";", {"0-2,入库"}},
      {"1,2,3", ",", {"1", "2"}},
      {"1,2,3,", ",", {"1", "2", "3"}},
      {"", "\t", {}},
      {"\t\t", "\t", {"", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(ClosedPieces(c.text, c.closer), c.pieces) << c.text;
}

TEST(JobText, RowsAreClosedByTabSemicolonAndCellsByTab) {
  // In the third row the only TAB after 3 belongs to the closer, which leaves the cell 3 unclosed.
  const std::string rows = "甲\t1\t\t;乙\t0.00\t\t;丙\t3\t;";
  EXPECT_EQ(CountOf(rows, "\t;"), 3);
  const auto split = SplitRows(rows);
  // A wrong count stops the test here, before the indexing below could run past the end.
  ASSERT_EQ(split.size(), 3u);
  EXPECT_EQ(split[0], (Pieces{"甲", "1"}));
  EXPECT_EQ(split[1], (Pieces{"乙", "0.00"}));
  // A cell without a following TAB is not part of the row.
  EXPECT_EQ(split[2], (Pieces{"丙"}));
  EXPECT_TRUE(SplitRows("no row").empty());
}

TEST(JobText, LeadingNumbersAsTheCLibraryReadsThem) {
  // Leading spaces and a sign are accepted, reading stops at the first other character, and no
  // digits give 0.
  const std::pair<const char*, long> cases[] = {{"12", 12}, {"  7x", 7}, {"-3", -3},
                                                {"", 0},    {"abc", 0},  {"+4", 4}};
  for (auto [text, number] : cases) EXPECT_EQ(LeadingNumber(text), number) << text;
}

TEST(PrintJobLists, AlignmentsFromTheirText) {
  struct Case {
    const char* text;
    std::vector<uint32_t> kinds;
  };
  // An empty entry between commas becomes 0, but a trailing comma adds none.
  const Case cases[] = {{"4,4,4,4,4", {4, 4, 4, 4, 4}},
                        {"4,,4", {4, 0, 4}},
                        {"", {}},
                        {"1,2,", {1, 2}},
                        {"1,2,7", {1, 2, 7}}};
  for (const Case& c : cases) {
    PrintJob job;
    job.SetAlignments(c.text);
    EXPECT_EQ(job.Alignments, c.kinds) << c.text;
    EXPECT_EQ(job.AlignmentCount, static_cast<int>(c.kinds.size()));
  }
}

TEST(PrintJobLists, HeaderItemsStartWithNoneAndThePrintDate) {
  PrintJob job;
  job.Today = "2005-09-20";
  // The third label has no closing TAB and semicolon, so it is dropped.
  job.SetHeaderItems("单号:\t;日期:\t;丢弃", "0001\t;2005-09-20\t;");
  EXPECT_EQ(job.HeadLabels, (Pieces{"空", "打印时间:", "单号:", "日期:"}));
  EXPECT_EQ(job.HeadValues, (Pieces{"", "2005-09-20", "0001", "2005-09-20"}));
  EXPECT_EQ(job.HeadLabel(2), "单号:");
  // An index outside the list, above or below, gives an empty text.
  EXPECT_EQ(job.HeadValue(9), "");
  EXPECT_EQ(job.HeadLabel(-1), "");
}

TEST(PrintJobLists, ColumnKindsGiveTheBodyAlignment) {
  PrintJob job;
  job.SetAlignments("1,4,2,7");
  // Kinds 1, 4 and 2 give formats 0, 1 and 2; the unknown kind 7 falls back to 2, as does column
  // 4, which lies past the list.
  const int expected[] = {0, 1, 2, 2, 2};  // a column without a kind is right-aligned
  for (int c = 0; c < 5; ++c) EXPECT_EQ(job.ColumnFormat(c), expected[c]) << c;
}

}  // namespace
}  // namespace koval::pressroom
