#include "client/widgets/PinnedTotals.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QInputMethodEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QScrollBar>

#include "client/widgets/RefusedTyping.h"
#include "platform/ui/qt/RowHeading.h"

namespace koval::client {
namespace {

const QString kTotals = ui::TotalsHeard();

// The room under a scroll area's rows is its viewport's bottom margin, which only the area itself
// may set; the table view resets it to none whenever it lays its headers out.
struct RowsMargins : QAbstractScrollArea {
  static QMargins Of(const QAbstractScrollArea& area) {
    return (area.*&RowsMargins::viewportMargins)();
  }
  static void Set(QAbstractScrollArea& area, const QMargins& margins) {
    const auto set = static_cast<void (QAbstractScrollArea::*)(const QMargins&)>(
        &RowsMargins::setViewportMargins);
    (area.*set)(margins);
  }
};

// The grid's rows as the strip sees them: the strip always shows the last row, which would ask a
// paged model for its next page at once.
class RowsFetchedByTheGrid : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;
  bool canFetchMore(const QModelIndex&) const override { return false; }
  void fetchMore(const QModelIndex&) override {}
};

}  // namespace

PinnedTotals::PinnedTotals(QTableView& grid, std::function<bool()> pinned)
    : ui::HoldingTable<QTableView>(&grid),
      grid_(grid),
      gridObject_(&grid),
      rows_(grid.viewport()),
      pinned_(std::move(pinned)) {
  auto* rows = new RowsFetchedByTheGrid(this);
  rows->setSourceModel(grid.model());
  setModel(rows);
  setFrameShape(QFrame::NoFrame);
  horizontalHeader()->hide();
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollMode(grid.horizontalScrollMode());
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The strip shows what the grid has selected and current of its totals, and nothing else: a
  // highlight of its own would outlive the grid's current cell leaving the totals.
  setSelectionMode(QAbstractItemView::NoSelection);
  setShowGrid(grid.showGrid());
  setGridStyle(grid.gridStyle());
  setFont(grid.font());
  // The grid's current cell moving along the lines leaves the strip on the totals.
  setAutoScroll(false);
  setFocusPolicy(Qt::ClickFocus);
  setAccessibleName(kTotals);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  hide();

  for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
    connect(rows, signal, this, [this] { Follow(); });
  connect(rows, &QAbstractItemModel::modelReset, this, [this] { Follow(); });
  connect(rows, &QAbstractItemModel::layoutChanged, this, [this] { Follow(); });
  connect(rows, &QAbstractItemModel::dataChanged, this, [this] {
    if (GridAlive() && (row_ >= 0) != (pinned_ ? pinned_() : true)) Follow();
  });
  connect(rows, &QAbstractItemModel::columnsInserted, this, [this] { FollowColumns(); });
  connect(rows, &QAbstractItemModel::columnsRemoved, this, [this] { FollowColumns(); });
  connect(grid.horizontalHeader(), &QHeaderView::sectionResized, this,
          [this](int col, int, int size) {
            if (!GridAlive()) return;
            setColumnHidden(col, grid_.isColumnHidden(col));
            setColumnWidth(col, size);
          });
  connect(grid.verticalHeader(), &QHeaderView::geometriesChanged, this, [this] { Place(); });
  QScrollBar* sideways = grid.horizontalScrollBar();
  connect(sideways, &QScrollBar::valueChanged, horizontalScrollBar(), &QScrollBar::setValue);
  connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
    if (GridAlive()) horizontalScrollBar()->setValue(grid_.horizontalScrollBar()->value());
  });
  // The strip's one row in view is the totals, whatever rows came before it.
  connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
    if (row_ >= 0) verticalScrollBar()->setValue(row_);
  });
  ForwardInput();
  if (QItemSelectionModel* chosen = grid.selectionModel()) {
    connect(chosen, &QItemSelectionModel::selectionChanged, this, &PinnedTotals::FollowSelection);
    connect(chosen, &QItemSelectionModel::currentChanged, this, &PinnedTotals::FollowSelection);
  }
  if (const ui::HeldColumns* held = ui::HeldColumns::Of(grid)) {
    connect(held, &ui::HeldColumns::CountChanged, this, &PinnedTotals::FreezeColumns);
    if (held->Count() > 0) FreezeColumns(held->Count());
  }
  rows_->installEventFilter(this);
  grid.installEventFilter(this);
  FollowColumns();
  Follow();
}

void PinnedTotals::ForwardInput() {
  auto source = [this](const QModelIndex& cell) {
    return static_cast<const QIdentityProxyModel*>(model())->mapToSource(cell);
  };
  // A press, either button, makes that cell the grid's current one as on the grid.
  connect(this, &QAbstractItemView::pressed, this,
          [this, source](const QModelIndex& cell) { grid_.setCurrentIndex(source(cell)); });
  connect(this, &QAbstractItemView::clicked, this,
          [this, source](const QModelIndex& cell) { emit grid_.clicked(source(cell)); });
  connect(this, &QAbstractItemView::doubleClicked, this,
          [this, source](const QModelIndex& cell) { emit grid_.doubleClicked(source(cell)); });
}

void PinnedTotals::FollowSelection() {
  if (!GridAlive() || !grid_.selectionModel()) return;
  const auto* rows = static_cast<const QIdentityProxyModel*>(model());
  QItemSelection shown;
  if (row_ >= 0)
    for (const QItemSelectionRange& range : grid_.selectionModel()->selection())
      if (range.top() <= row_ && row_ <= range.bottom())
        shown.select(rows->mapFromSource(grid_.model()->index(row_, range.left())),
                     rows->mapFromSource(grid_.model()->index(row_, range.right())));
  selectionModel()->select(shown, QItemSelectionModel::ClearAndSelect);
  const QModelIndex current = grid_.currentIndex();
  selectionModel()->setCurrentIndex(
      row_ >= 0 && current.row() == row_ ? rows->mapFromSource(current) : QModelIndex(),
      QItemSelectionModel::NoUpdate);
}

void PinnedTotals::FreezeColumns(int count) {
  if (GridAlive()) Held().Hold(count);
}

PinnedTotals* PinnedTotals::Of(const QTableView& grid) {
  return grid.findChild<PinnedTotals*>(QString(), Qt::FindDirectChildrenOnly);
}

void PinnedTotals::NameFor(const QString& window) {
  setAccessibleName(window.isEmpty() ? kTotals : window + QStringLiteral(" ") + kTotals);
}

bool PinnedTotals::GridAlive() const {
  return qobject_cast<const QAbstractItemView*>(gridObject_) != nullptr;
}

void PinnedTotals::Follow() {
  if (!GridAlive()) return;
  const int rows = grid_.model() ? grid_.model()->rowCount() : 0;
  const int row = rows > 0 && (!pinned_ || pinned_()) ? rows - 1 : -1;
  if (row != row_ && row_ >= 0 && row_ < rows) grid_.setRowHidden(row_, false);
  row_ = row;
  NameHeading();
  if (row_ >= 0 && !grid_.isRowHidden(row_)) {
    strip_ = grid_.rowHeight(row_);
    grid_.setRowHidden(row_, true);
  }
  if (row_ < 0) strip_ = 0;
  if (strip_ <= 0 && row_ >= 0) strip_ = grid_.verticalHeader()->defaultSectionSize();
  verticalHeader()->setDefaultSectionSize(std::max(1, strip_));
  if (row_ >= 0) verticalScrollBar()->setValue(row_);
  FollowSelection();
  Reserve();
}

void PinnedTotals::NameHeading() {
  // A reader hears the totals' heading, here and in the grid, by what the row is.
  setProperty(ui::kTotalsRow, row_);
  if (GridAlive()) grid_.setProperty(ui::kTotalsRow, row_);
}

void PinnedTotals::FollowColumns() {
  if (!GridAlive()) return;
  for (int c = 0; c < grid_.model()->columnCount(); ++c) {
    setColumnHidden(c, grid_.isColumnHidden(c));
    setColumnWidth(c, grid_.columnWidth(c));
  }
  horizontalScrollBar()->setValue(grid_.horizontalScrollBar()->value());
}

void PinnedTotals::Reserve() {
  QMargins margins = RowsMargins::Of(grid_);
  if (margins.bottom() != strip_) {
    margins.setBottom(strip_);
    RowsMargins::Set(grid_, margins);
  }
  Place();
}

void PinnedTotals::Place() {
  if (!GridAlive()) return;
  setVisible(row_ >= 0);
  if (row_ < 0) return;
  // Its cells stand under the grid's: its row heading under the grid's, its cells under the rows.
  const QRect rows = grid_.viewport()->geometry();
  const QHeaderView& side = *grid_.verticalHeader();
  int left = rows.left();
  verticalHeader()->setVisible(!side.isHidden());
  if (!side.isHidden()) {
    verticalHeader()->setFixedWidth(side.width());
    left = side.geometry().left();
  }
  setGeometry(left, rows.bottom() + 1, rows.right() + 1 - left, strip_);
  horizontalScrollBar()->setValue(grid_.horizontalScrollBar()->value());
}

bool PinnedTotals::eventFilter(QObject* watched, QEvent* event) {
  // Only the grid's rows and the grid are watched.
  const QEvent::Type type = event->type();
  if ((type != QEvent::Resize && type != QEvent::Show) || !GridAlive()) return false;
  if (watched == rows_ && type == QEvent::Resize) {
    // The table view laid its headers out and gave the strip's room back to the rows.
    if (RowsMargins::Of(grid_).bottom() != strip_) {
      Reserve();
      return true;
    }
    Place();
  } else if (watched == &grid_ && type == QEvent::Show) {
    FollowColumns();
    Follow();
  }
  return false;
}

bool PinnedTotals::HandedToGrid(QEvent& event) {
  if (!IsTyping(event) || !GridAlive()) return false;
  QCoreApplication::sendEvent(&grid_, &event);
  return true;
}

void PinnedTotals::keyPressEvent(QKeyEvent* event) {
  if (!HandedToGrid(*event)) QTableView::keyPressEvent(event);
}

void PinnedTotals::inputMethodEvent(QInputMethodEvent* event) {
  if (!HandedToGrid(*event)) QTableView::inputMethodEvent(event);
}

}  // namespace koval::client
