/*
 * Lays out a sales invoice on top of CDrawAccountBook1, with column 6 as a money grid and fixed
 * rows under the goods. PrepareJob copies the top note and header values into members, marks the
 * money column and paginates, so it has to run before the drawing methods that read those members.
 * DrawTable lets the base draw the table first and then writes the fixed texts over it. Rows of
 * the form are counted from the lower edge of the head band in steps of RowHeight.
 */
#include "print/CDrawAccountBook2.h"

#include <algorithm>

#include "platform/text/RoundMoney.h"

namespace koval::pressroom {

CDrawAccountBook2::CDrawAccountBook2(PrintJob& job) : CDrawAccountBook1(job) {}

std::string CDrawAccountBook2::AmountInCapitals(double value) {
  std::string capitals = CDrawAccountBook1::AmountInCapitals(value);
  return capitals.starts_with(kYuanSign) ? capitals.substr(kYuanSign.size()) : capitals;
}

std::string CDrawAccountBook2::CurrencyText(const std::string& text) {
  std::optional<double> amount = ParseCurrency(text);
  if (!amount) return text;
  // The trimming relies on the rounded text having a decimal point: "1234.5000" becomes "1234.5",
  // and "100.0000" becomes "100." and then "100". Without a point, the loop would eat the zeros of
  // a whole number.
  std::string result = text::RoundMoneyText(*amount, 4);
  while (result.back() == '0') result.pop_back();
  if (result.back() == '.') result.pop_back();
  // A tiny negative amount can round to "-0.0000", which the trimming turns into "-0"; it is
  // written without the sign.
  return result == "-0" ? "0" : result;
}

int CDrawAccountBook2::PrepareJob() {
  m_strTopNote = m_job.TopNote;
  if (m_job.Mode != 0) {
    TakeColumnHeads();
    // Both mark arrays are cleared before they are set again, so marks from an earlier preparation
    // cannot survive. TakeDoubleHeads has to come after the clearing.
    m_moneyColumn.fill(0);
    m_doubleHeadMark.fill(0);
    m_moneyColumn[kMoneyColumn] = 1;
    if (!m_job.DoubleHeadNames.empty()) TakeDoubleHeads();
  }
  // FixedTexts hands these values to FitColumns as well as to the drawing, so they must be in
  // place before column widths are fitted.
  TakeHeaderTexts();
  Paginate();
  ReadInstallPath();
  return 1;
}

// Labels are matched whole, colon included. A label the job lacks leaves its member as it was, and
// when a label occurs twice the later value wins.
void CDrawAccountBook2::TakeHeaderTexts() {
  for (size_t k = 0; k < m_job.HeadLabels.size(); ++k) {
    const std::string& label = m_job.HeadLabels[k];
    const std::string value = m_job.HeadValue(static_cast<int>(k));
    if (label == "单号:") m_strBillNo = "NO. " + value;
    if (label == "付款方式:") m_strPayment = value;
    if (label == "运输方式:") m_strTransport = value;
    if (label == "运费承担:") m_strFreight = value;
    if (label == "录入人:") m_strEnteredBy = value;
  }
}

void CDrawAccountBook2::DefaultColumnWidths() {
  ScaledColumnWidths();
}

void CDrawAccountBook2::DrawBesideTitle(DeviceContext& dc, int right, int titleBottom,
                                        int titleHeight, bool draw) {
  DrawCellText(dc, m_strBillNo,
               {m_xLeft + 280, titleBottom - 110, right, titleBottom + titleHeight}, m_fontTitle,
               draw);
  if (draw) DrawDoubleUnderline(dc, right, titleBottom, titleHeight);
}

void CDrawAccountBook2::DrawDoubleUnderline(DeviceContext& dc, int right, int titleBottom,
                                            int titleHeight) {
  const int width = dc.TextWidth(m_strTitle, m_fontTitle.font);
  const int height = m_fontTitle.font.height;
  // Centres the title's width between the left edge and right: with 700 units of room and a title
  // 200 wide, x0 is 250 past m_xLeft. At a font height of 40 the lines then run from 180 to 390
  // past m_xLeft.
  const int x0 = m_xLeft + (right - m_xLeft - width) / 2;
  const int from = x0 - 70;
  const int to = x0 + width - height / 2 - 40;
  const Pen pen;
  // Both lines lie above titleBottom: at a title height of 48 they are 6 and 8 units above it.
  dc.Line({from, titleBottom - titleHeight / 8}, {to, titleBottom - titleHeight / 8}, pen);
  dc.Line({from, titleBottom - titleHeight / 6}, {to, titleBottom - titleHeight / 6}, pen);
}

bool CDrawAccountBook2::MoneyHeadBox(int column) const {
  return m_moneyColumn[column] != 0;
}

void CDrawAccountBook2::DrawMoneyColumns(DeviceContext& dc, const TableBox& table) {
  const Pen grid{m_page.gridColour, 1};
  // The money positions take the lowest third of the head band; a band of 60 puts lowerTop 40
  // units below the table's top.
  const int lowerTop = table.top + 2 * m_page.headBand / 3;
  for (int c = m_nFirstCol; c < m_nEndCol; ++c) {
    if (!m_moneyColumn[c]) continue;
    const Rect lower{m_colX[c], lowerTop, m_colX[c + 1], table.top + m_page.headBand};
    DrawMoneyCell(dc, kMoneyPositions, lower, m_fontHead, "", true, true);
    DrawFinanceLines(dc, kMoneyPositions, m_colX[c], lowerTop, m_colX[c + 1], table.bottom);
    dc.Line({m_colX[c], lowerTop}, {m_colX[c + 1], lowerTop}, grid);
  }
}

void CDrawAccountBook2::DrawColumnLines(DeviceContext& dc, const TableBox& table) {
  // Goods rows, the terms row and the signature row get column lines; the totals row only the
  // money column's left edge; the remarks cell none.
  const Pen grid{m_page.gridColour, 1};
  const int h = RowHeight();
  // Each pass draws the right edge of column t. The outer edge of the last column is left out.
  for (int t = m_nFirstCol; t + 1 < m_nEndCol; ++t) {
    const int x = m_colX[t + 1];
    // A marked column's line starts halfway down the head band, leaving the upper half undivided
    // for a caption over two columns.
    const int top = m_doubleHeadMark[t] ? table.top + m_page.headBand / 2 : table.top;
    const int end = ColumnLineBottom(t, table.page, table.bottom);
    // With h = 20 and end = 400 the pieces end at 302, run from 322 to 340 and from 382 to 400.
    // For t == 5, the money column's left edge, the first piece reaches 322 and so crosses the
    // totals row.
    dc.Line({x, top}, {x, t == 5 ? end - 4 * h + 2 : end - 5 * h + 2}, grid);
    dc.Line({x, end - 4 * h + 2}, {x, end - 3 * h}, grid);
    dc.Line({x, end - h + 2}, {x, end}, grid);
  }
}

Point CDrawAccountBook2::DrawTable(DeviceContext& dc, int x, int y, int page) {
  const Point corner = CDrawAccountBook1::DrawTable(dc, x, y, page);
  DrawFixedTexts(dc, y);
  return corner;
}

// Each entry gives column from and to, then row from and to, with the end excluded: rows 13 to 15
// make the remarks cell two rows high. Row 11 is missing because DrawTotalsLine fills it.
std::vector<CDrawAccountBook2::FixedText> CDrawAccountBook2::FixedTexts() const {
  return {
      {1, 2, 12, 13, "付款方式"},   {2, 3, 12, 13, m_strPayment},
      {3, 4, 12, 13, "运输方式"},   {4, 5, 12, 13, m_strTransport},
      {5, 6, 12, 13, "运费承担"},   {6, 7, 12, 13, m_strFreight},
      {1, 2, 13, 15, "备注:"},      {1, 2, 15, 16, "购货单位及经手人"},
      {3, 4, 15, 16, "开票经手人"}, {4, 5, 15, 16, m_strEnteredBy},
      {5, 6, 15, 16, "经理"},
  };
}

void CDrawAccountBook2::FitColumns() {
  CDrawAccountBook1::FitColumns();
  // The form's own texts in the terms and signature rows take the room they need too.
  for (const FixedText& fixed : FixedTexts()) {
    const int c = fixed.fromColumn;
    // A hidden column stays hidden, even if a fixed text belongs in it.
    if (c >= kMaxColumns || m_shownWidths[c] <= 0) continue;
    m_shownWidths[c] =
        std::max(m_shownWidths[c],
                 CellWidthFor(fixed.text, m_fontBody, (fixed.toRow - fixed.fromRow) * RowHeight()));
  }
}

void CDrawAccountBook2::DrawFixedTexts(DeviceContext& dc, int tableTop) {
  const int rowsTop = tableTop + m_page.headBand;
  const int h = RowHeight();
  for (const FixedText& fixed : FixedTexts())
    DrawCellText(dc, fixed.text,
                 {ColumnEdge(fixed.fromColumn), rowsTop + fixed.fromRow * h,
                  ColumnEdge(fixed.toColumn), rowsTop + fixed.toRow * h},
                 m_fontBody, true);
}

int CDrawAccountBook2::TotalsSlot(int slotCount, int formIndexOnPage) const {
  // The totals row of the page's first form sits in the invoice's totals row.
  if (!m_page.capitalsRow && formIndexOnPage == 0) return slotCount - 4;
  return CDrawAccountBook1::TotalsSlot(slotCount, formIndexOnPage);
}

void CDrawAccountBook2::DrawBodyRow(DeviceContext& dc, const std::vector<std::string>& cells,
                                    int row, const Rect& slot, int formIndexOnPage) {
  const bool lastRow = row == m_nRows - 1;
  const int capitalsColumn = m_page.capitalsColumn;
  const bool totalsRowOfInvoice = TotalsMode() && m_page.totalsInLastRow && !m_page.capitalsRow &&
                                  formIndexOnPage == 0 && lastRow;
  for (int c = 0; c < static_cast<int>(cells.size()) && c < m_nColumns; ++c) {
    if (m_colX[c + 1] <= m_colX[c]) continue;
    std::string text = cells[c];
    // With totalsInLastRow the capitals column is rewritten in every row, otherwise in the last
    // row alone.
    if (TotalsMode() && c == capitalsColumn && (m_page.totalsInLastRow || lastRow))
      text = CurrencyText(text);
    // The invoice's totals row keeps just the capitals column. The prefix goes on after
    // CurrencyText has parsed the figure, so "1234.50" becomes "1234.5" and then "C1234.5".
    if (totalsRowOfInvoice) text = c == capitalsColumn ? "C" + text : "";
    const Rect box{m_colX[c], slot.top, m_colX[c + 1], slot.bottom};
    const std::string shown = PreparedCellText(text);
    if (c == kMoneyColumn)
      DrawMoneyCell(dc, kMoneyPositions, box, m_fontBody, shown, false, true);
    else
      DrawBodyCell(dc, c, shown, box);
  }
}

void CDrawAccountBook2::DrawTotalsLine(DeviceContext& dc, int page) {
  if (!IsLastPage(page) || !TotalsMode()) return;
  std::optional<double> amount = ParseCurrency(TotalsFigures());
  // A total that does not parse as an amount leaves the caption standing alone.
  const std::string capitals = amount ? AmountInCapitals(*amount) : "";
  const int rowsTop = m_forms[0][2];
  const int h = RowHeight();
  m_fontNote.format = TextFormat::kLeft;
  const std::string line = "合计 " + capitals;
  // Row 11 is the totals row, and the box ends at the left edge of column 6, the money column.
  // With h = 20 it spans 225 to 245 below the top of the rows.
  DrawCellText(
      dc, line,
      NoteBox(line, {ColumnEdge(1), rowsTop + 11 * h + 5, ColumnEdge(6), rowsTop + 12 * h + 5}),
      m_fontNote, true);
}

void CDrawAccountBook2::DrawPageFrame(DeviceContext& dc, int x, int y, int endCol, int form,
                                      bool draw, int slot, int page) {
  const KeptNoteFormat kept(m_fontNote);
  DrawRowsAboveTable(dc, slot, -8, {.divisor = 5, .lastRight = true, .fifthSpansTable = true},
                     draw);
  DrawBottomRow(dc, slot, draw);
  DrawNoteFileLines(dc, slot, draw, -5, -15);
}

}  // namespace koval::pressroom
