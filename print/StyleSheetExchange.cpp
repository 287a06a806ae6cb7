/*
 * Copies a drawer's page setup into the style sheet's values and back again. ToPages fills the
 * values and hands out the column widths; Apply takes both, brings many of the numbers into range,
 * stores them in the drawer and paginates again if the rows per form changed. A column's on or off
 * state has no field of its own: it is a width of 0 in the record and an "X" mark in the sheet's
 * list. The widths therefore have to travel from ToPages to Apply beside the values, or columns
 * left on would lose theirs.
 */
#include "print/StyleSheetExchange.h"

#include <algorithm>

#include "print/SetupLimits.h"

namespace koval::pressroom {
namespace {

// Both marks are two characters long, so the column heads line up. Apply recognises an off column
// by the first character alone.
constexpr const char* kOffMark = "X ";
constexpr const char* kOnMark = "  ";

// The drawer may have fewer names than columns; a column without a name gets an empty head.
std::string ColumnHead(const CDraw& drawer, int column) {
  return column < static_cast<int>(drawer.m_columnNames.size()) ? drawer.m_columnNames[column] : "";
}

// Copies as many elements as from holds, so to must be at least as long. The two rows may be of
// different types.
template <class To, class From>
void CopyRow(To& to, const From& from) {
  std::copy(from.begin(), from.end(), to.begin());
}

}  // namespace

int StyleSheetExchange::ShownColumns(const CDraw& drawer, const PrintJob& job) {
  // The clamp keeps the loops over these columns inside the record's arrays of kMaxColumns. In
  // mode 7, 6 columns show as 5, and 0 stay 0.
  const int columns = std::clamp(drawer.m_nColumns, 0, kMaxColumns);
  return job.Mode == 7 ? std::max(0, columns - 1) : columns;
}

void StyleSheetExchange::ToPages(const CDraw& drawer, const PrintJob& job, PageStyleValues& style,
                                 FontPageValues& fonts, NotePositionValues& positions,
                                 Widths& widths) {
  const PageRecord& page = drawer.m_page;
  style.formsPerPage = page.formsPerPage;
  // The rows the operator chose; the record may hold the last page's longer layout.
  style.rowsPerForm = drawer.m_nRowsPerForm;
  style.rowHeight = page.rowHeight;
  style.moneyDigits = page.moneyDigits;
  style.financeLines = page.financeLines;
  style.unitCaptions = page.unitCaptions;
  style.doubleBorder = page.doubleBorder;
  style.pageNumber = page.pageNumber;
  style.pageCount = page.pageCount;
  style.separatorLines = page.separatorLines;
  style.omitEmptyRows = page.omitEmptyRows;
  style.totalsInLastRow = page.totalsInLastRow;
  style.bottomNotes = page.bottomNotes;
  style.topNotes = page.topNotes;
  style.printDate = page.printDate;
  style.capitalsRow = page.capitalsRow;
  style.customTitleOn = page.customTitleOn;
  style.customTitle = page.CustomTitle();
  style.timeWithMinutes = page.timeWithMinutes;
  style.leftShiftOn = drawer.m_noteOffsets.leftShiftOn;
  style.leftShift = drawer.m_noteOffsets.leftShift;
  style.startPage = drawer.m_nStartPage;
  style.columnCount = ShownColumns(drawer, job);
  style.printList.clear();
  style.capitalsList.clear();
  for (int c = 0; c < style.columnCount; ++c) {
    const std::string head = ColumnHead(drawer, c);
    // The same mark has two meanings: in the print list "X " is a column of width 0, in the
    // capitals list it is the chosen column.
    style.printList.push_back((page.columnWidths[c] == 0 ? kOffMark : kOnMark) + head);
    style.capitalsList.push_back((c == page.capitalsColumn ? kOffMark : kOnMark) + head);
  }
  style.capitalsColumn = page.capitalsColumn;
  // The whole array is kept, including columns the sheet does not show. A column that is off is
  // kept as 0, so its earlier width is not known here.
  widths = page.columnWidths;

  // The order is that of the entries in FontPageValues and must match the list in Apply, or fonts
  // would come back to the wrong record.
  const FontRecord* records[] = {&drawer.m_fontTitle, &drawer.m_fontSubtitle, &drawer.m_fontHead,
                                 &drawer.m_fontBody, &drawer.m_fontNote};
  for (int k = 0; k < FontPageValues::kEntries; ++k) {
    fonts.fonts[k] = records[k]->font;
    fonts.colours[k] = records[k]->textColour;
  }
  fonts.gridColour = page.gridColour;

  positions.labels = job.HeadLabels;
  positions.title = drawer.m_strTitle;
  positions.inUse = drawer.m_noteOffsets.headerPositionsOn;
  const NoteOffsetRecord& offsets = drawer.m_noteOffsets;
  if (positions.inUse) {
    CopyRow(positions.firstRow, offsets.first);
    CopyRow(positions.secondRow, offsets.second);
    CopyRow(positions.bottomRow, offsets.third);
  } else {
    // Rows not in use are handed over as 0, not as the -1 they start with.
    positions.firstRow = positions.secondRow = positions.bottomRow = {};
  }
}

// Besides the drawer this changes positions, whose rows are cleared when they are not in use. The
// style values stay as typed, so the drawer can hold a clamped number that differs from the one in
// style.
void StyleSheetExchange::Apply(CDraw& drawer, const PrintJob& job, const PageStyleValues& style,
                               const FontPageValues& fonts, NotePositionValues& positions,
                               const Widths& widths) {
  PageRecord& page = drawer.m_page;
  FontRecord* records[] = {&drawer.m_fontTitle, &drawer.m_fontSubtitle, &drawer.m_fontHead,
                           &drawer.m_fontBody, &drawer.m_fontNote};
  for (int k = 0; k < FontPageValues::kEntries; ++k) {
    records[k]->font = fonts.fonts[k];
    records[k]->textColour = fonts.colours[k];
  }
  page.gridColour = fonts.gridColour;

  // Typed numbers are brought into the ranges the up-down buttons offer: the layout divides by
  // them and sizes its forms from them.
  page.formsPerPage = SetupLimits::kFormsPerPage.Clamp(style.formsPerPage);
  const int rowsPerForm = SetupLimits::kRowsPerForm.Clamp(style.rowsPerForm);
  // The clamped number is compared: 60 typed over a current 50 becomes 50 and causes no new
  // pagination.
  const bool repaginate = rowsPerForm != drawer.m_nRowsPerForm;
  if (repaginate) {
    // Record and drawer are set together, and only on a change. Otherwise the record is left
    // alone, since its count may be that of a longer last page.
    page.rowsPerForm = drawer.m_nRowsPerForm = rowsPerForm;
    drawer.m_bRowsFollowPaper = false;
  }
  page.moneyDigits = SetupLimits::kMoneyDigits.Clamp(style.moneyDigits);
  page.omitEmptyRows = style.omitEmptyRows;
  page.totalsInLastRow = style.totalsInLastRow;
  page.bottomNotes = style.bottomNotes;
  page.topNotes = style.topNotes;
  page.timeWithMinutes = style.timeWithMinutes;
  page.printDate = style.printDate;
  page.capitalsRow = style.capitalsRow;
  page.customTitleOn = style.customTitleOn;
  page.SetCustomTitle(style.customTitle);
  drawer.m_noteOffsets.leftShiftOn = style.leftShiftOn;
  drawer.m_noteOffsets.leftShift = SetupLimits::kLeftShift.Clamp(style.leftShift);
  // Runs after SetCustomTitle, so the title is read back as the record holds it. Switching the
  // custom title off leaves the drawer's present title in place.
  if (page.customTitleOn) drawer.m_strTitle = page.CustomTitle();
  // With the capitals row off, the record keeps the column chosen before.
  if (style.capitalsRow == 1) page.capitalsColumn = style.capitalsColumn;
  page.doubleBorder = style.doubleBorder;
  page.separatorLines = style.separatorLines;
  page.financeLines = style.financeLines;
  page.unitCaptions = style.unitCaptions;
  page.pageNumber = style.pageNumber;
  page.pageCount = style.pageCount;
  // Page numbers start at 1 or later: a typed 0 or -3 becomes 1.
  drawer.m_nStartPage = std::max(1, style.startPage);
  // The list's size bounds the loop as well, in case it holds fewer entries than the drawer has
  // columns. Columns past the bound, such as the last in mode 7, keep their widths.
  const int columns =
      std::min<int>(ShownColumns(drawer, job), static_cast<int>(style.printList.size()));
  for (int c = 0; c < columns; ++c) {
    // An entry that is on starts with a blank, so a head that itself begins with X is not taken
    // for the mark.
    const bool off = !style.printList[c].empty() && style.printList[c][0] == 'X';
    // A column with width 120 stays 120 when on and becomes 0 when off. One that came with 0 and
    // is now on gets kRestoredWidth, 80.
    page.columnWidths[c] = off ? 0 : (widths[c] != 0 ? widths[c] : kRestoredWidth);
  }
  page.rowHeight = SetupLimits::kRowHeight.Clamp(style.rowHeight);

  NoteOffsetRecord& offsets = drawer.m_noteOffsets;
  offsets.headerPositionsOn = positions.inUse;
  if (positions.inUse) {
    CopyRow(offsets.first, positions.firstRow);
    CopyRow(offsets.second, positions.secondRow);
    CopyRow(offsets.third, positions.bottomRow);
  } else {
    // Only the sheet's values are cleared; the drawer's three rows keep what they held, with
    // headerPositionsOn telling that they are out of use.
    positions.firstRow = positions.secondRow = positions.bottomRow = {};
  }
  // Comes last so that the pages are laid out from the complete new setup, including the row
  // height and notes set above.
  if (repaginate) drawer.Paginate();
}

}  // namespace koval::pressroom
