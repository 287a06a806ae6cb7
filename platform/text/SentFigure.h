#pragma once
// How a number the middle tier sends as text reads: a cell the database wrote for a double, a
// numeric or an integer ("12", "-0.5", "1234.5000", "1e-07", "-1.5e+20"), blanks around it
// allowed; an empty cell (a NULL, a sum over no rows) is 0. Anything else (a thousands mark, a
// unit, "NaN", "Infinity", a number past what a double holds) is no sent number: it is refused,
// never read as 0 or as the number it begins with. Typed figures follow their own rule
// (Figure.h), which has no exponents.
#include <optional>
#include <string>
#include <string_view>

namespace koval::text {

std::optional<double> ReadSentFigure(std::string_view sent);

// What the operator is told of a sent cell that is no number.
std::string NotASentFigureText(std::string_view sent);

}  // namespace koval::text
