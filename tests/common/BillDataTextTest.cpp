/*
 * Checks the readers that turn a bill's packed texts into values. Head data is one row of values,
 * grid data is a run of such rows, and row links are a list of integers. In all three a comma ends
 * a value rather than separating two, so a text that stops without one is refused.
 */
#include "common/BillDataText.h"

#include <gtest/gtest.h>

namespace koval {
namespace {

// The flag marks a quoted value, which keeps an empty text '' apart from a bare number.
BillDataValue Text(std::string text) {
  return {std::move(text), true};
}
BillDataValue Bare(std::string text) {
  return {std::move(text), false};
}

// Inside quotes a doubled quote stands for one, so 'O''Neil' gives O'Neil, while the single quote
// in 'O'Neil' ends the value too early and the whole text is refused.
TEST(BillDataText, HeadDataValues) {
  struct Case {
    std::string head;
    std::optional<BillDataRow> values;
  } cases[] = {
      {"", BillDataRow{}},
      {"12,'急件','',0,", BillDataRow{Bare("12"), Text("急件"), Text(""), Bare("0")}},
      {"'O''Neil',-3,'1,250.50',", BillDataRow{Text("O'Neil"), Bare("-3"), Text("1,250.50")}},
      {"'x''); drop table ta_1; --',", BillDataRow{Text("x'); drop table ta_1; --")}},
      {"2.5,", BillDataRow{Bare("2.5")}},
      {"12", std::nullopt},
      {"12,'a'", std::nullopt},
      {"'a,", std::nullopt},
      {"'O'Neil',", std::nullopt},
      {"abc,", std::nullopt},
      {"1+1,", std::nullopt},
      {",", std::nullopt},
      {" 12,", std::nullopt},
      {"12.,", std::nullopt},
      {"-,", std::nullopt},
      {"null,", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadHeadData(c.head), c.values) << c.head;
}

// A tab and semicolon end a row, except inside quotes. malformedRow counts from 1, with 0 for
// none: in "12,\t;12" the first row is whole and the unfinished 12 is row 2.
TEST(BillDataText, GridDataRows) {
  GridDataRows read = ReadGridData("12,'a\t;b',\t;\t;0,'',\t;");
  EXPECT_EQ(read.malformedRow, 0);
  EXPECT_EQ(read.rows,
            (std::vector<BillDataRow>{{Bare("12"), Text("a\t;b")}, {}, {Bare("0"), Text("")}}));
  EXPECT_TRUE(ReadGridData("").rows.empty());
  EXPECT_EQ(ReadGridData("").malformedRow, 0);
  struct Case {
    std::string grid;
    int malformedRow;
  } cases[] = {
      {"12,\t;12", 2}, {"12,\t;12,", 2},        {"12\t;", 1},
      {"'a',\t", 1},   {"1,\t;2,\t;'x,\t;", 3}, {"1,;", 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReadGridData(c.grid).malformedRow, c.malformedRow) << c.grid;
}

// An empty item reads as 0 and blanks around a number are dropped, so "5,,0, 7 ," gives 5, 0, 0,
// 7. A number too large for int32_t refuses the whole text.
TEST(BillDataText, RowLinks) {
  struct Case {
    std::string links;
    std::optional<std::vector<int32_t>> items;
  } cases[] = {
      {"", std::vector<int32_t>{}},
      {"5,6,", std::vector<int32_t>{5, 6}},
      {"5,,0, 7 ,", std::vector<int32_t>{5, 0, 0, 7}},
      {"-1,", std::vector<int32_t>{-1}},
      {"5", std::nullopt},
      {"5,x,", std::nullopt},
      {"1;drop,", std::nullopt},
      {"99999999999,", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadRowLinks(c.links), c.items) << c.links;
}

}  // namespace
}  // namespace koval
