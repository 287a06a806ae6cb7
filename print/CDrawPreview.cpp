// Editing the layout in the preview: handles on the page edges, hit tests and drags of column
// edges and band lines.
#include <cstdlib>

#include "print/CDraw.h"

namespace koval::pressroom {
namespace {

constexpr uint32_t kHandleColour = 0x0000FF;
constexpr uint32_t kPageFrameColour = 0x061B85;
constexpr int kTolerance = 3;
// Depth of the strips along the page's top and left edges in which a press can hit a handle.
constexpr int kStrip = 10;
// Drags that leave less than this either collapse a column or band to 0 or, for margins, are
// ignored.
constexpr int kSmallest = 5;

}  // namespace

void CDraw::DrawPreviewHandles(DeviceContext& dc, int left, int top, int right, int bottom) {
  // The end column is included because the last column's right edge needs a handle too.
  for (int c = m_nFirstCol; c <= m_nEndCol; ++c)
    dc.Ellipse({m_colX[c] - 3, top - 1, m_colX[c] + 3, top + 2}, kHandleColour);
  for (const BandLines& lines : m_forms)
    for (int y : lines) dc.Ellipse({left - 1, y - 3, left + 2, y + 3}, kHandleColour);
  dc.Frame({left, top, right, bottom}, Pen{kPageFrameColour, 2});
}

HitResult CDraw::HitTest(Point point, int pageLeft, int pageTop) const {
  if (point.y >= pageTop && point.y <= pageTop + kStrip) {
    // Hidden columns share an edge with their neighbour. With widths 80, 0, 0 the scan from the
    // right meets column 2 first, and the walk back over zero widths returns column 0. Index -1
    // stands for the left margin.
    for (int c = m_nEndCol - 1; c >= m_nFirstCol; --c) {
      if (std::abs(point.x - m_colX[c + 1]) > kTolerance) continue;
      int index = c;
      while (index >= m_nFirstCol && m_page.columnWidths[index] == 0) --index;
      return {0, index >= m_nFirstCol ? index : -1};
    }
    if (std::abs(point.x - (pageLeft + m_page.marginLeft)) <= kTolerance) return {0, -1};
  }
  if (point.x >= pageLeft && point.x <= pageLeft + kStrip) {
    for (size_t form = 0; form < m_forms.size(); ++form)
      for (int line = 0; line < kBandLines; ++line)
        if (line != 3 && std::abs(point.y - m_forms[form][line]) <= kTolerance)
          return {1, static_cast<int>(form) * kBandLines + line};
  }
  return {};
}

void CDraw::ApplyDrag(int kind, int index, int x, int y, int pageLeft, int pageTop) {
  if (kind == 0) ApplyColumnDrag(index, x, pageLeft);
  if (kind == 1) ApplyBandDrag(index, y, pageTop);
  if (m_nColumns <= 0) return;
  for (int c = 0; c < m_nColumns && c < kMaxColumns; ++c)
    if (m_page.columnWidths[c] != 0) return;
  // Every column hidden: start again from the built-in layout.
  LoadDefaults();
  DefaultColumnWidths();
}

void CDraw::ApplyColumnDrag(int index, int x, int pageLeft) {
  if (index >= 0) {
    if (index >= kMaxColumns) return;
    int width = x - m_colX[index];
    // A width that is too small or nearly the whole table is stored as 0, which hides the column.
    if (width < kSmallest || width > m_xRight - m_xLeft - 10) width = 0;
    m_page.columnWidths[index] = width;
    return;
  }
  if (x < pageLeft + kSmallest) return;
  // Pulling the left edge to the right reopens a hidden first column before it moves the margin:
  // from an edge at 100 to x = 130 gives a width of 30.
  if (m_nFirstCol < kMaxColumns && m_page.columnWidths[m_nFirstCol] == 0 &&
      x > m_colX[m_nFirstCol] + kSmallest) {
    m_page.columnWidths[m_nFirstCol] = x - m_colX[m_nFirstCol];
    return;
  }
  m_page.marginLeft = x - pageLeft;
}

void CDraw::ApplyBandDrag(int index, int y, int pageTop) {
  const int form = index / kBandLines;
  const int line = index % kBandLines;
  if (form < 0 || form >= static_cast<int>(m_forms.size())) return;
  const BandLines& L = m_forms[form];
  // Measured from 200, a y of 230 gives a band of 30 and a y of 203 gives 0.
  auto band = [y](int from) { return y - from < kSmallest ? 0 : y - from; };
  // The table's top stands below the title band by the room the notes above it need: the band
  // is what lies above that.
  const int above = RoomAboveTable();
  switch (line) {
    case 0:
      if (form != 0) return;
      // With the title band at 0, pulling down past the notes' room reopens it: L[0] = 100, above
      // = 20 and y = 150 give 30. Otherwise the drag sets the top margin.
      if (m_page.titleBand == 0 && y > L[0] + above + kSmallest)
        m_page.titleBand = y - L[0] - above;
      else if (y - pageTop >= kSmallest)
        m_page.marginTop = y - pageTop;
      return;
    case 1:
      if (m_page.headBand == 0 && y > L[1] + kSmallest)
        m_page.headBand = y - L[1];
      else
        m_page.titleBand = band(L[0] + above);
      return;
    case 2:
      m_page.headBand = band(L[1]);
      return;
    case 4:
      if (m_page.footerBand == 0 && y > L[4] + kSmallest)
        m_page.footerBand = y - L[4];
      else
        m_page.tableFootBand = band(L[3]);
      return;
    case 5:
      m_page.footerBand = band(L[4]);
      return;
    case 6:
      // A drag that would leave a smaller bottom margin is ignored, not stored as 0.
      if (y - L[5] >= kSmallest) m_page.marginBottom = y - L[5];
      return;
    default:
      return;  // the end of the rows follows from the rows and cannot be dragged
  }
}

}  // namespace koval::pressroom
