/*
 * Provides the wait cursor, the twips conversion and the draggable boundary between a tree and a
 * grid with a column of buttons between them. PaneGeometry does the arithmetic on plain
 * rectangles, while PaneSplitter reads them from the widgets, filters the window's mouse events
 * and writes the result back. During a drag only a thin line follows the mouse; the panes move on
 * release. The released position is kept in lastX_, so that LayOut can restore the boundary after
 * it places the panes afresh.
 */
#include "client/master/MasterLook.h"

#include <QApplication>
#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>

namespace koval::client::master {
namespace {

// QRect::right() is x + width - 1; this is the edge one past the last pixel, which keeps the
// distances below free of that offset.
int Right(const QRect& r) {
  return r.x() + r.width();
}
int Bottom(const QRect& r) {
  return r.y() + r.height();
}

// The two-point QRect constructor takes the last pixel inside, hence the - 1. With x 10 and width
// 100, widening by 10 left and 8 right gives 0 to 117, a width of 118.
QRect Widened(const QRect& r, int left, int top, int right, int bottom) {
  return QRect(QPoint(r.x() - left, r.y() - top),
               QPoint(Right(r) + right - 1, Bottom(r) + bottom - 1));
}

// The mouse stays 40 pixels inside the window while the boundary is dragged.
constexpr int kDragMargin = 40;

}  // namespace

// Qt keeps override cursors on a stack for the whole application, so each one set here needs
// exactly one restore.
WaitCursor::WaitCursor() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor() {
  Release();
}

// The flag lets a caller release early, for instance before showing a message, without the
// destructor restoring a second time and taking off somebody else's cursor.
void WaitCursor::Release() {
  if (!on_) return;
  on_ = false;
  QApplication::restoreOverrideCursor();
}

// An inch has 1440 twips, so 300 twips at 96 dpi are 20 pixels. Multiplying first keeps the
// precision; the division then drops the fraction.
int TwipsToPixelsX(const QWidget& widget, int twips) {
  return twips * widget.logicalDpiX() / 1440;
}

int TwipsToPixelsY(const QWidget& widget, int twips) {
  return twips * widget.logicalDpiY() / 1440;
}

// The boundary can be gripped on both sides of the button column, at the height of the tree. With
// the tree ending at 200, buttons from 220 to 300 and the grid at 320, x may be 201 to 211 or 309
// to 319. Without buttons there is no zone, so no drag can start.
bool PaneGeometry::InZone(const QPoint& p) const {
  if (buttons.empty() || p.y() <= tree.y() || p.y() >= Bottom(tree)) return false;
  const QRect& top = buttons.front();
  const bool left = p.x() > Right(tree) && p.x() < top.x() - 8;
  const bool right = p.x() > Right(top) + 8 && p.x() < grid.x();
  return left || right;
}

// For x = 300 and buttons 80 wide, the tree ends at 295, the buttons start at 315, the radios at
// 320 and the grid at 415. The tree's left and the grid's right edge stay, so these two change
// width. The frames are computed last because they surround the moved panes.
PaneGeometry PaneGeometry::MovedTo(int x) const {
  PaneGeometry moved = *this;
  moved.tree.setRight(x - 5 - 1);
  const int columnWidth = buttons.empty() ? 0 : buttons.front().width();
  for (QRect& button : moved.buttons)
    button = QRect(x + 15, button.y(), columnWidth, button.height());
  for (QRect& radio : moved.radios) radio.moveLeft(x + 20);
  moved.grid.setLeft(x + 15 + columnWidth + 20);
  moved.treeFrame = Widened(moved.tree, 10, 15, 8, 10);
  moved.gridFrame = Widened(moved.grid, 8, 15, 8, 10);
  return moved;
}

PaneSplitter::PaneSplitter(QWidget& window, Panes panes, std::function<void()> onPress,
                           std::function<void()> onDragMove)
    : QObject(&window),
      window_(window),
      panes_(std::move(panes)),
      onPress_(std::move(onPress)),
      onDragMove_(std::move(onDragMove)) {
  // Without tracking, moves arrive only while a button is held, and the cursor could not change
  // when the mouse merely passes over the zone.
  window_.setMouseTracking(true);
  window_.installEventFilter(this);
}

// Tree and grid must be set, while a missing frame just leaves an empty rectangle. geometry() is
// relative to the parent, so the panes must be direct children of the window to match its mouse
// positions.
PaneGeometry PaneSplitter::Geometry() const {
  PaneGeometry g;
  g.tree = panes_.tree->geometry();
  for (QWidget* button : panes_.buttons) g.buttons.push_back(button->geometry());
  g.grid = panes_.grid->geometry();
  for (QWidget* radio : panes_.radios) g.radios.push_back(radio->geometry());
  if (panes_.treeFrame) g.treeFrame = panes_.treeFrame->geometry();
  if (panes_.gridFrame) g.gridFrame = panes_.gridFrame->geometry();
  return g;
}

void PaneSplitter::Apply(const PaneGeometry& g) {
  panes_.tree->setGeometry(g.tree);
  for (size_t i = 0; i < panes_.buttons.size() && i < g.buttons.size(); ++i)
    panes_.buttons[i]->setGeometry(g.buttons[i]);
  for (size_t i = 0; i < panes_.radios.size() && i < g.radios.size(); ++i)
    panes_.radios[i]->setGeometry(g.radios[i]);
  panes_.grid->setGeometry(g.grid);
  if (panes_.treeFrame) panes_.treeFrame->setGeometry(g.treeFrame);
  if (panes_.gridFrame) panes_.gridFrame->setGeometry(g.gridFrame);
  window_.update();
}

// The tree keeps its left edge and width here; both panes reach down to 10 pixels above the
// window's bottom edge.
void PaneSplitter::LayOut(int treeTop, QPoint gridTopLeft) {
  const int w = window_.width();
  const int h = window_.height();
  const QRect tree = panes_.tree->geometry();
  panes_.tree->setGeometry(
      QRect(QPoint(tree.x(), treeTop), QPoint(tree.x() + tree.width() - 1, h - 10 - 1)));
  panes_.grid->setGeometry(QRect(gridTopLeft, QPoint(w - 10 - 1, h - 10 - 1)));
  // A frame's title stands above the pane it frames, as tall as the style draws it (its contents
  // start below it): the pane over it would cut its lower part.
  auto frame = [](QWidget* box, const QRect& r) {
    box->setGeometry(r.adjusted(-5, -std::max(15, box->contentsRect().top()), 5, 5));
  };
  if (panes_.treeFrame) frame(panes_.treeFrame, panes_.tree->geometry());
  if (panes_.gridFrame) frame(panes_.gridFrame, panes_.grid->geometry());
  // After a finished drag the boundary goes back to where the operator left it, overriding the
  // tree width and grid position just set.
  if (lastX_ >= 0) Apply(Geometry().MovedTo(lastX_));
}

// Returning true keeps the event from the window, which happens only for a press that starts a
// drag and for the moves and release belonging to it. Everything else passes on.
bool PaneSplitter::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &window_) return false;
  const auto type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
      type != QEvent::MouseButtonRelease)
    return false;
  auto* mouse = static_cast<QMouseEvent*>(event);
  const QPoint at = mouse->position().toPoint();
  const PaneGeometry now = Geometry();
  if (type == QEvent::MouseButtonPress) {
    if (mouse->button() != Qt::LeftButton || !now.InZone(at)) return false;
    if (onPress_) onPress_();
    dragging_ = true;
    return true;
  }
  if (type == QEvent::MouseMove) {
    if (!dragging_) {
      window_.setCursor(now.InZone(at) ? Qt::SizeHorCursor : Qt::ArrowCursor);
      return false;
    }
    if (onDragMove_) onDragMove_();
    window_.setCursor(Qt::SizeHorCursor);
    // The line is made on the first drag, belongs to the window and is only hidden afterwards, so
    // later drags reuse it.
    if (!line_) {
      line_ = new QFrame(&window_);
      line_->setFrameShape(QFrame::VLine);
      line_->setFrameShadow(QFrame::Plain);
    }
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires: a window 60 wide would otherwise give 20 against 40.
    const int x =
        std::clamp(at.x(), kDragMargin, std::max(kDragMargin, window_.width() - kDragMargin));
    line_->setGeometry(x, now.tree.y() - 10, 1, now.tree.height() + 20);
    line_->show();
    line_->raise();
    return true;
  }
  // Releasing another button leaves the drag running until the left one is let go.
  if (!dragging_ || mouse->button() != Qt::LeftButton) return false;
  dragging_ = false;
  if (line_) line_->hide();
  window_.setCursor(Qt::ArrowCursor);
  lastX_ = std::clamp(at.x(), kDragMargin, std::max(kDragMargin, window_.width() - kDragMargin));
  Apply(now.MovedTo(lastX_));
  return true;
}

}  // namespace koval::client::master
