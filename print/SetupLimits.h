#pragma once
// The ranges the values of a page setup must lie in for a page to be laid out and drawn: the
// ranges the setting pages offer, and generous bounds for lengths the preview lets the operator
// drag. A setup file holding a value outside them was not written by this system (or was
// damaged) and is refused whole; values typed into the setting pages are brought into them
// (StyleSheetExchange).
#include <optional>
#include <string>

#include "print/FontRecord.h"
#include "print/NoteOffsetRecord.h"
#include "print/PageRecord.h"

namespace koval::pressroom {

struct Range {
  int lowest;
  int highest;
  bool Holds(long long value) const { return value >= lowest && value <= highest; }
  int Clamp(int value) const { return value < lowest ? lowest : value > highest ? highest : value; }
};

class SetupLimits {
 public:
  static constexpr Range kZoom{50, 200};
  static constexpr Range kFormsPerPage{1, 5};
  static constexpr Range kRowsPerForm{1, 50};
  static constexpr Range kRowHeight{10, 50};
  static constexpr Range kMoneyDigits{3, 18};
  static constexpr Range kLength{0, 10000};  // margins, bands and column widths
  static constexpr Range kCapitalsColumn{-1, kMaxColumns - 1};
  static constexpr Range kFontHeight{-500, 500};
  static constexpr Range kFontWeight{0, 1000};
  static constexpr Range kLeftShift{-10000, 10000};
  static constexpr Range kHeaderItem{-1, 999};

  // The first value out of range, as "<field> <value>"; nullopt when every value is in range.
  static std::optional<std::string> CheckPage(const PageRecord& page);
  static std::optional<std::string> CheckFont(const FontRecord& font);
  static std::optional<std::string> CheckNoteOffsets(const NoteOffsetRecord& offsets);
};

}  // namespace koval::pressroom
