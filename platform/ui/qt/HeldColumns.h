#pragma once
// A table's first columns held at the left of its view, titles and all, while its rows scroll
// sideways: a second view of the table's own cells laid over the left of its cells, following
// its rows, widths, merged cells and vertical scroll. The held view takes no input: the mouse
// reaches the table through it, and the table (a HoldingTable) answers for a point there with the
// held cell shown there, so a press, click, double click, menu or wheel acts as on any of its
// cells, and the keyboard stays with the table. A title held there is pressed, dragged and
// double-clicked as the table's own. Controls the table lays over its cells (an in-place editor)
// show through the held view. The table's current cell shows as current where it is held too;
// rows scrolled by whole columns bring the column the scroll bar names right beside the held ones.
//
//   class Grid : public ui::HoldingTable<QTableWidget> { ... };
//   Held().Hold(2);   // the table's columns 0 and 1 stay at the left
#include <QAbstractItemView>
#include <QHeaderView>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>

namespace koval::ui {

class HeldColumns : public QTableView {
  Q_OBJECT

 public:
  explicit HeldColumns(QTableView& table);

  // The held view over `table`, if it has one.
  static HeldColumns* Of(const QTableView& table);

  // Holds the table's first `count` columns (0: none).
  void Hold(int count);
  int Count() const { return held_; }
  // The width the held columns take at the left of the table's cells.
  int Width() const;
  // Whether a point of the table's cells shows a held cell.
  bool Covers(QPoint at) const;
  // Whether the table's column shows at the left, held.
  bool Holds(int column) const;
  // After the table scrolled to bring `index` into view, from the sideways place `before`: a held
  // cell is in view wherever the rows are scrolled, so they stay; any other comes out from under
  // the held columns.
  void KeepInSight(const QModelIndex& index, int before);
  // Follows the table's place and size.
  void Place();
  // When the rows scroll by whole columns: the sideways scroll bar counts the columns past the
  // held ones, and the column it names stands beside them, none partly under them. `value` is
  // the place to keep (the bar's own when -1).
  void AlignSideways(int value = -1);
  // Follows the table's merged cells.
  void CopySpans();

 signals:
  // The number of held columns changed.
  void CountChanged(int count);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Views the table's model (it may set one after the held view was made).
  void Adopt();
  // The table is asked nothing once it is being taken down (its model goes among its children,
  // telling of its end, while the table is no table any more).
  bool TableAlive() const;
  void FollowColumns();
  void FollowRows();
  // A press, click or double click on a held title, given to the table's titles where their own
  // title stands unscrolled; a held title's edge dragged sizes its column.
  bool TitleInput(QEvent& event);
  // The held column whose title's edge is at `x` of the titles; -1 when none is.
  int EdgeAt(int x) const;
  // The controls laid over the table's cells show through the held view.
  void LeaveRoomForControls();

  QTableView& table_;
  // Compared with while the table is taken down, when it may no longer be asked for them.
  const QObject* tableObject_;
  const QObject* cells_;
  const QObject* titles_;
  QPointer<QAbstractItemModel> model_;
  int held_ = 0;
  // While a press that began on a held title lasts: how far the titles are scrolled sideways.
  int titleShift_ = -1;
  // While a held title's edge is dragged: its column, the column's width and where it began.
  int sizing_ = -1;
  int sizedFrom_ = 0;
  int draggedFrom_ = 0;
  bool forwarding_ = false;
  bool aligning_ = false;
};

// A table whose first columns a HeldColumns can hold: a point over the held columns is the held
// cell shown there, a held cell is where it shows, and bringing a cell into view leaves the held
// ones where they are.
template <class Table>
class HoldingTable : public Table {
 public:
  explicit HoldingTable(QWidget* parent = nullptr) : Table(parent), held_(new HeldColumns(*this)) {}

  HeldColumns& Held() const { return *held_; }

  QModelIndex indexAt(const QPoint& at) const override {
    // The held columns show the cells' left end unscrolled.
    if (held_->Covers(at))
      return Table::indexAt(at - QPoint(this->horizontalHeader()->offset(), 0));
    return Table::indexAt(at);
  }
  QRect visualRect(const QModelIndex& index) const override {
    const QRect cell = Table::visualRect(index);
    return index.isValid() && held_->Holds(index.column())
               ? cell.translated(this->horizontalHeader()->offset(), 0)
               : cell;
  }
  void scrollTo(const QModelIndex& index,
                QAbstractItemView::ScrollHint hint = QAbstractItemView::EnsureVisible) override {
    const int before = this->horizontalScrollBar()->value();
    Table::scrollTo(index, hint);
    held_->KeepInSight(index, before);
  }

 protected:
  void scrollContentsBy(int dx, int dy) override {
    Table::scrollContentsBy(dx, dy);
    if (dx != 0) held_->AlignSideways();
  }
  void updateGeometries() override {
    const int sideways = this->horizontalScrollBar()->value();
    Table::updateGeometries();
    held_->AlignSideways(sideways);
  }

 private:
  HeldColumns* held_;
};

}  // namespace koval::ui
