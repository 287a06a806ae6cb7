/*
 * Fills the one global FontFamilies from Qt's font database; lives must not overlap, since the
 * first to end empties the list for both.
 */
#include "print/CEnumFonts.h"

#include <QFontDatabase>

namespace koval::pressroom {

std::vector<LogFont> FontFamilies;

CEnumFonts::CEnumFonts() {
  FontFamilies.clear();
  for (const QString& family : QFontDatabase::families()) {
    LogFont font;
    font.height = -12;
    font.weight = 400;
    font.charSet = 134;
    font.SetFaceName(family.toStdString());
    FontFamilies.push_back(font);
  }
}

CEnumFonts::~CEnumFonts() {
  FontFamilies.clear();
}

}  // namespace koval::pressroom
