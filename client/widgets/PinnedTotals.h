#pragma once
// A grid's totals row pinned under its rows: the grid's own last row, hidden among the rows and
// shown in a one-row strip inside the grid's frame, between the rows and the sideways scroll bar,
// so it is in sight whichever rows are scrolled into view. The strip views the grid's model; its
// columns keep the grid's widths and follow its sideways scroll. The rows' data keep the totals
// last, so whatever reads the grid's cells (adding rows, recomputing, a print, an export) is
// unchanged. A click or double click on the strip is the grid's on that row, and so is what is
// typed on it: the grid's window answers typing on its totals. The strip highlights only what the
// grid has selected or current of its totals. The columns the grid holds at its left
// (HeldColumns) are held in the strip too.
//
//   auto* totals = new PinnedTotals(*m_grid);
//   totals->NameFor(windowTitle());   // "<window> 合计"
#include <QTableView>
#include <functional>

#include "platform/ui/qt/HeldColumns.h"

namespace koval::client {

class PinnedTotals : public ui::HoldingTable<QTableView> {
  Q_OBJECT

 public:
  // Pins `grid`'s last row while `pinned` says it is the totals (always, without one).
  explicit PinnedTotals(QTableView& grid, std::function<bool()> pinned = {});

  // The strip pinned to `grid`, if any.
  static PinnedTotals* Of(const QTableView& grid);

  // Named for a reader as the totals of `window`'s grid.
  void NameFor(const QString& window);
  // The grid's row the strip shows; -1 while nothing is pinned.
  int Row() const { return row_; }
  // Follows the grid's rows, widths and place again (after the grid's model changed wholesale).
  void Follow();
  // Keeps the first `count` columns in place when the rows scroll sideways, as the grid does (a
  // grid that holds columns itself is followed without being asked).
  void FreezeColumns(int count);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;

 private:
  // Typing on the strip handed to the grid; false for any other input, which the strip keeps.
  bool HandedToGrid(QEvent& event);
  // Keeps the strip's room under the grid's rows and lays the strip in it.
  void Reserve();
  void Place();
  void FollowColumns();
  // Names the pinned row's heading 合计 for a reader.
  void NameHeading();
  // A click, double click or press on the strip's cells is the grid's on the same cells.
  void ForwardInput();
  // Shows the grid's selection and current cell where they are on the totals.
  void FollowSelection();
  // The grid is asked nothing once it is being destroyed (its model empties as it goes, while the
  // grid and its window are no table any more).
  bool GridAlive() const;

  QTableView& grid_;
  const QObject* gridObject_;
  QWidget* rows_;  // the grid's viewport
  std::function<bool()> pinned_;
  int row_ = -1;
  int strip_ = 0;  // the room kept under the rows, in pixels
};

}  // namespace koval::client
