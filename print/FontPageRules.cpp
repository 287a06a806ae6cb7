/*
 * Turns a logical font into list entries of the font page and a chosen entry back into font
 * fields, with point sizes converted through MulDiv. A style or size index out of range leaves the
 * font as it is.
 */
#include "print/FontPageRules.h"

#include <cstdlib>

namespace koval::pressroom {

int FontPageRules::MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const long long product = static_cast<long long>(a) * b;
  const long long half = std::llabs(c) / 2;
  // Integer division cuts towards zero, so the sign is set aside and half the divisor added: -5 ×
  // 1 / 2 gives (5 + 1) / 2 = 3, then -3.
  const bool negative = (product < 0) != (c < 0);
  const long long magnitude = (std::llabs(product) + half) / std::llabs(c);
  return static_cast<int>(negative ? -magnitude : magnitude);
}

int FontPageRules::StyleIndex(const LogFont& font) {
  const bool bold = font.weight != 400;
  return font.italic ? (bold ? 3 : 2) : (bold ? 1 : 0);
}

void FontPageRules::ApplyStyle(LogFont& font, int styleIndex) {
  if (styleIndex < 0 || styleIndex > 3) return;
  font.weight = styleIndex == 1 || styleIndex == 3 ? 700 : 400;
  font.italic = styleIndex >= 2 ? 1 : 0;
}

int FontPageRules::SizeIndex(const LogFont& font, int dpiY) {
  // At 96 dpi height -16 is 12 points, entry 5; a positive height gives negative points and entry
  // 0.
  const int points = MulDiv(-font.height, 72, dpiY);
  for (size_t i = 0; i < kSizes.size(); ++i)
    if (kSizes[i] >= points) return static_cast<int>(i);
  return -1;
}

void FontPageRules::ApplySize(LogFont& font, int sizeIndex, int dpiY) {
  if (sizeIndex < 0 || sizeIndex >= static_cast<int>(kSizes.size())) return;
  font.height = -MulDiv(kSizes[sizeIndex], dpiY, 72);
}

int FontPageRules::FamilyIndex(const std::vector<std::string>& families, const std::string& face,
                               const std::string& standIn) {
  for (const std::string& name : {face, standIn})
    for (size_t i = 0; i < families.size() && !name.empty(); ++i)
      if (families[i] == name) return static_cast<int>(i);
  return 0;
}

}  // namespace koval::pressroom
