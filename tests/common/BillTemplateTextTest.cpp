/*
 * Checks how a stored bill template is rearranged when the grid's columns change. Both movers take
 * a list with one entry per new column, holding the old column's index or -1 for a column that had
 * none. Cells are moved by MoveTemplateCells, lookup ids by MoveTemplateIdParts.
 */
#include "common/BillTemplateText.h"

#include <gtest/gtest.h>

namespace koval {
namespace {

// A stored template's columns moved: every row alike, an escaped cell moved whole, a cell the row
// lacks or a column new to the grid empty.
TEST(BillTemplateText, CellsMoveWithTheirColumns) {
  // The second row lacks its fifth cell, and one cell contains a semicolon and a tab, which must
  // come back as text.
  const std::string stored = WriteTemplateRows(
      {{"", "1", "a;b\tc", "2.00", "个"}, {"", "2", "d", "3.00"}, {"", "合 计", "", "5.00", ""}});
  struct Case {
    const char* why;
    std::vector<int> from;
    TemplateRows rows;
  } cases[] = {
      {"unchanged, a short row made whole",
       {0, 1, 2, 3, 4},
       {{"", "1", "a;b\tc", "2.00", "个"},
        {"", "2", "d", "3.00", ""},
        {"", "合 计", "", "5.00", ""}}},
      {"a column inserted before the second field",
       {0, 1, 2, -1, 3, 4},
       {{"", "1", "a;b\tc", "", "2.00", "个"},
        {"", "2", "d", "", "3.00", ""},
        {"", "合 计", "", "", "5.00", ""}}},
      {"the first field removed, the last two swapped",
       {0, 1, 4, 3},
       {{"", "1", "个", "2.00"}, {"", "2", "", "3.00"}, {"", "合 计", "", "5.00"}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReadTemplateRows(MoveTemplateCells(stored, c.from)), c.rows) << c.why;
}

// Each part ends with a semicolon, even an empty one: {1, -1, 0} on "7,8,;3,0,;" gives "3,0,;",
// then ";" for the new column, then "7,8,;".
TEST(BillTemplateText, LookupIdsMoveWithTheirColumns) {
  struct Case {
    const char* why;
    const char* stored;
    std::vector<int> from;
    const char* moved;
  } cases[] = {
      {"unchanged", "7,8,;3,0,;", {0, 1}, "7,8,;3,0,;"},
      {"swapped, a new lookup column between", "7,8,;3,0,;", {1, -1, 0}, "3,0,;;7,8,;"},
      {"one removed", "7,8,;3,0,;", {1}, "3,0,;"},
      {"a part the text lacks has no ids", "7,8,;", {0, 1}, "7,8,;;"},
      {"a tail without ; is no part", "7,8,;9,", {1, 0}, ";7,8,;"},
  };
  for (const Case& c : cases) EXPECT_EQ(MoveTemplateIdParts(c.stored, c.from), c.moved) << c.why;
}

}  // namespace
}  // namespace koval
