#pragma once
// The one range of a bill's discount rate, a percent of the price paid: the dialog that asks for
// it and the discount that applies it refuse the same rates with the same words.

namespace koval::client {

inline constexpr const char* kDiscountRateRange = "打折比率必须大于0并且小于100!";

// Nothing at or below 0 is a price, and 100 or more leaves the price as it is or raises it.
inline bool DiscountRateAllowed(double rate) {
  return rate > 0 && rate < 100;
}

}  // namespace koval::client
