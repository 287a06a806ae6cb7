#include "client/widgets/MyClass.h"

#include <cmath>
#include <cstdlib>

#include "platform/text/Trim.h"

namespace koval::client {

std::string MyClass::FormatInteger(std::string_view number) const {
  const std::string text(number);
  if (std::fabs(std::strtod(text.c_str(), nullptr)) < 1e-9) return {};
  const int whole = text::LeadingInt(text);
  if (whole == 0) return " ";
  // The middle tier's helper groups the same whole part the same way.
  return koval::MyClass::FormatInteger(std::to_string(whole));
}

}  // namespace koval::client
