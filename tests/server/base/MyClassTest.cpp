#include "server/base/MyClass.h"

#include <gtest/gtest.h>

#include "platform/ui/MessageHook.h"
#include "tests/support/LoginEnded.h"
#include "tests/support/TempInstall.h"

namespace koval {
namespace {

TEST(MyClass, FormatDecimal) {
  struct Case {
    const char* number;
    int decimals;
    const char* expected;
  } cases[] = {
      {"1234.5", 4, "1,234.5000"},
      {"1234.5", 0, "1,234.50"},
      {"1234.5", 9, "1,234.50"},
      {"0.0000000001", 2, ""},
      {"0.001", 2, "0.00"},
      {"-999.5", 1, "-999.5"},
      {"1234567.5", 1, "1,234,567.5"},
      {"-1234.5", 1, "-1,234.5"},
      {"-123456.25", 2, "-123,456.25"},
      {"abc", 2, ""},
      {"12.345678912", 8, "12.34567891"},
      // Rounded as the database rounds: half away from zero on the figure as written, though
      // 2.675 lies below its half in binary and 0.125 is a tie.
      {"2.675", 2, "2.68"},
      {"0.125", 2, "0.13"},
      {"-0.125", 2, "-0.13"},
      {"-0.001", 2, "0.00"},
      {"100000000000000000000", 2, "100,000,000,000,000,000,000.00"},
      // The text is read by the one rule of figures: thousands marks read past, a text that
      // only begins with a number is none.
      {"1,234.5", 2, "1,234.50"},
      {"12箱", 2, ""},
      {"1e20", 2, ""},
  };
  MyClass m;
  for (const Case& c : cases)
    EXPECT_EQ(m.FormatDecimal(c.number, c.decimals), c.expected) << c.number << "/" << c.decimals;
  EXPECT_EQ(m.FormatFixed4("1234"), "1,234.0000");
}

TEST(MyClass, AComputedFigureIsRoundedOnceByTheMoneyRule) {
  const MyClass m;
  EXPECT_EQ(m.FormatFigure(1.0049999999, 2), "1.00");
  EXPECT_EQ(m.FormatFigure(-1.0049999999, 2), "-1.00");
  // Its "%.8f" text reads as the half, and a text is rounded as written.
  EXPECT_EQ(m.FormatDecimal("1.00500000", 2), "1.01");
  EXPECT_EQ(m.FormatFigure(2.675, 2), "2.68");
  EXPECT_EQ(m.FormatFigure(1234567.891, 1), "1,234,567.9");
  EXPECT_EQ(m.FormatFigure(12.5, 0), "12.50");
  EXPECT_EQ(m.FormatFigure(1e-10, 2), "");
}

TEST(MyClass, FormatIntegerWholeAndCommas) {
  MyClass m;
  EXPECT_EQ(m.FormatInteger("-1234567"), "-1,234,567");
  EXPECT_EQ(m.FormatInteger("999"), "999");
  EXPECT_EQ(m.FormatInteger("12.7"), "12");
  EXPECT_EQ(m.FormatInteger("1000"), "1,000");
  EXPECT_EQ(m.FormatInteger("0"), "");
  // Past what an int holds, whole.
  EXPECT_EQ(m.FormatInteger("3000000000.5"), "3,000,000,000");
  EXPECT_EQ(m.FormatInteger("-999999999999"), "-999,999,999,999");
  EXPECT_EQ(m.FormatWhole("1,234.6"), std::string(11, ' ') + "1235");
  EXPECT_EQ(m.RemoveCommas("1,234,567.5"), "1234567.5");
}

TEST(MyClass, AClientHelperShowsABlankWhereAnIntegerCellsWholePartIsZero) {
  struct Case {
    const char* text;
    const char* shown;
  } cases[] = {
      {"1234567", "1,234,567"},
      {"-1234567", "-1,234,567"},
      {"1234", "1,234"},
      {"-123", "-123"},
      {"12.7", "12"},
      {"-12.7", "-12"},
      {"0.5", " "},
      {"-0.4", " "},
      {"0.000001", " "},
      {"0", ""},
      {"0.0000000001", ""},
      {"-0", ""},
      {"", ""},
      {"abc", ""},
      {"  42", "42"},
      // Read by the one rule of figures: thousands marks read past, a text that is no figure is
      // none, and a whole part past what an int holds stays whole.
      {"1,234", "1,234"},
      {"1e3", ""},
      {"12箱", ""},
      {"3000000000.9", "3,000,000,000"},
      {"100", "100"},
      {"-100000", "-100,000"},
  };
  const MyClass client(MyClass::ZeroWhole::Blank);
  for (const Case& c : cases) EXPECT_EQ(client.FormatInteger(c.text), c.shown) << c.text;
  // The middle tier's helper answers "0" where the client shows a blank.
  EXPECT_EQ(MyClass().FormatInteger("0.5"), "0");
  EXPECT_EQ(MyClass().FormatInteger("-0.4"), "0");
}

TEST(MyClass, DaysInMonth) {
  struct Case {
    const char* date;
    int days;
  } cases[] = {{"2000-02-10", 29}, {"1900-02-10", 28}, {"2004-02-01", 29},
               {"2005-11-30", 30}, {"2005-12-01", 31}, {"2024/04/05", 30}};
  MyClass m;
  ui::MessageRecorder messages;
  for (const Case& c : cases) EXPECT_EQ(m.DaysInMonth(c.date), c.days) << c.date;
  EXPECT_EQ(messages.Count(), 0u);
}

TEST(MyClass, DaysInMonthOfNoDateTellsTheOperator) {
  MyClass m;
  ui::MessageRecorder messages;
  for (const char* bad : {"2005-02-30", "hello", "2005-13-01", ""})
    EXPECT_EQ(m.DaysInMonth(bad), 0);
  auto shown = messages.Messages();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0].text, "日期数据格式错误");
  EXPECT_EQ(shown[0].caption, "提示");
  EXPECT_EQ(shown[0].icon, ui::MessageIcon::Warning);
}

TEST(MyClass, GetTableTypeWithoutALoginAnswersTrueAndKeepsTheOutputs) {
  test::TempInstall install;
  ui::MessageRecorder messages;
  int32_t kind = 0, source = 0;
  EXPECT_TRUE(MyClass().GetTableType(5, kind, source));
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(source, 0);
  EXPECT_EQ(test::MessageTexts(messages), test::LoginEndedOnce());
}

}  // namespace
}  // namespace koval
