/*
 * Adapts SheetDrawer to delivery notes: it swaps two captions, fills a remark into the last row
 * and draws either a bottom note or a row of signatures. DrawPageFrame makes that last choice from
 * m_noteOffsets.headerPositionsOn, and with bottomNotes off neither appears.
 */
#include "print/CDrawAccountBook5.h"

namespace koval::pressroom {

CDrawAccountBook5::CDrawAccountBook5(PrintJob& job) : SheetDrawer(job) {}

std::string CDrawAccountBook5::HeadCaption(int column) const {
  std::string caption = SheetDrawer::HeadCaption(column);
  // The second page setup serves the delivery notes of another kind of goods.
  if (m_job.ActivePageSetup == 2) {
    if (caption == "高度") return "型号";
    if (caption == "柱数") return "米数";
  }
  return caption;
}

void CDrawAccountBook5::DrawFormExtras(DeviceContext& dc, int formNumber, int formIndexOnPage) {
  // The remark shares the row that holds the totals, so it needs totals in the last row and no
  // separate capitals row. Of all forms, the one holding the last data row gets it.
  if (!TotalsMode() || !m_page.totalsInLastRow || m_page.capitalsRow) return;
  if (!HoldsLastRow(formNumber)) return;
  const Rect slot = SlotBox(formIndexOnPage, m_page.rowsPerForm, 0, 0);
  m_fontBody.format = m_job.ColumnFormat(1);
  DrawCellText(dc, "备    注", {ColumnEdge(1), slot.top, ColumnEdge(2), slot.bottom}, m_fontBody,
               true);
  m_fontBody.format = m_job.ColumnFormat(2);
  // The text stops at the left edge of the last column: with 8 columns it runs over columns 2 to 6
  // and leaves column 7 free.
  DrawCellText(dc, m_job.DaWeiText,
               {ColumnEdge(2), slot.top, ColumnEdge(m_nColumns - 1), slot.bottom}, m_fontBody,
               true);
}

std::optional<Rect> CDrawAccountBook5::PageNumberBox(int page) const {
  const int shift = LeftShift();
  return Rect{m_rcPage.right - 235 - shift, m_rcPage.top + 15, m_rcPage.right - 105 - shift,
              m_rcPage.top + 35};
}

void CDrawAccountBook5::DrawSignatureLine(DeviceContext& dc, int formIndexOnPage, bool draw) {
  const std::string places[] = {"客户签字:",
                                "库管签字:",
                                "司机签字:",
                                "门卫签字:",
                                LabelledItem("部门职员:"),
                                LabelledItem("录入人:")};
  // The index is also the place in the bottom band, so the order of the array is the order on
  // paper, and the bound must match its six entries.
  for (int j = 0; j < 6; ++j)
    DrawNote(dc, places[j], BottomBandPlace(formIndexOnPage, j), TextFormat::kLeft, draw);
}

void CDrawAccountBook5::DrawPageFrame(DeviceContext& dc, int x, int y, int endCol, int form,
                                      bool draw, int slot, int page) {
  const KeptNoteFormat kept(m_fontNote);
  DrawHeaderBands(dc, slot, draw);
  if (m_page.bottomNotes) {
    if (!m_noteOffsets.headerPositionsOn)
      DrawNote(dc, m_job.BottomNote, BottomBandPlace(slot, 0), TextFormat::kLeft, draw);
    else
      DrawSignatureLine(dc, slot, draw);
  }
  DrawNoteFileLines(dc, slot, draw, 0, 0);
}

}  // namespace koval::pressroom
