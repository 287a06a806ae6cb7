// Whether a value fits its column: figures as the system reads a typed one (thousands marks read
// past, nothing else besides the figure, within the figures' bound), and only dates the system
// writes are dates.
#include "server/base/ColumnRoom.h"

#include <gtest/gtest.h>

namespace koval::server {
namespace {

using Kind = ColumnRoom::Kind;

TEST(ColumnRoom, TheCatalogueTypesAndWhatEachHolds) {
  EXPECT_EQ(ColumnRoom::Of("int4", -1).kind, Kind::Integer);
  EXPECT_EQ(ColumnRoom::Of("float8", -1).kind, Kind::Real);
  EXPECT_EQ(ColumnRoom::Of("timestamp", -1).kind, Kind::Date);
  EXPECT_EQ(ColumnRoom::Of("varchar", 204).characters, 200);
  EXPECT_EQ(ColumnRoom::Of("varchar", -1).characters, 0);
  EXPECT_EQ(ColumnRoom::Of("bytea", -1).kind, Kind::Other);

  const ColumnRoom integer = ColumnRoom::Of("int4", -1), small = ColumnRoom::Of("int2", -1),
                   real = ColumnRoom::Of("float8", -1), date = ColumnRoom::Of("timestamp", -1),
                   text = ColumnRoom::Of("varchar", 4 + 4);
  struct Case {
    const ColumnRoom& room;
    std::string value;
    std::string misfit;  // empty: it fits
  } cases[] = {
      {integer, " -12 ", ""},
      {integer, "+7", ""},
      {integer, "", ""},
      {integer, "2147483647", ""},
      {integer, "-2147483649", "值超出范围(-2147483648至2147483647): \"-2147483649\""},
      {integer, "99999999999999999999",
       "值超出范围(-2147483648至2147483647): \"99999999999999999999\""},
      {integer, "1.5", "值必须是整数: \"1.5\""},
      {integer, "-", "值必须是整数: \"-\""},
      {small, "32768", "值超出范围(-32768至32767): \"32768\""},
      {real, " -1,500.25 ", ""},
      {real, "+.5", ""},
      {real, "-1.5e3", "值不是有效的数字: \"-1.5e3\""},
      {real, "1e308", "值不是有效的数字: \"1e308\""},
      {real, "999999999999.99", ""},
      {real, "1000000000000", "值超出范围(整数部分最多12位): \"1000000000000\""},
      {integer, "1,234", ""},
      {integer, "12.0", "值必须是整数: \"12.0\""},
      {real, "NaN", "值不是有效的数字: \"NaN\""},
      {real, "-Infinity", "值不是有效的数字: \"-Infinity\""},
      {real, "inf", "值不是有效的数字: \"inf\""},
      {real, "2,5", "值不是有效的数字: \"2,5\""},
      {date, "2024-02-29", ""},
      {date, "2024/5/6 8:30", ""},
      {date, "2024-05-06T08:30:00.125", ""},
      {date, "2023-02-29", "值不是有效的日期: \"2023-02-29\""},
      {date, "2024-05-06 24:00", "值不是有效的日期: \"2024-05-06 24:00\""},
      {date, "today", "值不是有效的日期: \"today\""},
      {date, "20240506", "值不是有效的日期: \"20240506\""},
      // Bytes that are no text (a record read from a caller's block) are quoted as marks, so
      // the refusal and its log line stay readable.
      {date, std::string("20\xB4\xED-\x01", 6), "值不是有效的日期: \"20??-?\""},
      {date, "日\t期", "值不是有效的日期: \"日?期\""},
      {text, "甲乙丙丁", ""},
      {text, "abcd    ", ""},
      {text, "甲乙丙丁戊", "值最长4个字符,现有5个字符"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ValueMisfit(c.room, c.value, "值"), c.misfit) << c.value;
    EXPECT_EQ(ValueFits(c.room, c.value), c.misfit.empty()) << c.value;
  }
}

// A part of a list is its whole figure: never the number it begins with.
TEST(ColumnRoom, AFigureOrAnIntegerPartIsItsWholeText) {
  EXPECT_EQ(FigureMisfit("7,654.5", "价格"), "");
  EXPECT_EQ(FigureMisfit("", "价格"), "");
  EXPECT_EQ(FigureMisfit("8件", "数量"), "数量不是有效的数字: \"8件\"");
  EXPECT_EQ(FigureMisfit(" 1e308 ", "数量"), "数量不是有效的数字: \"1e308\"");
  EXPECT_EQ(FigureMisfit("1,000,000,000,000", "数量"),
            "数量超出范围(整数部分最多12位): \"1,000,000,000,000\"");
  EXPECT_EQ(IntegerPartMisfit("2,147,483,647", "件数"), "");
  EXPECT_EQ(IntegerPartMisfit("2147483647.5", "件数"), "件数必须是整数: \"2147483647.5\"");
  EXPECT_EQ(IntegerPartMisfit("2147483648", "件数"),
            "件数超出范围(-2147483648至2147483647): \"2147483648\"");
  EXPECT_EQ(IntegerPartMisfit("NaN", "件数"), "件数不是有效的数字: \"NaN\"");
  EXPECT_EQ(PlainFigure(" 12,345.6 "), "12345.6");
  EXPECT_EQ(PlainFigure("abc"), "abc");
}

}  // namespace
}  // namespace koval::server
