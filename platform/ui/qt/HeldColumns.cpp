/*
 * Keeps the leftmost columns of a table in sight while the others scroll sideways, by laying a
 * second table view over its left side. That view shares the table's model and selection model,
 * and copies its column widths, row heights, hidden rows and columns, and merged cells. Hold sets
 * the number of columns and takes up the table's current models; signals and an event filter then
 * keep place, sizes and scrolling in step. The mouse passes through to the table, so presses on a
 * held title are caught at the table's own header and moved to where that header believes the
 * title is.
 */
#include "platform/ui/qt/HeldColumns.h"

#include <QChildEvent>
#include <QMouseEvent>
#include <QRegion>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>
#include <utility>
#include <vector>

namespace koval::ui {
namespace {

// Both the object name set by the constructor and the key Of searches by.
const char kHeldColumns[] = "heldColumns";

// Paints the table's current cell as current where it is held: the table paints it so, but the
// held view over it never has the keyboard, and a grid's fixed cells take no selection.
class CurrentShown : public QStyledItemDelegate {
 public:
  CurrentShown(const QTableView& table, QObject* parent)
      : QStyledItemDelegate(parent), table_(table) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // The option is const, so the states are added to a copy. The comparison below includes the
    // model, so it can match only while both views show the same one, as Adopt arranges.
    QStyleOptionViewItem shown(option);
    if (index == table_.currentIndex()) {
      shown.state |= QStyle::State_Selected;
      if (table_.hasFocus()) shown.state |= QStyle::State_HasFocus;
    }
    QStyledItemDelegate::paint(painter, shown, index);
  }

 private:
  const QTableView& table_;
};

}  // namespace

// The held view is a child of the table and starts hidden, until Place finds held columns with a
// width.
HeldColumns::HeldColumns(QTableView& table)
    : QTableView(&table),
      table_(table),
      tableObject_(&table),
      cells_(table.viewport()),
      titles_(table.horizontalHeader()->viewport()) {
  setObjectName(kHeldColumns);
  // The table takes every input.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  // With a shared selection model, a move of the current cell reaches this view too, and it would
  // scroll itself to that cell.
  setAutoScroll(false);
  setEditTriggers(NoEditTriggers);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setHighlightSections(false);
  setItemDelegate(new CurrentShown(table, this));
  hide();
  // Controls laid over the cells are children of this viewport and so end up under the held view
  // as well, which is why LeaveRoomForControls cuts them out of it.
  table.viewport()->stackUnder(this);
  // Its rows scroll with the table's, also once it has laid its own rows out.
  connect(table.verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
          &QAbstractSlider::setValue);
  // A scroll bar clamps its value to its range, so a value passed on before the rows were laid out
  // may have been cut short and is set again here.
  connect(verticalScrollBar(), &QAbstractSlider::rangeChanged, this, [this] {
    if (TableAlive()) verticalScrollBar()->setValue(table_.verticalScrollBar()->value());
  });
  // A column past the held ones changes nothing here. A held one changes the total width, so the
  // view is placed anew before the scrolled columns are lined up beside it.
  connect(table.horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col) {
    if (col >= held_ || !TableAlive()) return;
    FollowColumns();
    Place();
    AlignSideways();
  });
  // A row hidden in the table is one its header sized to nothing.
  connect(table.verticalHeader(), &QHeaderView::sectionResized, this,
          [this](int row, int, int size) {
            if (held_ == 0 || !TableAlive()) return;
            setRowHidden(row, size == 0);
            if (size > 0) setRowHeight(row, size);
          });
  table.installEventFilter(this);
  table.viewport()->installEventFilter(this);
  table.horizontalHeader()->viewport()->installEventFilter(this);
}

// As a child, the held view outlives the QTableView part of its table: children are deleted by the
// base class destructors. By then the cast fails, which keeps late signals and events from calling
// into a half destroyed table.
bool HeldColumns::TableAlive() const {
  return qobject_cast<const QTableView*>(tableObject_) != nullptr;
}

// Null when the table has no held view. Direct children only, so that one belonging to a table
// nested deeper is not taken for this table's.
HeldColumns* HeldColumns::Of(const QTableView& table) {
  return table.findChild<HeldColumns*>(kHeldColumns, Qt::FindDirectChildrenOnly);
}

void HeldColumns::Adopt() {
  QAbstractItemModel* model = table_.model();
  if (model == model_ && selectionModel() == table_.selectionModel()) return;
  if (model_) disconnect(model_, nullptr, this, nullptr);
  model_ = model;
  setModel(model);
  // Must follow setModel, which gives the view a new selection model of its own.
  if (table_.selectionModel()) setSelectionModel(table_.selectionModel());
  if (!model) return;
  // Columns the model adds or lays out anew show in the held view until it hides them again.
  for (auto signal : {&QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
    connect(model, signal, this, [this] { FollowColumns(); });
  connect(model, &QAbstractItemModel::modelReset, this, [this] {
    FollowColumns();
    FollowRows();
  });
  connect(model, &QAbstractItemModel::layoutChanged, this, [this] { FollowColumns(); });
}

// A negative count is taken as 0, which hides the view. Place comes before AlignSideways, which
// reads whether the view is hidden, and the signal goes out last, when everything is laid out. The
// model's signals connected in Adopt do not copy spans, so merged cells changed later need another
// Hold.
void HeldColumns::Hold(int count) {
  Adopt();
  const int before = std::exchange(held_, std::max(0, count));
  FollowColumns();
  FollowRows();
  CopySpans();
  Place();
  AlignSideways();
  if (held_ != before) emit CountChanged(held_);
}

void HeldColumns::FollowColumns() {
  if (!model() || !TableAlive()) return;
  // The column after the held ones stays, out of the view's width, so that the last held title
  // is drawn with its edge as any title followed by another.
  bool after = held_ == 0;
  // With 2 held of 5 columns and column 2 hidden in the table, columns 0 and 1 show, 2 stays
  // hidden, 3 shows as the one after, and 4 is hidden.
  for (int c = 0; c < model()->columnCount(); ++c) {
    const bool hidden = table_.isColumnHidden(c) || (c >= held_ && after);
    if (c >= held_ && !hidden) after = true;
    setColumnHidden(c, hidden);
    if (!hidden) setColumnWidth(c, table_.columnWidth(c));
  }
}

void HeldColumns::FollowRows() {
  if (held_ == 0 || !model() || !TableAlive()) return;
  verticalHeader()->setDefaultSectionSize(table_.verticalHeader()->defaultSectionSize());
  for (int r = 0; r < model()->rowCount(); ++r) {
    const bool hidden = table_.isRowHidden(r);
    setRowHidden(r, hidden);
    if (!hidden) setRowHeight(r, table_.rowHeight(r));
  }
}

void HeldColumns::CopySpans() {
  clearSpans();
  if (!model() || !TableAlive()) return;
  const int rows = model()->rowCount(), cols = std::min(held_, model()->columnCount());
  // Read row by row, a cell first met of a merged block is its top left one.
  std::vector<bool> merged(static_cast<size_t>(rows * cols), false);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      // The table reports a block's span for its other cells too, hence the record of merged ones.
      // Blocks are cut at the last held column: with 2 held, a block 4 across and 2 down at the
      // top left becomes 2 by 2, and its other three cells are skipped.
      const int down = table_.rowSpan(r, c), across = std::min(table_.columnSpan(r, c), cols - c);
      if (merged[static_cast<size_t>(r * cols + c)] || (down == 1 && across == 1)) continue;
      setSpan(r, c, down, across);
      for (int i = r; i < r + down && i < rows; ++i)
        for (int j = c; j < c + across; ++j) merged[static_cast<size_t>(i * cols + j)] = true;
    }
}

// Measured on the table's columns, not on this view's copies, so it does not depend on
// FollowColumns having run.
int HeldColumns::Width() const {
  if (!model()) return 0;
  int width = 0;
  for (int c = 0; c < held_ && c < model()->columnCount(); ++c)
    if (!table_.isColumnHidden(c)) width += table_.columnWidth(c);
  return width;
}

// The table may be narrower than its held columns, so the smaller width counts. Only x is looked
// at.
bool HeldColumns::Covers(QPoint at) const {
  return held_ > 0 && !isHidden() && at.x() >= 0 && at.x() < std::min(Width(), width());
}

bool HeldColumns::Holds(int column) const {
  return !isHidden() && column >= 0 && column < held_;
}

void HeldColumns::Place() {
  if (!TableAlive()) return;
  const int width = Width();
  const QRect cells = table_.viewport()->geometry();
  const QHeaderView* titles = table_.horizontalHeader();
  // Asked relative to the table, so that the titles count as visible also before the table itself
  // is on screen.
  const int titleHeight = titles->isVisibleTo(&table_) ? titles->height() : 0;
  horizontalHeader()->setVisible(titleHeight > 0);
  horizontalHeader()->setFixedHeight(titleHeight);
  setVerticalScrollMode(table_.verticalScrollMode());
  // Over the left of the table's cells and of its titles, its cells where the table's are.
  setGeometry(cells.left(), cells.top() - titleHeight, std::min(width, cells.width()),
              cells.height() + titleHeight);
  setVisible(width > 0);
  verticalScrollBar()->setValue(table_.verticalScrollBar()->value());
  LeaveRoomForControls();
}

// The parameter before is the sideways scroll value to go back to when the cell is in a held
// column, which is in sight without scrolling. Any other column is brought out from under the held
// ones: scrolling by pixel with 200 held, a column at 150 moves the bar back by 50.
void HeldColumns::KeepInSight(const QModelIndex& index, int before) {
  if (!index.isValid() || held_ == 0 || isHidden()) return;
  QScrollBar* bar = table_.horizontalScrollBar();
  if (index.column() < held_) {
    bar->setValue(before);
    return;
  }
  const int width = Width();
  if (table_.horizontalScrollMode() == ScrollPerPixel) {
    const int under = width - table_.columnViewportPosition(index.column());
    if (under > 0) bar->setValue(bar->value() - under);
    return;
  }
  while (table_.columnViewportPosition(index.column()) < width && bar->value() > bar->minimum())
    bar->setValue(bar->value() - 1);
  // Its columns counted past the held ones, a column brought in at the right may still be cut.
  const int right = table_.viewport()->width();
  // Stops once the column stands right beside the held ones, so one wider than the room shows its
  // left part.
  while (table_.columnViewportPosition(index.column()) > width &&
         table_.columnViewportPosition(index.column()) + table_.columnWidth(index.column()) > right &&
         bar->value() < bar->maximum())
    bar->setValue(bar->value() + 1);
}

// Makes the bar count only columns past the held ones, when scrolling by column: value 0 puts the
// first of them beside the held columns. A negative value keeps the bar where it is. The flag
// stops signals from the bar or header from starting this again midway.
void HeldColumns::AlignSideways(int value) {
  if (aligning_ || !TableAlive() || table_.horizontalScrollMode() != ScrollPerItem) return;
  const int width = held_ > 0 && !isHidden() ? Width() : 0;
  if (width == 0 || !table_.model()) return;
  aligning_ = true;
  QHeaderView& titles = *table_.horizontalHeader();
  // The columns shown past the held ones, in the order they show.
  std::vector<int> scrolled;
  for (int visual = 0; visual < titles.count(); ++visual)
    if (const int c = titles.logicalIndex(visual); c >= held_ && !titles.isSectionHidden(c))
      scrolled.push_back(c);
  // As many of the last columns as fit beside the held ones are in sight at the end.
  const int room = table_.viewport()->width() - width;
  int fit = 0;
  for (int taken = 0; fit < static_cast<int>(scrolled.size()); ++fit) {
    taken += titles.sectionSize(scrolled[scrolled.size() - 1 - fit]);
    if (taken > room) break;
  }
  QScrollBar& bar = *table_.horizontalScrollBar();
  // With a viewport of 500, 200 held and five columns of 120, the room of 300 fits 2, so the bar
  // runs from 0 to 3. Counting at least one as fitting lets a last column wider than the room
  // still be reached.
  const int last = std::max(0, static_cast<int>(scrolled.size()) - std::max(fit, 1));
  if (value < 0) value = bar.value();
  if (bar.maximum() != last || bar.minimum() != 0) bar.setRange(0, last);
  bar.setPageStep(std::max(fit, 1));
  bar.setValue(std::clamp(value, 0, last));
  const int first = bar.value();
  // In that example value 1 gives the second scrolled column, at 320, and so an offset of 120,
  // which shows it at 200.
  const int offset = scrolled.empty() ? 0 : titles.sectionPosition(scrolled[first]) - width;
  if (titles.offset() != offset) {
    titles.setOffset(offset);
    table_.viewport()->update();
  }
  aligning_ = false;
}

// Cuts each shown control over the cells out of this view's mask, so that it is seen through the
// held view. Rectangles are mapped by way of the table, the common ancestor; controls that are
// windows of their own are passed over.
void HeldColumns::LeaveRoomForControls() {
  if (!TableAlive()) return;
  QRegion shown(rect());
  for (const QObject* child : cells_->children()) {
    const auto* control = qobject_cast<const QWidget*>(child);
    if (!control || control->isHidden() || control->isWindow()) continue;
    shown -= QRect(mapFrom(&table_, control->mapTo(&table_, QPoint(0, 0))), control->size());
  }
  if (shown == QRegion(rect()))
    clearMask();
  else
    setMask(shown);
}

// Gives the logical column whose right edge is within a grip of x, or -1. With a grip of 4 and a
// title from 100 to 180, x from 177 means that title, below 104 the shown one before it, and
// between them none.
int HeldColumns::EdgeAt(int x) const {
  const QHeaderView& titles = *horizontalHeader();
  const int grip = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, &titles);
  // The last held title's right edge reaches a grip past the held columns.
  const int section = titles.logicalIndexAt(std::min(x, width() - 1));
  if (section < 0 || x >= width() + grip) return -1;
  const int left = titles.sectionViewportPosition(section);
  if (x > left + titles.sectionSize(section) - grip) return section;
  if (x >= left + grip) return -1;
  for (int visual = titles.visualIndex(section) - 1; visual >= 0; --visual)
    if (const int before = titles.logicalIndex(visual); !titles.isSectionHidden(before))
      return before;
  return -1;
}

// Returns true when the event is dealt with and must not reach the table's header. A drag of a
// held edge takes precedence over everything else until its last button is released.
bool HeldColumns::TitleInput(QEvent& event) {
  const QEvent::Type type = event.type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
      type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
    return false;
  auto& mouse = static_cast<QMouseEvent&>(event);
  const QPoint at = mouse.position().toPoint();
  QHeaderView& titles = *table_.horizontalHeader();
  if (sizing_ >= 0) {
    // Reckoned from the press, not from the last move: a width of 80 pressed at 178 and dragged to
    // 190 becomes 92. Holding at the minimum therefore adds up no error.
    if (type == QEvent::MouseMove)
      titles.resizeSection(
          sizing_, std::max(titles.minimumSectionSize(), sizedFrom_ + at.x() - draggedFrom_));
    if (type == QEvent::MouseButtonRelease && mouse.buttons() == Qt::NoButton) sizing_ = -1;
    return true;
  }
  const bool shown = held_ > 0 && !isHidden() && horizontalHeader()->isVisible();
  const int edge = shown && titles.offset() > 0 ? EdgeAt(at.x()) : -1;
  const bool sizable = edge >= 0 && titles.sectionResizeMode(edge) == QHeaderView::Interactive;
  // The titles scrolled away under the held ones would take a press at their own edges.
  if (type == QEvent::MouseMove && mouse.buttons() == Qt::NoButton && titleShift_ < 0) {
    if (sizable)
      titles.setCursor(Qt::SplitHCursor);
    else if (shown && at.x() < width())
      titles.unsetCursor();
    return sizable || (shown && at.x() < width() && titles.offset() > 0);
  }
  if (type == QEvent::MouseButtonPress && mouse.button() == Qt::LeftButton && sizable) {
    sizing_ = edge;
    sizedFrom_ = titles.sectionSize(edge);
    draggedFrom_ = at.x();
    return true;
  }
  const bool begins = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
  // Fixed at the press, so that the moves and the release that follow are shifted alike even if
  // the table scrolls meanwhile. -1 means the press was not on a held title, 0 that no shift is
  // needed.
  if (begins) titleShift_ = shown && at.x() >= 0 && at.x() < width() ? titles.offset() : -1;
  // Copied before the release clears it, as the release must be shifted too.
  const int shift = titleShift_;
  if (type == QEvent::MouseButtonRelease && mouse.buttons() == Qt::NoButton) titleShift_ = -1;
  if (shift <= 0) return false;
  // The header adds its offset to x: with an offset of 120, a press at 30 is sent on as -90 and
  // lands on the held title at 30.
  QMouseEvent moved(type, QPointF(at.x() - shift, at.y()), mouse.scenePosition(),
                    mouse.globalPosition(), mouse.button(), mouse.buttons(), mouse.modifiers(),
                    mouse.pointingDevice());
  // The event sent on passes through this same filter, and the flag keeps it from being shifted
  // again.
  forwarding_ = true;
  QCoreApplication::sendEvent(const_cast<QObject*>(titles_), &moved);
  forwarding_ = false;
  event.setAccepted(moved.isAccepted());
  return true;
}

bool HeldColumns::eventFilter(QObject* watched, QEvent* event) {
  if (!TableAlive()) return QTableView::eventFilter(watched, event);
  const QEvent::Type type = event->type();
  if (watched == titles_ && !forwarding_ && TitleInput(*event)) return true;
  if (watched == cells_ && (type == QEvent::ChildAdded || type == QEvent::ChildRemoved)) {
    // Controls laid over the cells are followed as they come, move and go.
    QObject* child = static_cast<QChildEvent*>(event)->child();
    // Only the pointer and its type are used here, and only on arrival; a removed child may
    // already be partly destroyed.
    if (type == QEvent::ChildAdded && child->isWidgetType()) child->installEventFilter(this);
    LeaveRoomForControls();
  }
  if (watched->parent() == cells_ && watched != cells_ &&
      (type == QEvent::Show || type == QEvent::Hide || type == QEvent::Move ||
       type == QEvent::Resize))
    LeaveRoomForControls();
  // The table's viewport sets the held view's place and height, so both follow its size, and are
  // worked out again when the table is shown.
  if (watched == cells_ && type == QEvent::Resize) Place();
  if (watched == &table_ && type == QEvent::Show) Place();
  return QTableView::eventFilter(watched, event);
}

}  // namespace koval::ui
