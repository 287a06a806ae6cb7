/*
 * Adds two note rows above the table to the pages of CDrawAccountBook1, then the bottom row and
 * the note file lines.
 */
#include "print/CDrawAccountBook4.h"

namespace koval::pressroom {

CDrawAccountBook4::CDrawAccountBook4(PrintJob& job) : CDrawAccountBook1(job) {}

void CDrawAccountBook4::DefaultColumnWidths() {
  ScaledColumnWidths();
}

std::vector<CDrawAccountBook1::NoteRow> CDrawAccountBook4::RowsAboveTable() const {
  // Each text is paired with the address of its offsets in this object, so the rows must not
  // outlive the drawer.
  return {{m_strTopNote, &m_noteOffsets.first}, {m_job.MulHeadText, &m_noteOffsets.second}};
}

void CDrawAccountBook4::DrawHeaderBands(DeviceContext& dc, int formIndexOnPage, bool draw) {
  DrawRowsAboveTable(dc, formIndexOnPage, 0, {}, draw);
}

void CDrawAccountBook4::DrawPageFrame(DeviceContext& dc, int x, int y, int endCol, int form,
                                      bool draw, int slot, int page) {
  const KeptNoteFormat kept(m_fontNote);
  DrawHeaderBands(dc, slot, draw);
  DrawBottomRow(dc, slot, draw);
  DrawNoteFileLines(dc, slot, draw, 0, 0);
}

}  // namespace koval::pressroom
