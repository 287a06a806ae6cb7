#pragma once
// Printing a sheet: its used range cut into pages (column bands first, each printed from top to
// bottom) and each page drawn as the screen shows the cells: backgrounds, texts in their fonts
// and alignments, border lines. Sizes are the sheet's screen pixels; the device's resolution
// scales them to paper.
#include <QFont>
#include <vector>

#include "standins/cellcontrol/CellBook.h"

class QPainter;
class QPagedPaintDevice;

namespace koval::cellcontrol {

// Rows [firstRow, endRow) and columns [firstCol, endCol) of one printed page.
struct PageRange {
  int firstRow = 0;
  int endRow = 0;
  int firstCol = 0;
  int endCol = 0;
  bool operator==(const PageRange&) const = default;
};

class SheetPainter {
 public:
  SheetPainter(const Sheet& sheet, const QFont& baseFont) : sheet_(sheet), baseFont_(baseFont) {}

  // The rows and columns up to the last one that holds a cell or a merge; at least one of each.
  int UsedRows() const;
  int UsedCols() const;

  // Pages of at most pageWidth × pageHeight pixels; a column or row larger than a page gets a
  // page of its own.
  std::vector<PageRange> Paginate(int pageWidth, int pageHeight) const;

  // Draws one page with its top-left cell at the painter's origin, in sheet pixels.
  void PaintPage(QPainter& painter, const PageRange& page) const;

  // Prints every page on the device, one after another; answers the number of pages.
  int Print(QPagedPaintDevice& device) const;

 private:
  const Sheet& sheet_;
  QFont baseFont_;
};

}  // namespace koval::cellcontrol
