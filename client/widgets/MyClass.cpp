#include "client/widgets/MyClass.h"

#include <cmath>
#include <cstdlib>

#include "platform/text/Figure.h"

namespace koval::client {

std::string MyClass::FormatInteger(std::string_view number) const {
  const double value = text::ShownFigure(number);
  if (std::fabs(value) < 1e-9) return {};
  const long long whole = static_cast<long long>(std::trunc(value));
  if (whole == 0) return " ";
  // The middle tier's helper groups the same whole part the same way.
  return koval::MyClass::FormatInteger(std::to_string(whole));
}

}  // namespace koval::client
