#include "print/CDrawAccountBook4.h"

namespace koval::pressroom {

CDrawAccountBook4::CDrawAccountBook4(PrintJob& job) : CDrawAccountBook1(job) {}

void CDrawAccountBook4::DefaultColumnWidths() {
  ScaledColumnWidths();
}

void CDrawAccountBook4::DrawHeaderBands(DeviceContext& dc, int formIndexOnPage, bool draw) {
  if (!m_page.topNotes) return;
  const int tableTop = m_forms[formIndexOnPage][1];
  const Rect upper{TableLeft(), tableTop - 40, TableRight(), tableTop - 20};
  const Rect lower{TableLeft(), tableTop - 20, TableRight(), tableTop};
  if (!m_noteOffsets.headerPositionsOn) {
    DrawNote(dc, m_strTopNote, upper, TextFormat::kLeft, draw);
    DrawNote(dc, m_job.MulHeadText, lower, TextFormat::kLeft, draw);
    return;
  }
  DrawItemRow(dc, m_noteOffsets.first, upper.top, upper.bottom, {}, draw);
  DrawItemRow(dc, m_noteOffsets.second, lower.top, lower.bottom, {}, draw);
}

void CDrawAccountBook4::DrawPageFrame(DeviceContext& dc, int x, int y, int endCol, int form,
                                      bool draw, int slot, int page) {
  const KeptNoteFormat kept(m_fontNote);
  DrawHeaderBands(dc, slot, draw);
  DrawBottomRow(dc, slot, draw);
  DrawNoteFileLines(dc, slot, draw, 0, 0);
}

}  // namespace koval::pressroom
