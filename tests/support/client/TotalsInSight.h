#pragma once
// Whether a grid's totals are in sight as a person sees them: a row headed "合计" (its spacing
// aside) drawn whole on a visible table of the window, and where it stands against the grid it
// totals (right under its rows, inside the window, each column where the grid's is, held columns
// too: what is painted in the strip stands under what is painted above it).
//
//   const test::TotalsRow totals = test::TotalsInSight(*window);
//   ASSERT_TRUE(totals.view) << "the totals are out of sight";
//   test::ExpectUnderTheRows(*grid, totals, *window);
//   EXPECT_EQ(totals.Text(3), "30.00");
#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTableView>
#include <QWidget>
#include <algorithm>
#include <string>

#include "client/widgets/PinnedTotals.h"
#include "gtest/gtest.h"
#include "platform/ui/qt/FlexGrid.h"
#include "tests/support/qt/GridSight.h"
#include "tests/support/qt/UserInput.h"

namespace koval::test {

struct TotalsRow {
  QTableView* view = nullptr;
  int row = -1;
  // The text shown in the row's cell of model column `col`, its blanks trimmed.
  std::string Text(int col) const {
    return view->model()->index(row, col).data().toString().trimmed().toStdString();
  }
};

inline bool HeadsTotals(QString text) {
  return text.remove(' ').startsWith(QStringLiteral("合计"));
}

// A cell's place in the window's coordinates.
inline QRect InWindow(const QTableView& view, const QRect& cell, const QWidget& window) {
  return QRect(view.viewport()->mapTo(&window, cell.topLeft()), cell.size());
}

inline TotalsRow TotalsInSight(QWidget& window) {
  for (QTableView* view : window.findChildren<QTableView*>()) {
    if (!view->isVisible() || !view->model()) continue;
    const QAbstractItemModel& rows = *view->model();
    const int cols = std::min(3, rows.columnCount());
    for (int r = rows.rowCount() - 1; r >= 0; --r) {
      bool heads = HeadsTotals(rows.headerData(r, Qt::Vertical).toString());
      for (int c = 0; c < cols && !heads; ++c)
        heads = HeadsTotals(rows.index(r, c).data().toString());
      if (!heads) continue;
      for (int c = 0; c < rows.columnCount(); ++c) {
        const QRect cell = view->visualRect(rows.index(r, c));
        if (cell.isEmpty() || !view->viewport()->rect().contains(cell)) continue;
        if (window.rect().contains(InWindow(*view, cell, window))) return {view, r};
      }
    }
  }
  return {};
}

// Across the grid's cells, each total is painted under its column as the grid paints it above:
// in its titles, or in its lowest row in view where it shows none.
inline void ExpectPaintedUnderTheirColumns(const QTableView& grid, const TotalsRow& totals) {
  const QTableView& sums = *totals.view;
  const QHeaderView& titles = *grid.horizontalHeader();
  int above = 0;
  if (titles.isVisible()) {
    above = titles.mapToGlobal(titles.rect().center()).y();
  } else {
    // The lowest row in view, below headings whose cells may join across columns.
    int y = grid.viewport()->height() - 2;
    for (int r = grid.model()->rowCount() - 1; grid.rowAt(y) < 0 && r >= 0; --r)
      if (!grid.isRowHidden(r)) y = grid.rowViewportPosition(r) + grid.rowHeight(r) / 2;
    if (y < 0 || y >= grid.viewport()->height() || grid.rowAt(y) < 0) return;
    above = grid.viewport()->mapToGlobal(QPoint(0, y)).y();
  }
  const int below = sums.viewport()
                        ->mapToGlobal(QPoint(0, sums.rowViewportPosition(totals.row) +
                                                    sums.rowHeight(totals.row) / 2))
                        .y();
  std::string apart;
  int compared = 0;
  for (int x = 1; x < grid.viewport()->width() - 1; x += 3) {
    const int at = grid.viewport()->mapToGlobal(QPoint(x, 0)).x();
    const int column = TableColumnSeenAt({at, above}).column;
    const int total = TableColumnSeenAt({at, below}).column;
    if (column < 0 && total < 0) continue;
    ++compared;
    if (column != total)
      apart += " x " + std::to_string(x) + ": " + std::to_string(total) + " under " +
               std::to_string(column) + ";";
  }
  EXPECT_GT(compared, 0) << "neither the grid nor its totals are seen";
  EXPECT_EQ(apart, "") << "totals painted under another column";
}

// The totals stand right under the grid's rows in view, inside the window, across the same
// columns: each as wide as the grid's and starting where it does.
inline void ExpectUnderTheRows(const QTableView& grid, const TotalsRow& totals,
                               const QWidget& window) {
  ASSERT_TRUE(totals.view);
  const QTableView& sums = *totals.view;
  const QRect rows(grid.viewport()->mapTo(&window, QPoint(0, 0)), grid.viewport()->size());
  const QRect strip = InWindow(sums,
                               QRect(0, sums.rowViewportPosition(totals.row),
                                     sums.viewport()->width(), sums.rowHeight(totals.row)),
                               window);
  EXPECT_GT(strip.top(), rows.bottom() - 1) << "the totals stand over the rows";
  EXPECT_LE(strip.top() - rows.bottom(), 4) << "the totals stand apart from the rows";
  EXPECT_TRUE(window.rect().contains(strip)) << "the totals are out of the window";
  for (int c = 0; c < grid.model()->columnCount(); ++c) {
    if (grid.isColumnHidden(c)) continue;
    EXPECT_EQ(sums.columnWidth(c), grid.columnWidth(c)) << "column " << c;
    EXPECT_EQ(sums.viewport()->mapTo(&window, QPoint(sums.columnViewportPosition(c), 0)).x(),
              grid.viewport()->mapTo(&window, QPoint(grid.columnViewportPosition(c), 0)).x())
        << "column " << c;
  }
  ExpectPaintedUnderTheirColumns(grid, totals);
}

// Where a person points at the grid's totals in column `col` (as the grid counts columns): their
// cell in the strip pinned under the rows.
struct PointAt {
  QWidget* widget = nullptr;
  QPoint at;
};
inline PointAt TotalsCell(ui::FlexGrid& grid, int col) {
  client::PinnedTotals* totals = client::PinnedTotals::Of(grid);
  if (!totals || !totals->isVisible() || totals->Row() < 0) {
    ADD_FAILURE() << "the grid's totals are not pinned in sight";
    return {};
  }
  // The grid's model leaves out only its row-header column, however many columns it holds.
  const int headerColumns = grid.FixedCols() > 0 ? 1 : 0;
  const QRect cell =
      totals->visualRect(totals->model()->index(totals->Row(), col - headerColumns))
          .intersected(totals->viewport()->rect());
  if (cell.isEmpty()) {
    ADD_FAILURE() << "the totals' column " << col << " is not in view";
    return {};
  }
  return {totals->viewport(), cell.center()};
}
inline void ClickTotals(ui::FlexGrid& grid, int col) {
  if (const PointAt place = TotalsCell(grid, col); place.widget) Click(place.widget, place.at);
}
inline void RightClickTotals(ui::FlexGrid& grid, int col) {
  if (const PointAt place = TotalsCell(grid, col); place.widget) RightClick(place.widget, place.at);
}

}  // namespace koval::test
