/*
 * Checks the texts for bill numbers and dates: numbers are zero-padded to at least four digits,
 * and dates are written as year-month-day and read back from that form.
 */
#include "client/widgets/ShownTexts.h"

#include <gtest/gtest.h>

namespace koval::client {
namespace {

TEST(ShownTextsTest, NumbersHaveFourDigitsUpTo9999) {
  const std::pair<int32_t, const char*> cases[] = {
      {0, "0000"}, {7, "0007"}, {9999, "9999"}, {10000, "10000"}, {123456, "123456"}};
  for (auto [number, text] : cases) EXPECT_EQ(BillNumberText(number), text) << number;
}

TEST(ShownTextsTest, DatesAreWrittenAndReadInOneForm) {
  EXPECT_EQ(DateText(QDate(2024, 3, 5)), "2024-03-05");
  EXPECT_EQ(DateText(987, 12, 1), "0987-12-01");
  // Surrounding blanks and a time part are read past; an empty text, an impossible day or another
  // order gives the null QDate.
  const std::pair<const char*, QDate> cases[] = {
      {"2024-03-05", QDate(2024, 3, 5)},
      {"2024-03-05 00:00:00", QDate(2024, 3, 5)},
      {" 2024-03-05 ", QDate(2024, 3, 5)},
      {"", QDate()},
      {"2024-02-30", QDate()},
      {"05/03/2024", QDate()},
  };
  for (const auto& [text, date] : cases) EXPECT_EQ(DateOfText(text), date) << text;
}

}  // namespace
}  // namespace koval::client
