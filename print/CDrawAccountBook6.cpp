/*
 * Prints one part of a material-issue sheet, chosen by RanQi2, RanQi3 and RanQi4. DrawsColumn and
 * ItemCopies filter columns and header items for that part, while the other overrides drop the
 * page number, totals line or note file lines where the part does without them.
 */
#include "print/CDrawAccountBook6.h"

#include <algorithm>
#include <iterator>

namespace koval::pressroom {
namespace {

// The sheet's own labels; the third part prints the first three.
const std::string kSheetLabels[] = {"出库日期:", "出料仓库:", "发料人:", "主管:", "材料会计:"};

bool IsSheetLabel(const std::string& label, size_t among) {
  // The search stops after the first among labels, so among must not exceed the array's five.
  return std::find(std::begin(kSheetLabels), std::begin(kSheetLabels) + among, label) !=
         std::begin(kSheetLabels) + among;
}

}  // namespace

CDrawAccountBook6::CDrawAccountBook6(PrintJob& job) : SheetDrawer(job) {}

bool CDrawAccountBook6::DrawsColumn(int c) const {
  // The first flag that is on decides, so the parts do not combine here. With none on, no column
  // is drawn.
  if (m_job.RanQi2 == 1) return c < 7 || c > 15;
  if (m_job.RanQi3 == 1) return (c >= 7 && c <= 13) || c >= 17;
  if (m_job.RanQi4 == 1) return c >= 7 && c <= 15;
  return false;
}

int CDrawAccountBook6::ItemCopies(const std::string& label) const {
  // Here the flags add up: with RanQi3 and RanQi4 both on, "发料人:" counts 2 and "主管:" counts 1.
  int copies = 0;
  if (m_job.RanQi2 == 1 && !IsSheetLabel(label, 5)) ++copies;
  if (m_job.RanQi3 == 1 && IsSheetLabel(label, 3)) ++copies;
  if (m_job.RanQi4 == 1 && IsSheetLabel(label, 5)) ++copies;
  return copies;
}

std::optional<Rect> CDrawAccountBook6::PageNumberBox(int page) const {
  if (PrintsOntoForm()) return std::nullopt;
  return SheetDrawer::PageNumberBox(page);
}

void CDrawAccountBook6::DrawTotalsLine(DeviceContext& dc, int page) {
  if (m_job.RanQi4 == 1) SheetDrawer::DrawTotalsLine(dc, page);
}

void CDrawAccountBook6::DrawPageFrame(DeviceContext& dc, int x, int y, int endCol, int form,
                                      bool draw, int slot, int page) {
  const KeptNoteFormat kept(m_fontNote);
  DrawHeaderBands(dc, slot, draw);
  if (m_page.bottomNotes) {
    const Rect band = BottomBandPlace(slot, 0);
    if (!m_noteOffsets.headerPositionsOn) {
      DrawNote(dc, m_job.BottomNote, band, TextFormat::kLeft, draw);
    } else {
      DrawItemRow(dc, m_noteOffsets.third, band.top, band.bottom,
                  {.divisor = 6, .lastRight = false, .fifthSpansTable = false}, draw);
      if (m_job.RanQi2 == 1)
        DrawNote(dc, "收料:      ", BottomBandPlace(slot, 5), TextFormat::kRight, draw);
    }
  }
  if (!PrintsOntoForm()) DrawNoteFileLines(dc, slot, draw, 0, 0);
}

}  // namespace koval::pressroom
