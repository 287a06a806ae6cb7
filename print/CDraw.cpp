#include "print/CDraw.h"

#include <algorithm>
#include <ctime>

#include "print/SetupLimits.h"

namespace koval::pressroom {
namespace {

TimeOfDay LocalTimeOfDay() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_hour, local.tm_min};
}

constexpr uint32_t kGuideColour = 0xDCDCDC;
constexpr uint32_t kSeparatorColour = 0xFF00FF;

}  // namespace

CDraw::CDraw(PrintJob& job) : m_job(job), m_clock(LocalTimeOfDay) {}

CDraw::~CDraw() = default;

void CDraw::Paginate() {}
void CDraw::DrawRows(DeviceContext&, int, int, int) {}
Point CDraw::DrawTable(DeviceContext&, int, int, int) {
  return {0, 0};
}
Point CDraw::MeasureTitle(DeviceContext&, int, int, int, int, bool) {
  return {0, 0};
}
int CDraw::PrepareJob() {
  return 1;
}
void CDraw::SelectPage(int) {}

// Files and setting pages are checked; these bounds keep the layout whole whatever the records
// were given by other ways.
int CDraw::FormsPerPage() const {
  return SetupLimits::kFormsPerPage.Clamp(m_page.formsPerPage);
}
int CDraw::ChosenRowsPerForm() const {
  return SetupLimits::kRowsPerForm.Clamp(m_nRowsPerForm);
}

int CDraw::ColumnEdge(int k) const {
  return m_colX[std::clamp(k, 0, m_nColumns)];
}

int CDraw::RowsPerFormOfPage(int page) const {
  // Always from the chosen value: a layout of the last page must not carry over to the next
  // page or to the next copy.
  int rows = ChosenRowsPerForm();
  bool delivery = m_job.DaWei != 0;
  if (IsLastPage(page)) {
    if (m_page.omitEmptyRows) {
      rows = m_nRows - (m_nPages - 1) * rows * FormsPerPage();
      if ((TotalsMode() && m_page.capitalsRow) || delivery) ++rows;
    } else if (TotalsMode() && (m_page.capitalsRow || delivery)) {
      ++rows;
    }
  }
  if (m_job.Extra == 1) rows += 4;
  return rows;
}

int CDraw::LayoutPage(int left, int top, int right, int bottom, int page) {
  m_xLeft = left + m_page.marginLeft - LeftShift();
  m_rcPage = {left, top, right, bottom};
  m_xRight = right - m_page.marginRight;

  m_colX.fill(0);
  m_colX[0] = m_xLeft;
  for (int k = 1; k <= m_nColumns && k <= kMaxColumns; ++k)
    m_colX[k] = m_colX[k - 1] + m_page.columnWidths[k - 1];

  m_nRowsSaved = m_page.rowsPerForm;
  m_page.rowsPerForm = RowsPerFormOfPage(page);

  m_forms.assign(FormsPerPage(), BandLines{});
  int y = top + m_page.marginTop;
  for (BandLines& lines : m_forms) {
    lines[0] = y;
    lines[1] = lines[0] + m_page.titleBand;
    lines[2] = lines[1] + m_page.headBand;
    lines[3] = lines[2] + m_page.rowsPerForm * m_page.rowHeight;
    lines[4] = lines[3] + m_page.tableFootBand;
    lines[5] = lines[4] + m_page.footerBand;
    lines[6] = lines[5] + m_page.marginBottom;
    y = lines[6] + m_page.marginTop;
  }
  return 1;
}

bool CDraw::DrawPage(DeviceContext& dc, int page, int left, int top, int right, int bottom,
                     bool guides) {
  bool known = page >= 0 && page < m_nPages;
  if (!known) page = 0;
  LayoutPage(left, top, right, bottom, page);
  m_nFirstCol = 0;
  m_nEndCol = m_nColumns;

  const int formsPerPage = FormsPerPage();
  const bool preprinted =
      m_job.TaoDa == 1 || (m_job.RanQi1 == 1 && (m_job.RanQi3 == 1 || m_job.RanQi4 == 1));
  int formsDrawn = 0;
  for (int i = 0; i < formsPerPage && page * formsPerPage + i < m_nForms; ++i, ++formsDrawn) {
    const BandLines& lines = m_forms[i];
    if (guides) {
      int guideY = top + (bottom - top) / formsPerPage * i;
      dc.Line({left, guideY}, {right, guideY}, Pen{kGuideColour, 1, PenStyle::Dot});
      DrawPreviewHandles(dc, left, top, right, bottom);
    }
    if (!preprinted) {
      Point under = MeasureTitle(dc, m_xLeft, lines[0], m_nEndCol, page * formsPerPage + i, true);
      DrawTable(dc, under.x, under.y, page);
    }
    if (formsPerPage != 1 && m_page.separatorLines)
      dc.Line({left, lines[6]}, {right, lines[6]}, Pen{kSeparatorColour, 1, PenStyle::Dot});
  }
  // The rows of every form of the page are drawn in one go; drawing them once per form would
  // lay each text over itself again.
  if (formsDrawn > 0)
    DrawRows(dc, m_xLeft, m_forms[0][0] + m_page.titleBand + m_page.headBand, page);
  return known;
}

bool CDraw::FitsPage(const Rect&) const {
  // The layout never refuses a page: what the operator set is what is printed.
  return true;
}

}  // namespace koval::pressroom
