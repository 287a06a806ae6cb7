#pragma once
// The texts the bill window makes of the bill on screen for printing, exporting and templates:
// built from the grid's texts and the head slotTexts as the window shows them, without widgets.
#include <string>
#include <string_view>
#include <vector>

#include "client/bill/GridTexts.h"

namespace koval::client {

// A head slot as it shows: its label ("名称:") and the text of its edit or combo; a slot whose
// control was never made adds nothing.
struct HeadSlotText {
  bool exists = false;
  bool isEdit = false;
  std::string label;
  std::string value;
};

// What the head of a bill shows besides the slotTexts.
struct BillHeadTexts {
  std::vector<HeadSlotText> slotTexts;  // 8
  std::string date;                     // "%04d-%02d-%02d"
  std::string number;                   // edit 1092
  std::string auditor;                  // edit 1032
  std::string recorder;                 // edit 1012
  bool secondRow = false;
};

// The texts of a print job, in the order the printing engine takes them.
struct BillPrintTexts {
  std::string columnHeads;
  std::string bodyRows;
  std::string alignments;
  std::string topNote;
  std::string bottomNote;
  std::string secondRowNote;
  std::string headerLabels;
  std::string headerValues;
};

// alignCodes: one code per body field. dailyNumber: the bill's serial within its date.
BillPrintTexts MakePrintTexts(const GridTexts& grid, bool twoHeaderRows,
                              const std::vector<int>& alignCodes, const BillHeadTexts& head,
                              int dailyNumber);

// "%03d" up to 999, "%d" above; blank for 0 (no serial).
std::string DailyNumberText(int dailyNumber);

// The export file's text (UTF-8; written in GBK): the head, every grid row, the tail.
std::string MakeExportText(const GridTexts& grid, const std::string& billName,
                           const BillHeadTexts& head);

// The rows of a template (common/BillTemplateText): every row from the first data row to the
// total row, each its cells trimmed.
std::string MakeTemplateGridText(const GridTexts& grid, bool twoHeaderRows);

}  // namespace koval::client
