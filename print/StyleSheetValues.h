#pragma once
// The values the pages of the style sheet "打印风格设置" show and hand back: the page style page
// (page 137), the fonts and colours page (page 139) and the note positions page (page 14006).
// The bottom notes page works on its note files alone and holds no such values.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "print/FontRecord.h"

namespace koval::pressroom {

struct PageStyleValues {
  int formsPerPage = 1;       // 1042
  int rowsPerForm = 12;       // 1043
  int rowHeight = 20;         // 1044
  int moneyDigits = 8;        // 1052
  int financeLines = 0;       // 1037
  int unitCaptions = 0;       // 1038
  int doubleBorder = 0;       // 1039
  int pageNumber = 0;         // 1040
  int pageCount = 0;          // 1064
  int separatorLines = 0;     // 1066
  int omitEmptyRows = 0;      // 14010
  int totalsInLastRow = 1;    // 14009
  int bottomNotes = 1;        // 14012
  int topNotes = 1;           // 14011
  int printDate = 1;          // 14013
  int capitalsRow = 0;        // 14014
  int customTitleOn = 0;      // 14015
  std::string customTitle;    // 14016
  int timeWithMinutes = 0;    // 14025
  int leftShiftOn = 0;        // 14017
  int leftShift = 0;          // 14021
  int startPage = 1;          // 1067
  std::string printDateText;  // 1068
  int columnCount = 0;
  // One entry per column: a two-character mark ("X " or two blanks) and the column's head.
  std::vector<std::string> printList;     // 1048: "X " for a column that is not printed
  std::vector<std::string> capitalsList;  // 1050: "X " for the capitals row's column
  int capitalsColumn = -1;
};

// Entry k: title, subtitle, column heads, body rows, notes.
struct FontPageValues {
  static constexpr int kEntries = 5;
  std::array<LogFont, kEntries> fonts{};
  std::array<uint32_t, kEntries> colours{};
  uint32_t gridColour = 0;
};

struct NotePositionValues {
  static constexpr int kPlaces = 5;
  using Row = std::array<int, kPlaces>;

  std::vector<std::string> labels;  // the job's header labels
  std::string title;
  int inUse = 0;
  Row firstRow{-1, -1, -1, -1, -1};   // above the table
  Row secondRow{-1, -1, -1, -1, -1};  // the second row above it
  Row bottomRow{-1, -1, -1, -1, -1};  // under it
};

}  // namespace koval::pressroom
