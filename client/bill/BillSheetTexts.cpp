/*
 * Turns the bill's grid and head into three kinds of text: the strings of a print job, an export
 * file and the rows of a template. All three read the grid cell by cell and leave out column 0,
 * the current-row marker. Print and export also take the head slots by fixed position, 0 and 1 at
 * the top, 2 and 3 at the bottom, 4 to 7 in the second row, and pass over a slot that does not
 * exist.
 */
#include "client/bill/BillSheetTexts.h"

#include <cstdio>

#include "common/BillTemplateText.h"
#include "platform/text/Trim.h"

namespace koval::client {
namespace {

constexpr std::string_view kTab = "\t";
constexpr std::string_view kCrLf = "\r\n";

// A list shorter than eight slots is allowed: a missing slot reads as one that does not exist. The
// static empty slot keeps the returned reference valid.
const HeadSlotText& Slot(const BillHeadTexts& head, size_t k) {
  static const HeadSlotText none;
  return k < head.slotTexts.size() ? head.slotTexts[k] : none;
}

// Collects the print job's head items: each goes into one note and into the header lists.
struct HeadItems {
  BillPrintTexts& texts;
  // Note and lists are filled together, so labels and values stay paired by position. An empty
  // value still adds its "\t;", or the later values would shift against their labels.
  void Add(std::string& note, const std::string& prefix, const std::string& label,
           const std::string& value) {
    note += prefix + label + value;
    texts.headerLabels += label + "\t;";
    texts.headerValues += value + "\t;";
  }
};

}  // namespace

std::string DailyNumberText(int dailyNumber) {
  // Serials start at 1: 0 is a bill the date never numbered, and a made-up "000" would mislead.
  if (dailyNumber <= 0) return {};
  char buffer[24];
  // 7 gives "007", 999 gives "999" and 1000 gives "1000".
  std::snprintf(buffer, sizeof buffer, dailyNumber <= 999 ? "%03d" : "%d", dailyNumber);
  return buffer;
}

BillPrintTexts MakePrintTexts(const GridTexts& grid, bool twoHeaderRows,
                              const std::vector<int>& alignCodes, const BillHeadTexts& head,
                              int dailyNumber) {
  BillPrintTexts texts;
  // With two header rows the column heads come from row 1 and the data starts at row 2; with one,
  // from row 0 and row 1.
  const int headerRow = twoHeaderRows ? 1 : 0;
  for (int c = 1; c < grid.Cols(); ++c) texts.columnHeads += grid.Text(headerRow, c) + "\t";
  for (int r = headerRow + 1; r < grid.Rows(); ++r) {
    for (int c = 1; c < grid.Cols(); ++c) texts.bodyRows += grid.Text(r, c) + "\t";
    // Each cell has already added its own tab, so a row ends in "\t\t;".
    texts.bodyRows += "\t;";
  }
  // The leading 4 (centre) is for the row number column, which alignCodes does not cover. Codes 1
  // and 7 thus give "4,1,7".
  texts.alignments = "4";
  for (int code : alignCodes) texts.alignments += "," + std::to_string(code);

  HeadItems items{texts};
  const HeadSlotText& first = Slot(head, 0);
  if (first.exists)
    items.Add(texts.topNote, first.isEdit ? "" : "      ", first.label, first.value);
  const HeadSlotText& second = Slot(head, 1);
  if (second.exists)
    items.Add(texts.topNote, second.isEdit ? "       " : "      ", second.label, second.value);
  items.Add(texts.topNote, "      ", "日期:", head.date);
  items.Add(texts.topNote, "      ", "单号:", head.number);
  items.Add(texts.topNote, "      ", "当日单号:", DailyNumberText(dailyNumber));
  if (head.secondRow)
    for (size_t k = 4; k < 8; ++k)
      if (const HeadSlotText& s = Slot(head, k); s.exists)
        items.Add(texts.secondRowNote, " ", s.label, s.value);
  for (size_t k = 2; k < 4; ++k)
    if (const HeadSlotText& s = Slot(head, k); s.exists)
      items.Add(texts.bottomNote, " ", s.label, s.value);
  items.Add(texts.bottomNote, " ", "审核人:", head.auditor);
  items.Add(texts.bottomNote, " ", "录入人:", head.recorder);
  return texts;
}

std::string MakeExportText(const GridTexts& grid, const std::string& billName,
                           const BillHeadTexts& head) {
  // Joins two slots on one line. When neither exists the result is empty, but the caller still
  // writes the line end, so the number of head lines stays fixed.
  auto slotTexts = [&](size_t a, size_t b) {
    std::string line;
    for (size_t k : {a, b})
      if (const HeadSlotText& s = Slot(head, k); s.exists) line += "      " + s.label + s.value;
    return line;
  };
  std::string text = billName + std::string(kCrLf);
  text += "日期:" + head.date + "      单号:" + head.number + slotTexts(0, 1) + std::string(kCrLf);
  text += slotTexts(4, 5) + std::string(kCrLf);
  text += slotTexts(6, 7) + std::string(kCrLf);
  // Starts at row 0: unlike the print texts, the export carries every header row and has no
  // separate column heads.
  for (int r = 0; r < grid.Rows(); ++r) {
    for (int c = 1; c < grid.Cols(); ++c) {
      if (c > 1) text += kTab;
      text += grid.Text(r, c);
    }
    text += kCrLf;
  }
  text +=
      slotTexts(2, 3) + " 审核人:" + head.auditor + " 录入人:" + head.recorder + std::string(kCrLf);
  return text;
}

std::string MakeTemplateGridText(const GridTexts& grid, bool twoHeaderRows) {
  TemplateRows rows;
  for (int r = twoHeaderRows ? 2 : 1; r < grid.Rows(); ++r) {
    // The row starts with one empty cell in place of the marker column, so a cell's index in the
    // template equals its grid column.
    std::vector<std::string>& cells = rows.emplace_back(1);
    for (int c = 1; c < grid.Cols(); ++c) cells.emplace_back(text::Trim(grid.Text(r, c)));
  }
  return WriteTemplateRows(rows);
}

}  // namespace koval::client
