/*
 * Checks the values of setup records against the ranges in SetupLimits and describes the first one
 * that fails. Nothing is corrected here: the records are read only, and the caller gets either a
 * text or nullopt. Values are tested in the order they are listed, so with several bad ones the
 * earliest is reported.
 */
#include "print/SetupLimits.h"

namespace koval::pressroom {
namespace {

// One value to test, with the words that name it in the report.
struct Limited {
  const char* name;
  int32_t value;
  Range range;
};

std::optional<std::string> FirstOutOfRange(std::initializer_list<Limited> values) {
  for (const Limited& v : values)
    if (!v.range.Holds(v.value)) return std::string(v.name) + " " + std::to_string(v.value);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> SetupLimits::CheckPage(const PageRecord& p) {
  // A zoom of 300 gives "zoom 300", and the later entries are not looked at.
  if (auto bad = FirstOutOfRange({
          {"zoom", p.zoomPercent, kZoom},
          {"forms per page", p.formsPerPage, kFormsPerPage},
          {"rows per form", p.rowsPerForm, kRowsPerForm},
          {"row height", p.rowHeight, kRowHeight},
          {"money digits", p.moneyDigits, kMoneyDigits},
          {"left margin", p.marginLeft, kLength},
          {"top margin", p.marginTop, kLength},
          {"right margin", p.marginRight, kLength},
          {"bottom margin", p.marginBottom, kLength},
          {"title band", p.titleBand, kLength},
          {"head band", p.headBand, kLength},
          {"table foot band", p.tableFootBand, kLength},
          {"footer band", p.footerBand, kLength},
          {"capitals column", p.capitalsColumn, kCapitalsColumn},
      }))
    return bad;
  // The widths are tested apart from the list because their text carries the column's index,
  // counted from 0: 10001 in the third column gives "column 2 width 10001". A width of 0 passes,
  // as it marks a column that is not printed.
  for (int c = 0; c < kMaxColumns; ++c)
    if (!kLength.Holds(p.columnWidths[c]))
      return "column " + std::to_string(c) + " width " + std::to_string(p.columnWidths[c]);
  return std::nullopt;
}

std::optional<std::string> SetupLimits::CheckFont(const FontRecord& f) {
  // Height and width share one range, which allows negative values.
  return FirstOutOfRange({{"font height", f.font.height, kFontHeight},
                          {"font width", f.font.width, kFontHeight},
                          {"font weight", f.font.weight, kFontWeight}});
}

std::optional<std::string> SetupLimits::CheckNoteOffsets(const NoteOffsetRecord& o) {
  if (!kLeftShift.Holds(o.leftShift)) return "left shift " + std::to_string(o.leftShift);
  // Pointers let one loop visit the three rows without copying them. An item of -1 is within
  // range.
  for (const NoteOffsetRecord::Places* places : {&o.first, &o.second, &o.third})
    for (int32_t item : *places)
      if (!kHeaderItem.Holds(item)) return "header item " + std::to_string(item);
  return std::nullopt;
}

}  // namespace koval::pressroom
