#pragma once
// What a person sees of a grid at a point of the screen: the widget painted there (whether or not
// it takes the mouse) and the column of a table whose cell or title it paints.
//
//   EXPECT_EQ(test::ColumnSeenAt(grid, grid.mapToGlobal(at)), 1);
//   EXPECT_EQ(test::TableColumnSeenAt(title), test::TableColumnSeenAt(total));
//   EXPECT_GT(test::HighlightShare(grid, grid.CellRect(2, 1)), 0.5);
#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPalette>
#include <QTableView>
#include <cstdlib>

#include "platform/ui/qt/FlexGrid.h"

namespace koval::test {

// The topmost widget painted at `global`: a widget laid over another is seen even where the
// mouse goes through it, except where its mask leaves room for what is under it.
inline QWidget* WidgetSeenAt(QPoint global) {
  QWidget* at = QApplication::topLevelAt(global);
  for (bool deeper = at != nullptr; deeper;) {
    deeper = false;
    const QObjectList& children = at->children();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
      auto* widget = qobject_cast<QWidget*>(*child);
      if (!widget || widget->isWindow() || !widget->isVisible()) continue;
      const QPoint local = widget->mapFromGlobal(global);
      if (!widget->rect().contains(local) ||
          (!widget->mask().isEmpty() && !widget->mask().contains(local)))
        continue;
      at = widget;
      deeper = true;
      break;
    }
  }
  return at;
}

// The table view whose cells or titles are painted at `global`, and the model column shown
// there; -1 where no table's column shows.
struct TableSeen {
  const QTableView* view = nullptr;
  int column = -1;
};
inline TableSeen TableColumnSeenAt(QPoint global) {
  for (QWidget* at = WidgetSeenAt(global); at; at = at->parentWidget()) {
    if (auto* header = qobject_cast<QHeaderView*>(at)) {
      auto* view = qobject_cast<const QTableView*>(header->parentWidget());
      if (header->orientation() != Qt::Horizontal || !view) return {view, -1};
      return {view, header->logicalIndexAt(header->mapFromGlobal(global))};
    }
    if (auto* view = qobject_cast<const QTableView*>(at)) {
      // The table's own idea of its point is left aside: only what its viewport paints counts.
      const QPoint local = view->viewport()->mapFromGlobal(global);
      return {view, view->QTableView::indexAt(local).column()};
    }
  }
  return {};
}

// The grid column (its titles or its cells) shown at `global`, counted as the grid counts them
// with its row header as column 0; -1 where none of the grid's columns shows.
inline int ColumnSeenAt(const ui::FlexGrid& grid, QPoint global) {
  const int headerColumns = grid.FixedCols() > 0 ? 1 : 0;
  for (QWidget* at = WidgetSeenAt(global); at; at = at->parentWidget())
    if (auto* header = qobject_cast<QHeaderView*>(at);
        header && header->orientation() == Qt::Vertical)
      return header->parentWidget() == &grid && headerColumns > 0 ? 0 : -1;
  const TableSeen seen = TableColumnSeenAt(global);
  const bool ours = seen.view == &grid || (seen.view && seen.view->parentWidget() == &grid);
  return ours && seen.column >= 0 ? seen.column + headerColumns : -1;
}

// The grid column shown cut just past the grid's held columns at height `y` of the grid (its
// titles' or a row's): one whose left part lies under them. -1 where the column seen there starts
// right at their edge, or nothing is held.
inline int ColumnCutBesideTheHeld(const ui::FlexGrid& grid, int y) {
  const ui::HeldColumns* held = ui::HeldColumns::Of(grid);
  if (!held || held->Count() == 0) return -1;
  const int edge = grid.viewport()->geometry().left() + held->Width();
  const int beside = ColumnSeenAt(grid, grid.mapToGlobal(QPoint(edge, y)));
  return beside < 0 || grid.CellRect(0, beside).left() == edge ? -1 : beside;
}

// The share of the pixels painted at `place` (in `widget`'s coordinates, the grid's lines at its
// edges left out) in the highlight that marks a selected or current cell, 0 to 1: its colour, or
// near it, as the style shades it.
inline double HighlightShare(QWidget& widget, const QRect& place) {
  const QImage picture =
      widget.grab(place.adjusted(2, 2, -2, -2)).toImage().convertToFormat(QImage::Format_RGB32);
  if (picture.isNull() || picture.width() * picture.height() == 0) return 0;
  auto near = [](QRgb pixel, QColor colour) {
    constexpr int kShade = 32;
    return std::abs(qRed(pixel) - colour.red()) <= kShade &&
           std::abs(qGreen(pixel) - colour.green()) <= kShade &&
           std::abs(qBlue(pixel) - colour.blue()) <= kShade;
  };
  const QColor active = widget.palette().color(QPalette::Active, QPalette::Highlight);
  const QColor inactive = widget.palette().color(QPalette::Inactive, QPalette::Highlight);
  int lit = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb pixel = picture.pixel(x, y);
      lit += near(pixel, active) || near(pixel, inactive) ? 1 : 0;
    }
  return static_cast<double>(lit) / (picture.width() * picture.height());
}

}  // namespace koval::test
