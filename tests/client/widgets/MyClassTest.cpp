#include "client/widgets/MyClass.h"

#include <gtest/gtest.h>

namespace koval::client {
namespace {

TEST(ClientMyClass, IntegerCellsShowABlankWhereTheWholePartIsZero) {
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
  const MyClass helper;
  for (const Case& c : cases) EXPECT_EQ(helper.FormatInteger(c.text), c.shown) << c.text;
  // The middle tier's helper answers "0" where the client shows a blank.
  EXPECT_EQ(static_cast<const koval::MyClass&>(helper).FormatInteger("0.5"), "0");
}

}  // namespace
}  // namespace koval::client
