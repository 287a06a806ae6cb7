/*
 * Shortens column lines on the last page of a totals job, joins header labels to their values and
 * places text in the band under a form's rows.
 */
#include "print/SheetDrawer.h"

namespace koval::pressroom {

SheetDrawer::SheetDrawer(PrintJob& job) : CDrawAccountBook4(job) {}

int SheetDrawer::ColumnLineBottom(int column, int page, int bottom) const {
  // Columns count from 0, so 2 is the third. With a row height of 20, a bottom of 500 becomes 482.
  if (IsLastPage(page) && TotalsMode() && column >= 2) return bottom - (RowHeight() - 2);
  return bottom;
}

std::string SheetDrawer::LabelledItem(const std::string& label) const {
  for (size_t k = 0; k < m_job.HeadLabels.size(); ++k)
    if (m_job.HeadLabels[k] == label) return label + m_job.HeadValue(static_cast<int>(k));
  return label;
}

Rect SheetDrawer::BottomBandPlace(int formIndexOnPage, int place) const {
  const int rowsEnd = m_forms[formIndexOnPage][3];
  // A table 600 wide has shares of 100: place 2 starts 200 from its left edge, and the rectangle
  // still runs to the table's right edge.
  const int share = (TableRight() - TableLeft()) / 6;
  return {TableLeft() + share * place, rowsEnd + 5, TableRight(), rowsEnd + 30};
}

}  // namespace koval::pressroom
