// The one reading of a typed figure: every text the grids and the middle tier's writers meet,
// with what it reads as.
#include "platform/text/Figure.h"

#include <gtest/gtest.h>

namespace koval::text {
namespace {

using R = FigureReading;

TEST(Figure, ATypedTextReadsAsItsWholeFigureOrAsNone) {
  struct Case {
    std::string typed;
    FigureReading reading;
    std::string plain;  // for a figure: what the database is given
    bool whole;
  } cases[] = {
      {"12", R::Figure, "12", true},
      {" -12 ", R::Figure, "-12", true},
      {"+7", R::Figure, "7", true},
      {"", R::Figure, "0", true},
      {"   ", R::Figure, "0", true},
      {"1.5", R::Figure, "1.5", false},
      {"+.5", R::Figure, "0.5", false},
      {"12.", R::Figure, "12", false},
      {"007.250", R::Figure, "007.250", false},
      {"-0.00", R::Figure, "0.00", false},
      // Thousands marks stand between groups of three digits and are read past.
      {"12,345.6", R::Figure, "12345.6", false},
      {"-1,234,567", R::Figure, "-1234567", true},
      {"7,654.5", R::Figure, "7654.5", false},
      {"1,23", R::NotAFigure, "", false},
      {"1,2345", R::NotAFigure, "", false},
      {"1234,567", R::NotAFigure, "", false},
      {",123", R::NotAFigure, "", false},
      {"1,234,", R::NotAFigure, "", false},
      {"1,,234", R::NotAFigure, "", false},
      {"1,234.5,6", R::NotAFigure, "", false},
      // Anything else is no figure: never the number it begins with.
      {"abc", R::NotAFigure, "", false},
      {"12箱", R::NotAFigure, "", false},
      {"箱12", R::NotAFigure, "", false},
      {"5.6 kg", R::NotAFigure, "", false},
      {"1 234", R::NotAFigure, "", false},
      {"-", R::NotAFigure, "", false},
      {".", R::NotAFigure, "", false},
      {"--1", R::NotAFigure, "", false},
      {"1.5e3", R::NotAFigure, "", false},
      {"1e308", R::NotAFigure, "", false},
      {"nan", R::NotAFigure, "", false},
      {"-Infinity", R::NotAFigure, "", false},
      {"0x10", R::NotAFigure, "", false},
      {"１２", R::NotAFigure, "", false},
      // Twelve digits before the point at most.
      {"999,999,999,999.99", R::Figure, "999999999999.99", false},
      {"-999999999999", R::Figure, "-999999999999", true},
      {"000999999999999", R::Figure, "000999999999999", true},
      {"1000000000000", R::BeyondBound, "", false},
      {"-1,000,000,000,000.5", R::BeyondBound, "", false},
      {std::string(309, '9'), R::BeyondBound, "", false},
  };
  for (const Case& c : cases) {
    const TypedFigure figure = ReadFigure(c.typed);
    EXPECT_EQ(figure.reading, c.reading) << c.typed;
    EXPECT_EQ(figure.plain, c.plain) << c.typed;
    EXPECT_EQ(figure.whole, c.whole) << c.typed;
    EXPECT_EQ(figure.value, c.reading == R::Figure ? std::strtod(c.plain.c_str(), nullptr) : 0.0)
        << c.typed;
  }
}

}  // namespace
}  // namespace koval::text
