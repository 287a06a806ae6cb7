/*
 * Print works out how many sheet pixels a page holds, Paginate cuts the used range into ranges of
 * that size, and PaintPage draws them one by one on a painter scaled to the paper. UsedRows and
 * UsedCols bound both the cutting and the drawing, so the two agree on where the sheet ends. The
 * sheet is held by reference: it must outlive this object and stay unchanged while it prints.
 */
#include "standins/cellcontrol/SheetPainter.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>

#include "standins/cellcontrol/CellStyle.h"

namespace koval::cellcontrol {
namespace {

constexpr double kScreenDpi = 96.0;
constexpr int kTextPadding = 2;

// Bands of consecutive indexes whose sizes add up to at most `limit` each.
std::vector<std::pair<int, int>> Bands(int count, int limit, int (Sheet::*size)(int) const,
                                       const Sheet& sheet) {
  std::vector<std::pair<int, int>> bands;
  int first = 0;
  int used = 0;
  for (int i = 0; i < count; ++i) {
    const int next = (sheet.*size)(i);
    // With sizes 40, 50, 30 and a limit of 100, the third would make 120, so the bands are [0, 2)
    // and [2, 3). The test i > first lets an oversized item open a band instead of leaving an
    // empty one before it.
    if (i > first && used + next > limit) {
      bands.emplace_back(first, i);
      first = i;
      used = 0;
    }
    used += next;
  }
  // The last band is still open when the loop ends. The callers pass a count of at least 1, so it
  // is not empty.
  bands.emplace_back(first, count);
  return bands;
}

}  // namespace

int SheetPainter::UsedRows() const {
  int used = 1;
  // Indexes start at 0, so the last index plus one is the count.
  for (const auto& [at, cell] : sheet_.Cells()) used = std::max(used, at.first + 1);
  for (const Merge& m : sheet_.Merges()) used = std::max(used, m.row + m.rows);
  return used;
}

int SheetPainter::UsedCols() const {
  int used = 1;
  for (const auto& [at, cell] : sheet_.Cells()) used = std::max(used, at.second + 1);
  for (const Merge& m : sheet_.Merges()) used = std::max(used, m.col + m.cols);
  return used;
}

std::vector<PageRange> SheetPainter::Paginate(int pageWidth, int pageHeight) const {
  std::vector<PageRange> pages;
  for (auto [firstCol, endCol] : Bands(UsedCols(), pageWidth, &Sheet::ColWidth, sheet_))
    for (auto [firstRow, endRow] : Bands(UsedRows(), pageHeight, &Sheet::RowHeight, sheet_))
      pages.push_back({firstRow, endRow, firstCol, endCol});
  return pages;
}

void SheetPainter::PaintPage(QPainter& painter, const PageRange& page) const {
  // Left edges of the columns and top edges of the rows from the page's first one on, as far as
  // a merge starting on the page can reach.
  std::vector<int> x{0}, y{0};
  // UsedCols includes the merges' ends, so a merge's end column has an entry in x even when it
  // lies beyond the page.
  for (int c = page.firstCol; c < UsedCols(); ++c) x.push_back(x.back() + sheet_.ColWidth(c));
  for (int r = page.firstRow; r < UsedRows(); ++r) y.push_back(y.back() + sheet_.RowHeight(r));
  auto rectOf = [&](int row, int col, int endRow, int endCol) {
    // A QRect built from two points includes both, hence the -1: a column 50 wide at 0 covers 0 to
    // 49.
    return QRect(QPoint(x[col - page.firstCol], y[row - page.firstRow]),
                 QPoint(x[endCol - page.firstCol] - 1, y[endRow - page.firstRow] - 1));
  };

  painter.save();
  // A merge that runs on past the page is given its full remaining rectangle; the clip cuts it at
  // the page's edge.
  painter.setClipRect(rectOf(page.firstRow, page.firstCol, page.endRow, page.endCol));
  for (int r = page.firstRow; r < page.endRow; ++r) {
    for (int c = page.firstCol; c < page.endCol; ++c) {
      int anchorRow = r, anchorCol = c, endRow = r + 1, endCol = c + 1;
      if (auto merge = sheet_.MergeAt(r, c)) {
        // A merge is drawn once, from its first cell on this page, with its corner's contents.
        if (r != std::max(merge->row, page.firstRow) || c != std::max(merge->col, page.firstCol))
          continue;
        // Contents come from the corner, even if that is on an earlier page: a merge of rows 3 to
        // 6 on a page starting at row 5 is drawn from row 5 with the text of row 3.
        anchorRow = merge->row;
        anchorCol = merge->col;
        endRow = merge->row + merge->rows;
        endCol = merge->col + merge->cols;
      }
      const QRect rect = rectOf(r, c, endRow, endCol);
      const CellFormat& format = sheet_.Format(anchorRow, anchorCol);
      const std::string& text = sheet_.Text(anchorRow, anchorCol);
      // The fill goes first, since it would cover the text and the border lines.
      if (auto background = BackgroundOf(format)) painter.fillRect(rect, *background);
      if (!text.empty()) {
        painter.setFont(FontOf(format, baseFont_));
        painter.setPen(TextColourOf(format));
        painter.drawText(rect.adjusted(kTextPadding, 0, -kTextPadding, 0),
                         AlignmentOf(format, text) | Qt::TextWordWrap,
                         QString::fromStdString(text));
      }
      DrawBorders(painter, rect, format.borders);
    }
  }
  painter.restore();
}

int SheetPainter::Print(QPagedPaintDevice& device) const {
  // At 1200 dpi the scale is 12.5, so a device width of 9600 holds 768 sheet pixels.
  const double scale = device.logicalDpiX() / kScreenDpi;
  const std::vector<PageRange> pages =
      Paginate(static_cast<int>(device.width() / scale), static_cast<int>(device.height() / scale));
  QPainter painter;
  if (!painter.begin(&device)) return 0;
  painter.scale(scale, device.logicalDpiY() / kScreenDpi);
  for (size_t i = 0; i < pages.size(); ++i) {
    // The painter's begin has already opened the first page.
    if (i > 0) device.newPage();
    PaintPage(painter, pages[i]);
  }
  painter.end();
  return static_cast<int>(pages.size());
}

}  // namespace koval::cellcontrol
