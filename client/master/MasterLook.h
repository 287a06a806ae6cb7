#pragma once
// The look the master-data windows share: the background, the painted title band, the wait
// cursor, and the draggable boundary between the tree and the grid of the two-pane windows.
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>
#include <vector>

#include "client/widgets/TitleBand.h"

class QFrame;
class QPainter;
class QWidget;

namespace koval::client::master {

inline const QColor kWindowBack(240, 236, 240);
inline const QColor kTreeBack(187, 187, 215);
inline constexpr int kBannerHeight = 50;

// The white band at the top of the window with the table's name centred in it.
inline void PaintTitle(QPainter& painter, int width, const QString& title) {
  PaintTitleBand(painter, width, kBannerHeight, title);
}

// The wait cursor while it lives; Release ends it early.
class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
  void Release();

 private:
  bool on_ = true;
};

// Pixels of a length in twips on the widget's screen.
int TwipsToPixelsX(const QWidget& widget, int twips);
int TwipsToPixelsY(const QWidget& widget, int twips);

// Where the panes of a two-pane window lie, and where a drag of the boundary to x puts them.
struct PaneGeometry {
  QRect tree;
  std::vector<QRect> buttons;  // the command column, its top member first
  QRect grid;
  std::vector<QRect> radios;  // the product window's category radios
  QRect treeFrame, gridFrame;

  // The strips between the tree and the command column and between the column and the grid,
  // bounded by the tree's top and bottom (exclusive).
  bool InZone(const QPoint& point) const;
  // The tree ends at x - 5, the column starts at x + 15 with the width of its top member, the
  // grid starts 20 past the column, the frames follow their panes.
  PaneGeometry MovedTo(int x) const;
};

// Drives the boundary with the mouse over the window's background: the sizing cursor over a
// zone, a line following the mouse while dragging, the panes moved on release.
class PaneSplitter : public QObject {
 public:
  struct Panes {
    QWidget* tree = nullptr;
    std::vector<QWidget*> buttons;
    QWidget* grid = nullptr;
    std::vector<QWidget*> radios;
    QWidget* treeFrame = nullptr;
    QWidget* gridFrame = nullptr;
  };
  // `onPress` hides the window's in-place editors; `onDragMove` runs at each move while dragging.
  PaneSplitter(QWidget& window, Panes panes, std::function<void()> onPress,
               std::function<void()> onDragMove = {});

  PaneGeometry Geometry() const;
  void Apply(const PaneGeometry& geometry);
  // The layout after a resize: the tree from `treeTop` down to 10 pixels above the window's
  // bottom, the grid from `gridTopLeft` to 10 pixels inside the right and bottom edges, each
  // frame 5 pixels wider and 15 higher than its pane; then the boundary where it was dragged.
  void LayOut(int treeTop, QPoint gridTopLeft);
  bool Dragging() const { return dragging_; }
  // The x of the last completed drag, to lay the panes out again after a resize; -1 before.
  int LastX() const { return lastX_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& window_;
  Panes panes_;
  std::function<void()> onPress_, onDragMove_;
  QPointer<QFrame> line_;
  bool dragging_ = false;
  int lastX_ = -1;
};

}  // namespace koval::client::master
