#pragma once
// What the fonts and colours page decides without its widgets: which style and size entry a
// logical font shows, what choosing one does to it, and which family entry a face name selects.
#include <array>
#include <string>
#include <vector>

#include "print/FontRecord.h"

namespace koval::pressroom {

class FontPageRules {
 public:
  static constexpr std::array<int, 17> kSizes = {6,  8,  9,  10, 11, 12, 14, 16, 18,
                                                 20, 22, 24, 26, 28, 36, 48, 72};
  static constexpr std::array<const char*, 4> kStyles = {"规则", "粗体", "斜体", "粗斜体"};
  static constexpr std::array<const char*, 6> kOptions = {"标题", "副标题", "表头",
                                                          "表体", "注释",   "网格线"};
  static constexpr int kGridLinesOption = 5;

  // The platform's rounding multiply-divide: a × b / c to the nearest, halves away from zero.
  static int MulDiv(int a, int b, int c);

  // 0 规则, 1 粗体, 2 斜体, 3 粗斜体: any weight but 400 shows as bold.
  static int StyleIndex(const LogFont& font);
  static void ApplyStyle(LogFont& font, int styleIndex);
  // The first size not below the font's size in points; -1 when it is larger than them all.
  static int SizeIndex(const LogFont& font, int dpiY);
  static void ApplySize(LogFont& font, int sizeIndex, int dpiY);
  // The family entry of exactly that name; else the entry of the family that stands in for the
  // face when it is drawn (FontFaces.h); else 0 (also when there is no entry at all).
  static int FamilyIndex(const std::vector<std::string>& families, const std::string& face,
                         const std::string& standIn = "");
};

}  // namespace koval::pressroom
