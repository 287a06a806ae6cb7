#pragma once
// How a typed figure reads, wherever one is typed or sent: in every grid of the client and by
// every writer of the middle tier. Blanks around it, a sign, digits written plain or in groups of
// three after thousands marks ("12,345.6"), a decimal part. A blank figure is 0. Anything else is
// no figure and is refused, never cut to the number it begins with. A figure has kFigureDigits
// digits before its decimal point at most; a larger one (10^12 or more) is refused too: a
// period's sums of quantities times prices stay far inside what a double, and so every sum the
// reports take, can carry.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace koval::text {

// The most digits a figure has before its decimal point.
inline constexpr int kFigureDigits = 12;

enum class FigureReading { Figure, NotAFigure, BeyondBound };

struct TypedFigure {
  FigureReading reading = FigureReading::NotAFigure;
  // The figure; 0 unless it is one.
  double value = 0;
  // Written without a decimal point: what an integer column takes.
  bool whole = false;
  // The figure as the database is given it: no blanks, thousands marks or "+"; "0" for a blank.
  std::string plain;

  bool IsFigure() const { return reading == FigureReading::Figure; }
};

TypedFigure ReadFigure(std::string_view typed);
// The figure a text shows where it was written by the rule or typed and checked by it (a grid's
// cell, a total, a file's field): read by the same rule, a figure beyond the bound (a total of
// many rows) included; 0 for a text that is no figure.
double ShownFigure(std::string_view shown);
// A whole figure within the range of an int32 (an id, a count, a year typed or sent as text);
// nullopt for anything else, a blank text included.
std::optional<int32_t> ReadInteger(std::string_view typed);
// A typed amount that must be given (a filter's bound, a count, a rate): the figure; nullopt for
// a blank text and for anything the rule refuses.
std::optional<double> ReadAmount(std::string_view typed);
// A figure sent as a number: finite and below 10^kFigureDigits in magnitude.
bool WithinFigureBound(double value);

// What a person is told of a typed figure beyond the bound.
std::string BeyondBoundText();

// A figure as a message names it: rounded to eight decimals as money is (RoundMoney.h), without
// the zeros after its last decimal ("2.75", "3000000000").
std::string FigureText(double value);

}  // namespace koval::text
