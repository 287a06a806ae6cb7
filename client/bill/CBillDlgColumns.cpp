// The bill grid's column widths: the definition's (or the operator's saved) widths widened to
// every text the grid holds, and the room the grid has beyond them shared out over the bill's
// columns. The widths before the share are the ones saved, so the share of a wide window is never
// taken into a narrower one.
#include <QHeaderView>
#include <QScrollBar>

#include "client/bill/BillColumn.h"
#include "client/bill/CBillDlg.h"
#include "client/shell/GridWidthFile.h"
#include "client/widgets/CTamselGrid.h"
#include "platform/ui/qt/ColumnFit.h"

namespace koval::client {

void CBillDlg::FitColumns(bool layout) {
  const int cols = m_Grid->Cols();
  if (layout || static_cast<int>(m_columnWidths.size()) != cols) {
    m_columnWidths.assign(cols, 0);
    for (int c = 0; c < cols; ++c) m_columnWidths[c] = m_Grid->ColWidth(c);
  }
  // The grid widens from the widths before the share, which it then gives back.
  m_settingWidths = true;
  for (int c = 0; c < cols; ++c) m_Grid->SetColWidth(c, m_columnWidths[c]);
  m_Grid->FitColumnsToTexts();
  for (int c = 0; c < cols; ++c) m_columnWidths[c] = m_Grid->ColWidth(c);
  m_settingWidths = false;
  ShowColumnWidths();
}

void CBillDlg::ShowColumnWidths() {
  if (m_columnWidths.empty()) return;
  // The table's columns stand right of the row header; a vertical scroll bar that may still come
  // keeps its room, so the shared widths never need a horizontal one.
  const QScrollBar* bar = m_Grid->verticalScrollBar();
  const int inView =
      m_Grid->width() - 2 * m_Grid->frameWidth() - m_Grid->verticalHeader()->width() -
      (bar->isVisible() ? bar->width() : m_Grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  int used = 0;
  for (int c = 1; c < static_cast<int>(m_columnWidths.size()); ++c) used += m_columnWidths[c];
  const std::vector<int> shown = ui::SharedOut(m_columnWidths, kFirstFieldColumn, inView - used);
  m_settingWidths = true;
  for (int c = 0; c < static_cast<int>(shown.size()); ++c)
    if (m_Grid->ColWidth(c) != shown[c]) m_Grid->SetColWidth(c, shown[c]);
  m_settingWidths = false;
}

void CBillDlg::OnColumnDragged(int tableCol, int pixels) {
  if (m_settingWidths) return;
  const int col = m_Grid->FixedCols() > 0 ? tableCol + 1 : tableCol;
  if (col >= 0 && col < static_cast<int>(m_columnWidths.size())) m_columnWidths[col] = pixels;
}

std::vector<int> CBillDlg::ColumnWidthsTwips() const {
  std::vector<int> twips;
  for (int c = 0; c < m_Grid->Cols(); ++c) {
    const bool fitted = c < static_cast<int>(m_columnWidths.size());
    twips.push_back(GridWidthFile::TwipsOf(fitted ? m_columnWidths[c] : m_Grid->ColWidth(c)));
  }
  return twips;
}

}  // namespace koval::client
