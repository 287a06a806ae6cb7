// The default drawer's job preparation, pagination, default widths, title area and table.
#include "print/CDrawAccountBook1.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "platform/registry/Registry.h"
#include "platform/ui/MessageHook.h"
#include "print/JobText.h"

namespace koval::pressroom {
namespace {

// The header line is as wide as a voucher number of this form would be.
constexpr std::string_view kHeaderLineSample = "记0001号 -001/002    ";

}  // namespace

CDrawAccountBook1::CDrawAccountBook1(PrintJob& job) : CDraw(job) {}

// Returns 1 in every case; what ReadInstallPath reports does not stop the job. With Mode 0 the
// column names, the column count and the double head marks are left as they were.
int CDrawAccountBook1::PrepareJob() {
  m_strTopNote = m_job.TopNote;
  if (m_job.Mode != 0) {
    TakeColumnHeads();
    if (!m_job.DoubleHeadNames.empty()) TakeDoubleHeads();
  }
  Paginate();
  ReadInstallPath();
  return 1;
}

void CDrawAccountBook1::TakeColumnHeads() {
  m_columnNames = ClosedPieces(m_job.Heads, "\t");
  // A page setup holds the widths of 64 columns; what lies beyond them is not printed.
  if (m_columnNames.size() > kMaxColumns) {
    m_columnNames.resize(kMaxColumns);
    ui::ShowMessage(MessageCaption(), "打印列数超过64列,只打印前64列!", ui::MessageIcon::Warning);
  }
  // Counted after the cut, so m_nColumns equals the size of m_columnNames and is at most
  // kMaxColumns; the column loops here rely on that bound.
  m_nColumns = static_cast<int>(m_columnNames.size());
}

void CDrawAccountBook1::TakeDoubleHeads() {
  // Marks of an earlier job would otherwise stay set and give a column a heading box and a column
  // line that start lower.
  m_doubleHeadMark.fill(0);
  m_doubleHeadNames = ClosedPieces(m_job.DoubleHeadNames, ";");
  for (const std::string& piece : ClosedPieces(m_job.DoubleHeadColumns, ",")) {
    long column = LeadingNumber(piece);
    if (column >= 0 && column < kMaxColumns) m_doubleHeadMark[column] = 1;
  }
}

// Both divisions round up, so a started form or page counts as a whole one. With 23 rows, 10 rows
// per form and 2 forms per page: (23 + 9) / 10 = 3 forms and (3 + 1) / 2 = 2 row pages. No rows
// give 0 forms and 0 row pages. Neither divisor may be 0, and CountPages comes last, when these
// counts are set.
void CDrawAccountBook1::Paginate() {
  m_nRows = CountOf(m_job.Rows, "\t;");
  const int rowsPerForm = ChosenRowsPerForm();
  const int formsPerPage = FormsPerPage();
  m_nForms = (m_nRows + rowsPerForm - 1) / rowsPerForm;
  m_nRowPages = (m_nForms + formsPerPage - 1) / formsPerPage;
  CountPages();
}

// A missing value is no failure: m_strInstallPath keeps what it had and the result is true. While
// that path is empty, DrawNoteFileLines draws nothing.
bool CDrawAccountBook1::ReadInstallPath() {
  try {
    std::optional<std::string> folder = registry::GetValue(registry::kProductKey, "FilePath");
    if (!folder) return true;
    std::error_code ec;
    // Only a value that names an existing regular file is turned down; a folder that does not
    // exist is still taken. The error_code form reports a path that cannot be examined as "not a
    // file" instead of throwing.
    if (!std::filesystem::is_regular_file(*folder, ec)) m_strInstallPath = *folder;
    return true;
  } catch (const std::exception&) {
    ui::ShowMessage("提示", "查询注册表键值失败,请重新安装客户端程序!程序将自动关闭!",
                    ui::MessageIcon::Warning);
    return false;
  }
}

void CDrawAccountBook1::SetBandDefaults() {
  m_page.titleBand = 110;
  m_page.headBand = 30;
}

void CDrawAccountBook1::DefaultColumnWidths() {
  // Comes before the Mode test, so the title and heading bands get their heights in mode 0 too,
  // where no widths are set.
  SetBandDefaults();
  if (m_job.Mode == 0) return;
  const int heads = std::min(CountOf(m_job.Heads, "\t"), kMaxColumns);
  // Without heads there is nothing to share the width among, and the division below would be by
  // zero.
  if (heads == 0) return;
  // Each column gets an equal whole share: a page 780 wide with 6 heads gives 700 / 6 = 116, and
  // the 4 units left over go to no column.
  const int width = (m_rcPage.Width() - 80) / heads;
  for (int c = 0; c < heads; ++c) m_page.columnWidths[c] = width;
}

void CDrawAccountBook1::ScaledColumnWidths() {
  SetBandDefaults();
  if (m_job.Mode == 0) return;
  // The width does not depend on the number of heads: 50 units on a page 793 wide (ratio 1), 100
  // on one 1526 wide (1466 / 733 = 2). The cast keeps the fraction that an integer division would
  // drop.
  const float ratio = static_cast<float>(m_rcPage.Width() - 60) / 733;
  const int width = static_cast<int>(50 * ratio);
  const int heads = std::min(CountOf(m_job.Heads, "\t"), kMaxColumns);
  for (int c = 0; c < heads; ++c) m_page.columnWidths[c] = width;
}

void CDrawAccountBook1::TakeTitle() {
  if (m_job.Mode != 0) m_strTitle = m_page.customTitleOn ? m_page.CustomTitle() : m_job.Title;
}

CDrawAccountBook1::TitleShares CDrawAccountBook1::ShareTitleBand() const {
  const int title = m_strTitle.empty() ? 0 : -m_fontTitle.font.height;
  const int subtitle = m_strSubtitle.empty() ? 0 : -m_fontSubtitle.font.height;
  const int note = -m_fontNote.font.height;
  const int sum = title + subtitle + note;
  if (sum == 0) return {};
  const int band = m_page.titleBand;
  return {band * subtitle / sum, band * title / sum, band * note / sum};
}

Point CDrawAccountBook1::DrawHeaderLine(DeviceContext& dc, int right, int top, int height,
                                        bool draw) {
  const int width = dc.TextWidth(kHeaderLineSample, DeviceContext::DefaultFont());
  return DrawCellText(dc, "", {right - width, top, right, top + height}, m_fontNote, draw);
}

Rect CDrawAccountBook1::TitleBox(Rect box) const {
  const int height = std::max(std::abs(m_fontTitle.font.height), SmallestTextHeight());
  const int needed = CellWidthFor(m_strTitle, m_fontTitle, box.Height());
  if (needed <= box.Width()) return box;
  // A title wider than its table (a sheet of one narrow column) takes room on both sides of the
  // table's middle, as far as the paper goes, and stays centred over it: DrawCellText keeps half
  // the height on the left and one unit on the right.
  const int middle = (box.left + box.right) / 2;
  const int margin = height / 2;
  // The smaller of the two sides limits both, which keeps the title centred. On paper from 0 to
  // 800, a table from 100 to 200 and a margin of 10 give min(140, 649) = 140, so the box runs from
  // 0 to 291.
  const int room = std::min(middle - margin - m_rcPage.left, m_rcPage.right - 1 - middle);
  // The outer max keeps the box from getting narrower than the table where the paper leaves little
  // room beside it.
  const int half = std::max(box.Width() / 2, std::min((needed - margin) / 2, room));
  return {middle - half - margin, box.top, middle + half + 1, box.bottom};
}

Point CDrawAccountBook1::MeasureTitle(DeviceContext& dc, int x, int y, int endCol, int form,
                                      bool draw) {
  // Has to run before ShareTitleBand, which gives an empty title no height. From there each part
  // starts from the y the one before it returned: subtitle, title, header line.
  TakeTitle();
  const TitleShares shares = ShareTitleBand();
  const int right = ColumnEdge(endCol);
  const Point subtitle = DrawCellText(dc, m_strSubtitle, {m_xLeft, y, right, y + shares.subtitle},
                                      m_fontSubtitle, draw);
  const int shift = TitleShift();
  const Point title = DrawCellText(
      dc, m_strTitle,
      TitleBox({m_xLeft - shift, subtitle.y - 5, right - shift, subtitle.y + shares.title}),
      m_fontTitle, draw);
  DrawBesideTitle(dc, right, title.y, shares.title, draw);
  return DrawHeaderLine(dc, right, title.y, shares.headerLine, draw);
}

// Needs the column edges in m_colX to be laid out already. A top of 150, a heading band of 30 and
// 10 rows of 24 put the bottom at 420. The border is drawn last, over the ends of the inner lines.
Point CDrawAccountBook1::DrawTable(DeviceContext& dc, int x, int y, int page) {
  m_page.tableFootBand = 0;
  TableBox table;
  table.left = m_xLeft;
  table.top = y;
  table.right = m_xLeft + (TableRight() - TableLeft());
  table.bottom = y + m_page.headBand + m_page.rowsPerForm * RowHeight();
  table.page = page;
  DrawColumnHeads(dc, table);
  DrawDoubleHeads(dc, table);
  DrawMoneyColumns(dc, table);
  DrawColumnLines(dc, table);
  DrawRowLines(dc, page);
  DrawBorder(dc, table);
  return {table.right, table.bottom};
}

std::string CDrawAccountBook1::HeadCaption(int column) const {
  return column < static_cast<int>(m_columnNames.size()) ? m_columnNames[column] : "";
}

// Only financeLines shortens the heading box; unitCaptions alone does not, although MoneyPositions
// and DrawMoneyColumns count it too.
bool CDrawAccountBook1::MoneyHeadBox(int column) const {
  return m_moneyColumn[column] && m_page.financeLines;
}

// A marked column leaves the top third to its group's caption, a money column the bottom third to
// the unit captions. For a band of 30 at y = 100: plain 100 to 130, money 100 to 120, marked 110
// to 130, both 110 to 120.
std::pair<int, int> CDrawAccountBook1::HeadBox(int column, int y) const {
  const int head = m_page.headBand;
  int top = y;
  int bottom = y + head;
  if (m_doubleHeadMark[column]) {
    top = y + head / 3;
    if (MoneyHeadBox(column)) bottom = y + 2 * head / 3;
  } else if (MoneyHeadBox(column)) {
    bottom = y + 2 * head / 3;
  }
  return {top, bottom};
}

void CDrawAccountBook1::DrawColumnHeads(DeviceContext& dc, const TableBox& table) {
  // Heads wrap while they are drawn and are left in shrink mode, as the setup then keeps them;
  // every head of the row at the one size the columns allow.
  m_fontHead.fixedSize = 1;
  // A copy, so that the row's common height does not overwrite the size set in m_fontHead, from
  // which FitColumns starts its search.
  FontRecord font = m_fontHead;
  if (m_nHeadHeight > 0) font.font.height = -m_nHeadHeight;
  for (int c = m_nFirstCol; c < m_nEndCol; ++c) {
    const auto [top, bottom] = HeadBox(c, table.top);
    if (m_colX[c + 1] <= m_colX[c]) continue;
    DrawCellText(dc, HeadCaption(c), {m_colX[c], top, m_colX[c + 1], bottom}, font, true);
  }
  m_fontHead.fixedSize = 0;
}

int CDrawAccountBook1::MoneyPositions(int column) const {
  return m_moneyColumn[column] && (m_page.financeLines || m_page.unitCaptions) ? m_page.moneyDigits
                                                                               : 0;
}

// The reference points into bodyFit_, so its contents change when a later call measures again.
const std::vector<int>& CDrawAccountBook1::BodyWidths() {
  const int columns = std::min(m_nColumns, kMaxColumns);
  const size_t hash = std::hash<std::string>{}(m_job.Rows);
  const int smallest = SmallestTextHeight();
  // Anything new that the measured widths come to depend on has to join this comparison, or old
  // widths are returned for changed input.
  if (bodyFit_.rowsHash == hash && bodyFit_.rowsSize == m_job.Rows.size() &&
      bodyFit_.font == m_fontBody && bodyFit_.rowHeight == RowHeight() &&
      bodyFit_.smallest == smallest && bodyFit_.columns == columns)
    return bodyFit_.widths;
  bodyFit_ = BodyFit{hash,
                     m_job.Rows.size(),
                     m_fontBody,
                     RowHeight(),
                     smallest,
                     columns,
                     std::vector<int>(static_cast<size_t>(columns), 0)};
  for (const std::vector<std::string>& cells : SplitRows(m_job.Rows))
    for (int c = 0; c < columns && c < static_cast<int>(cells.size()); ++c) {
      // Such a column keeps width 0 here; FitColumns then goes by its set width, its heading and
      // its money positions.
      if (!DrawsColumn(c) || BodyInMoneyGrid(c)) continue;
      int& width = bodyFit_.widths[static_cast<size_t>(c)];
      // Measures the text as DrawBodyRow draws it, with the added blank and with "0.00" left
      // empty; the two must prepare it alike or columns come out too narrow.
      width = std::max(width, CellWidthFor(PreparedCellText(cells[c]), m_fontBody, RowHeight()));
    }
  return bodyFit_.widths;
}

// The base class sets m_shownWidths first, and from then on widths only grow. Body texts and money
// positions widen the columns before the heading size is sought, so the heads can use that room.
void CDrawAccountBook1::FitColumns() {
  CDraw::FitColumns();
  const int columns = std::min(m_nColumns, kMaxColumns);
  const int smallest = SmallestTextHeight();
  const std::vector<int>& body = BodyWidths();
  for (int c = 0; c < columns; ++c) {
    int& width = m_shownWidths[c];
    if (width <= 0) continue;  // not printed
    // With a set width of 60, a body text needing 75 and 12 money positions at a smallest size of
    // 8, the column becomes 96 wide.
    width = std::max({width, body[static_cast<size_t>(c)], MoneyPositions(c) * smallest});
  }
  // The heading row's one size: the largest the head font allows at which every head fits its
  // column; a head that does not fit even at the smallest size widens its column.
  FontRecord head = m_fontHead;
  head.fixedSize = 1;
  auto fits = [&](int height, bool widen) {
    head.font.height = -height;
    bool all = true;
    for (int c = 0; c < columns; ++c) {
      const std::string caption = HeadCaption(c);
      if (m_shownWidths[c] <= 0 || caption.empty()) continue;
      const auto [top, bottom] = HeadBox(c, 0);
      const int needed = CellWidthFor(caption, head, bottom - top);
      if (needed <= m_shownWidths[c]) continue;
      all = false;
      if (widen) m_shownWidths[c] = needed;
    }
    return all;
  };
  // Goes down one unit at a time: from 14 with a smallest size of 9, heads that first fit at 11
  // stop it there. The smallest size itself is not tried in the loop.
  m_nHeadHeight = std::max(std::abs(m_fontHead.font.height), smallest);
  while (m_nHeadHeight > smallest && !fits(m_nHeadHeight, false)) --m_nHeadHeight;
  // After a size that fits, this changes nothing; at the smallest size it widens the columns whose
  // heads are still too wide.
  fits(m_nHeadHeight, true);
}

// Walks columns and entries side by side, so entries must stand in column order. For "2-4,Amount"
// with columns 2 to 4 marked, the group starts at 2 and is drawn when c reaches 5, as DrawGroup(2,
// 5).
void CDrawAccountBook1::DrawDoubleHeads(DeviceContext& dc, const TableBox& table) {
  if (m_doubleHeadNames.empty()) return;
  auto lastColumnOf = [this](size_t entry) {
    const std::string& text = m_doubleHeadNames[entry];
    // Looks only before the comma, so a dash in the caption is not taken for a range. Without a
    // dash the last column is -1, which no column matches, and neither this entry nor a later one
    // is drawn.
    std::string_view columns = std::string_view(text).substr(0, text.find(','));
    size_t dash = columns.find('-');
    return dash == std::string_view::npos ? -1L : LeadingNumber(columns.substr(dash + 1));
  };
  size_t entry = 0;
  long last = lastColumnOf(0);
  int start = -1;
  for (int c = m_nFirstCol; c < m_nEndCol && entry < m_doubleHeadNames.size();) {
    const bool inGroup = m_doubleHeadMark[c] && c <= last;
    if (!inGroup && start < 0) {
      ++c;
      continue;
    }
    // A group ends at the first column outside it (then that column may start the next group),
    // or with its own last column or the table's.
    int end = c;
    if (inGroup) {
      if (start < 0) start = c;
      ++c;
      if (c - 1 != last && c != m_nEndCol) continue;
      end = c;
    }
    DrawGroup(dc, table, start, end, m_doubleHeadNames[entry]);
    start = -1;
    if (++entry < m_doubleHeadNames.size()) last = lastColumnOf(entry);
  }
}

// `end` is the column after the group. Column lines of marked columns start at the middle of the
// heading band, so the short upright line here closes the group's upper half on the right.
void CDrawAccountBook1::DrawGroup(DeviceContext& dc, const TableBox& table, int first, int end,
                                  const std::string& entry) {
  const Pen grid{m_page.gridColour, 1};
  const int middle = table.top + m_page.headBand / 2;
  const int left = m_colX[first];
  const int right = m_colX[end];
  dc.Line({left, middle}, {right, middle}, grid);
  dc.Line({right, middle}, {right, table.top}, grid);
  const size_t comma = entry.find(',');
  const std::string caption = comma == std::string::npos ? "" : entry.substr(comma + 1);
  DrawCellText(dc, caption, {left, table.top, right, middle}, m_fontHead, true);
}

void CDrawAccountBook1::DrawMoneyColumns(DeviceContext& dc, const TableBox& table) {
  const Pen grid{m_page.gridColour, 1};
  // The same two thirds at which HeadBox ends a money heading: 120 for a top of 100 and a band of
  // 30.
  const int lowerTop = table.top + 2 * m_page.headBand / 3;
  for (int c = m_nFirstCol; c < m_nEndCol; ++c) {
    if (!m_moneyColumn[c] || !(m_page.financeLines || m_page.unitCaptions)) continue;
    if (m_colX[c + 1] <= m_colX[c]) continue;  // not on this sheet
    const Rect lower{m_colX[c], lowerTop, m_colX[c + 1], table.top + m_page.headBand};
    DrawMoneyCell(dc, m_page.moneyDigits, lower, m_fontHead, "", true, false);
    if (m_page.financeLines)
      DrawFinanceLines(dc, m_page.moneyDigits, m_colX[c], lowerTop, m_colX[c + 1], table.bottom);
    dc.Line({m_colX[c], lowerTop}, {m_colX[c + 1], lowerTop}, grid);
  }
}

int CDrawAccountBook1::ColumnLineBottom(int column, int page, int bottom) const {
  // On the last totals page the capitals line runs across the whole table.
  if (IsLastPage(page) && TotalsMode() && m_page.capitalsRow) return bottom - (RowHeight() - 2);
  return bottom;
}

void CDrawAccountBook1::DrawColumnLines(DeviceContext& dc, const TableBox& table) {
  const Pen grid{m_page.gridColour, 1};
  // Leaves out the right edge of the last column, which DrawBorder draws.
  for (int c = m_nFirstCol; c + 1 < m_nEndCol; ++c) {
    if (m_colX[c + 1] <= m_colX[c]) continue;  // not on this sheet
    const int x = m_colX[c + 1];
    const int top = m_doubleHeadMark[c] ? table.top + m_page.headBand / 2 : table.top;
    dc.Line({x, top}, {x, ColumnLineBottom(c, table.page, table.bottom)}, grid);
  }
}

void CDrawAccountBook1::DrawRowLines(DeviceContext& dc, int page) {
  const Pen grid{m_page.gridColour, 1};
  const int formsPerPage = FormsPerPage();
  // A last page that is not full gets lines only for the forms it has: with 3 forms, 2 to a page,
  // row page 1 stops after k = 0.
  for (int k = 0; k < formsPerPage && RowPage(page) * formsPerPage + k < m_nForms; ++k) {
    for (int r = 0; r < m_page.rowsPerForm; ++r) {
      if (!DrawsRowLine(r)) continue;
      // Each line lies on top of its row, so r = 0 parts the headings from the body; the last
      // row's lower edge is left to the border.
      const int y = m_forms[k][2] + r * RowHeight();
      dc.Line({m_colX[0], y}, {m_colX[m_nColumns], y}, grid);
    }
  }
}

void CDrawAccountBook1::DrawBorder(DeviceContext& dc, const TableBox& table) {
  const Rect box{table.left, table.top, table.right, table.bottom};
  const uint32_t grid = m_page.gridColour;
  // The double border is two thin frames, the outer one 2 units outside the table box, so it
  // reaches beyond the corner DrawTable returns.
  if (m_page.doubleBorder) {
    DrawBoxLines(dc, {box.left - 2, box.top - 2, box.right + 2, box.bottom + 2}, {-1, -1}, grid, 1,
                 true, true, true, true);
    DrawBoxLines(dc, box, {-1, -1}, grid, 1, true, true, true, true);
  } else {
    DrawBoxLines(dc, box, {-1, -1}, grid, 2, true, true, true, true);
  }
}

}  // namespace koval::pressroom
