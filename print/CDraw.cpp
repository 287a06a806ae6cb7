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
  // Never more than the paper holds: a form taller than the sheet loses its foot.
  const int chosen = SetupLimits::kRowsPerForm.Clamp(m_nRowsPerForm);
  return m_nRowsPaperHolds > 0 ? std::min(chosen, m_nRowsPaperHolds) : chosen;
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
      rows = m_nRows - (m_nRowPages - 1) * rows * FormsPerPage();
      if ((TotalsMode() && m_page.capitalsRow) || delivery) ++rows;
    } else if (TotalsMode() && (m_page.capitalsRow || delivery)) {
      ++rows;
    }
  }
  if (m_job.Extra == 1) rows += 4;
  return rows;
}

int CDraw::RowPage(int page) const {
  return page / std::max<int>(1, static_cast<int>(m_bands.size()));
}

int CDraw::BandOf(int page) const {
  return std::max(0, page) % std::max<int>(1, static_cast<int>(m_bands.size()));
}

int CDraw::SmallestTextHeight() const {
  // Points to logical units: an inch is 72 points, and a zoom of z prints a unit z/100 as large.
  const int zoom = m_page.zoomPercent > 0 ? m_page.zoomPercent : 100;
  const long long scaled = static_cast<long long>(kSmallestPoints) * m_nUnitsPerInch * 100;
  return static_cast<int>((scaled + 72LL * zoom - 1) / (72LL * zoom));
}

int CDraw::RowHeight() const {
  LogFont smallest = m_fontBody.font;
  smallest.height = -SmallestTextHeight();
  // DrawCellText keeps two units above and below the text.
  return std::max(m_page.rowHeight, DeviceContext::LineHeight(smallest) + 4);
}

int CDraw::TableRoom() const {
  return m_rcPage.Width() - m_page.marginLeft + LeftShift() - m_page.marginRight;
}

void CDraw::FitColumns() {
  for (int c = 0; c < kMaxColumns; ++c) m_shownWidths[c] = std::max(0, m_page.columnWidths[c]);
}

bool CDraw::OntoPreprintedForm() const {
  return m_job.TaoDa == 1 || (m_job.RanQi1 == 1 && (m_job.RanQi3 == 1 || m_job.RanQi4 == 1));
}

std::vector<int> CDraw::KeyColumns(int end) const {
  static constexpr std::string_view kNumbers[] = {"序号", "单据号", "单号", "编码", "编号", "行"};
  static constexpr std::string_view kNames[] = {"产品", "产品名称", "品名", "名称"};
  const int columns =
      std::min({end, m_nColumns, kMaxColumns, static_cast<int>(m_columnNames.size())});
  auto first = [&](const auto& names) {
    for (int c = 0; c < columns; ++c)
      if (m_shownWidths[c] > 0 &&
          std::find(std::begin(names), std::end(names), m_columnNames[c]) != std::end(names))
        return c;
    return -1;
  };
  const int number = first(kNumbers), name = first(kNames);
  std::vector<int> keys;
  for (int c : {std::min(number, name), std::max(number, name)})
    if (c >= 0 && (keys.empty() || keys.back() != c)) keys.push_back(c);
  return keys;
}

void CDraw::CountPages() {
  // On a form that carries its own lines every column stays where the form has it, on one sheet.
  const bool form = OntoPreprintedForm();
  if (form)
    CDraw::FitColumns();
  else
    FitColumns();
  const int columns = std::min(m_nColumns, kMaxColumns);
  const int room = form ? 0 : TableRoom();
  m_bands.clear();
  int total = 0;
  for (int c = 0; c < columns; ++c) total += m_shownWidths[c];
  // Before the paper is known, or where it holds them, every column shares the one sheet.
  ColumnBand band;
  int used = 0;
  if (room > 0 && total > room) {
    // However narrow the paper, the keys stand on every sheet: at most two thirds of its room,
    // shared as their widths share it, their texts smaller where they must be.
    band.keys = KeyColumns(columns);
    int keysWidth = 0;
    for (int k : band.keys) keysWidth += m_shownWidths[k];
    const int most = 2 * room / 3;
    for (int k : band.keys)
      band.keyWidths.push_back(keysWidth > most ? m_shownWidths[k] * most / keysWidth
                                                : m_shownWidths[k]);
    used = 0;
    for (int w : band.keyWidths) used += w;
  }
  const int keysWidth = used;
  bool filled = false;  // the band holds a column besides the keys
  for (int c = 0; c < columns; ++c) {
    if (std::find(band.keys.begin(), band.keys.end(), c) != band.keys.end()) continue;
    const int width = m_shownWidths[c];
    if (room > 0 && width > 0 && filled && used + width > room) {
      band.end = c;
      m_bands.push_back(band);
      band.first = band.end = c;
      used = keysWidth;
      filled = false;
    }
    // A column wider than the room left beside the keys takes that room, its texts smaller or
    // wrapped.
    if (room > 0 && width > room - used) m_shownWidths[c] = room - used;
    used += m_shownWidths[c];
    if (width > 0) filled = true;
  }
  band.end = columns;
  m_bands.push_back(band);
  m_nPages = m_nRowPages * static_cast<int>(m_bands.size());
}

int CDraw::RoomUnderRows() const {
  return m_page.tableFootBand + m_page.footerBand + m_page.marginBottom;
}

int CDraw::RowsUnderTheBands() const {
  const int form = m_rcPage.Height() / FormsPerPage();
  const int bands =
      m_page.marginTop + m_page.titleBand + RoomAboveTable() + m_page.headBand + RoomUnderRows();
  // The rows a page lays out beyond the chosen ones must fit too.
  int added = m_job.Extra == 1 ? 4 : 0;
  if ((TotalsMode() && m_page.capitalsRow) || m_job.DaWei != 0) ++added;
  return (form - bands) / RowHeight() - added;
}

int CDraw::RowsThePaperHolds() const {
  if (OntoPreprintedForm() || m_rcPage.Height() <= 0) return 0;
  const int rows = RowsUnderTheBands();
  // A paper that holds no row under the bands sets no bound: the rows stay as chosen.
  return rows > 0 ? SetupLimits::kRowsPerForm.Clamp(rows) : 0;
}

bool CDraw::HoldsARow() const {
  return OntoPreprintedForm() || m_rcPage.Height() <= 0 || RowsUnderTheBands() > 0;
}

int CDraw::RowsPerFormForPaper() const {
  const int holds = RowsThePaperHolds();
  if (!m_bRowsFollowPaper || holds == 0) return m_nRowsPerForm;
  // A short job keeps the default's form where the paper holds it.
  if (m_nRows <= PageRecord::kDefaultRowsPerForm)
    return std::min<int>(PageRecord::kDefaultRowsPerForm, holds);
  return holds;
}

void CDraw::TakePaper(const Rect& page) {
  m_rcPage = page;
  const int before = ChosenRowsPerForm();
  // A stored setup's rows stay as chosen (and saved so); the paper only bounds them.
  m_nRowsPaperHolds = m_bRowsFollowPaper ? 0 : RowsThePaperHolds();
  const int rows = RowsPerFormForPaper();
  if (rows != m_nRowsPerForm || ChosenRowsPerForm() != before) {
    if (m_bRowsFollowPaper) m_page.rowsPerForm = m_nRowsPerForm = rows;
    Paginate();
  }
  CountPages();
}

int CDraw::LayoutPage(int left, int top, int right, int bottom, int page) {
  TakePaper({left, top, right, bottom});
  m_xLeft = left + m_page.marginLeft - LeftShift();
  m_xRight = right - m_page.marginRight;

  // The page's band of columns starts at the left margin; the columns of other bands take no
  // room on it.
  const ColumnBand band = m_bands[static_cast<size_t>(BandOf(page))];
  // The key columns a wide table repeats stand on every sheet, in their order among the others;
  // the columns between them and the band take no room.
  m_nFirstCol = std::min(band.keys.empty() ? band.first : std::min(band.keys.front(), band.first),
                         m_nColumns);
  m_nEndCol =
      std::min(band.keys.empty() ? band.end : std::max(band.end, band.keys.back() + 1), m_nColumns);
  m_colX.fill(0);
  m_colX[0] = m_xLeft;
  for (int k = 1; k <= m_nColumns && k <= kMaxColumns; ++k) {
    const auto key = std::find(band.keys.begin(), band.keys.end(), k - 1);
    int width = k - 1 >= band.first && k - 1 < m_nEndCol ? m_shownWidths[k - 1] : 0;
    if (key != band.keys.end())
      width = band.keyWidths[static_cast<size_t>(key - band.keys.begin())];
    m_colX[k] = m_colX[k - 1] + width;
  }

  m_nRowsSaved = m_page.rowsPerForm;
  m_page.rowsPerForm = RowsPerFormOfPage(page);

  m_forms.assign(FormsPerPage(), BandLines{});
  int y = top + m_page.marginTop;
  const int above = RoomAboveTable();
  for (BandLines& lines : m_forms) {
    lines[0] = y;
    lines[1] = lines[0] + m_page.titleBand + above;
    lines[2] = lines[1] + m_page.headBand;
    lines[3] = lines[2] + m_page.rowsPerForm * RowHeight();
    lines[4] = lines[3] + m_page.tableFootBand;
    lines[5] = lines[4] + m_page.footerBand;
    lines[6] = lines[5] + m_page.marginBottom;
    y = lines[6] + m_page.marginTop;
  }
  return 1;
}

bool CDraw::DrawPage(DeviceContext& dc, int page, int left, int top, int right, int bottom,
                     bool guides) {
  // The columns as this paper takes them: a setup changed since (a column dragged, a zoom
  // chosen) may have moved columns onto other sheets.
  TakePaper({left, top, right, bottom});
  bool known = page >= 0 && page < m_nPages;
  if (!known) page = 0;
  LayoutPage(left, top, right, bottom, page);
  const int rowPage = RowPage(page);

  const int formsPerPage = FormsPerPage();
  const bool preprinted = OntoPreprintedForm();
  int formsDrawn = 0;
  for (int i = 0; i < formsPerPage && rowPage * formsPerPage + i < m_nForms; ++i, ++formsDrawn) {
    const BandLines& lines = m_forms[i];
    if (guides) {
      int guideY = top + (bottom - top) / formsPerPage * i;
      dc.Line({left, guideY}, {right, guideY}, Pen{kGuideColour, 1, PenStyle::Dot});
      DrawPreviewHandles(dc, left, top, right, bottom);
    }
    if (!preprinted) {
      Point under =
          MeasureTitle(dc, m_xLeft, lines[0], m_nEndCol, rowPage * formsPerPage + i, true);
      DrawTable(dc, under.x, under.y + RoomAboveTable(), page);
    }
    if (formsPerPage != 1 && m_page.separatorLines)
      dc.Line({left, lines[6]}, {right, lines[6]}, Pen{kSeparatorColour, 1, PenStyle::Dot});
  }
  // The rows of every form of the page are drawn in one go; drawing them once per form would
  // lay each text over itself again.
  if (formsDrawn > 0) DrawRows(dc, m_xLeft, m_forms[0][2], page);
  return known;
}

bool CDraw::FitsPage(const Rect& page) {
  TakePaper(page);
  const int room = TableRoom();
  for (const ColumnBand& band : m_bands) {
    int width = 0;
    for (int w : band.keyWidths) width += w;
    for (int c = band.first; c < band.end && c < kMaxColumns; ++c)
      if (std::find(band.keys.begin(), band.keys.end(), c) == band.keys.end())
        width += m_shownWidths[c];
    if (room > 0 && width > room) return false;
  }
  return true;
}

}  // namespace koval::pressroom
