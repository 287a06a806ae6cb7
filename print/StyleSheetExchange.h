#pragma once
// What the style sheet copies between the chosen drawer and its pages: the page setup into the
// pages before the sheet opens, and the pages' values back into the drawer after OK. Nothing is
// written to a file here; the drawer keeps the changes until a setup is saved.
#include <array>

#include "print/CDraw.h"
#include "print/PrintJob.h"
#include "print/StyleSheetValues.h"

namespace koval::pressroom {

class StyleSheetExchange {
 public:
  using Widths = std::array<int32_t, kMaxColumns>;

  // The columns the sheet shows: all of the drawer's but the last in mode 7.
  static int ShownColumns(const CDraw& drawer, const PrintJob& job);

  // Fills the values from the drawer and keeps its column widths in widths.
  static void ToPages(const CDraw& drawer, const PrintJob& job, PageStyleValues& style,
                      FontPageValues& fonts, NotePositionValues& positions, Widths& widths);
  // Copies the values into the drawer (repaginating when the rows per form changed); the
  // positions' values become 0 when they are not in use.
  static void Apply(CDraw& drawer, const PrintJob& job, const PageStyleValues& style,
                    const FontPageValues& fonts, NotePositionValues& positions,
                    const Widths& widths);

  // A column switched back on gets this width when it had none.
  static constexpr int32_t kRestoredWidth = 80;
};

}  // namespace koval::pressroom
