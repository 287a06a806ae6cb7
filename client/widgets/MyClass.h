#pragma once
// The client's copy of the number and date helper. It differs from the middle tier's in one
// member: an integer cell whose whole part is 0 (0.5, -0.4) shows a single blank where the
// middle tier answers "0".
#include <string>
#include <string_view>

#include "server/base/MyClass.h"

namespace koval::client {

class MyClass : public koval::MyClass {
 public:
  // Empty below 1e-9, " " when the whole part is 0, else the whole part (cut, not rounded) with
  // "," every three digits. Callers remove the commas of a grouped text first.
  std::string FormatInteger(std::string_view number) const;
};

}  // namespace koval::client
