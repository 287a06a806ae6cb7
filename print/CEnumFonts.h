#pragma once
// The installed font families, as the fonts page offers them: FontFamilies holds one logical
// font per family while a CEnumFonts lives; making one fills it afresh, destroying it empties it.
#include <vector>

#include "print/FontRecord.h"

namespace koval::pressroom {

extern std::vector<LogFont> FontFamilies;

class CEnumFonts {
 public:
  CEnumFonts();
  ~CEnumFonts();
  CEnumFonts(const CEnumFonts&) = delete;
  CEnumFonts& operator=(const CEnumFonts&) = delete;
};

}  // namespace koval::pressroom
