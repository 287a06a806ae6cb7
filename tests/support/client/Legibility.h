#pragma once
// Whether a window shows what it holds: a grid's column-0 title where its headers meet, a date
// field's whole date, and the whole text of a cell of any grid, list or tree as it is painted
// (a text that does not fit is painted cut, ending in "…").
//
//   EXPECT_TRUE(test::CornerTitleShows(*dlg.Grid));
//   EXPECT_TRUE(test::WholeDateShows(*dlg.PeriodEdit));
//   EXPECT_EQ(test::CutCells(*dlg.Grid), std::vector<std::string>{});
//   EXPECT_EQ(test::InkSide(*dlg.Grid, dlg.Grid->CellRect(1, 2)), test::Side::Left);
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDateEdit>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTableView>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ui/qt/FlexGrid.h"

namespace koval::test {

// Pixels of text drawn dark on a light ground.
inline int DarkPixels(const QImage& image) {
  int dark = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 96 ? 1 : 0;
  return dark;
}

// The grid's corner (the title of column 0) is painted with text.
inline bool CornerTitleShows(ui::FlexGrid& grid) {
  auto* corner = grid.findChild<QAbstractButton*>();
  return corner && corner->isVisible() && DarkPixels(corner->grab().toImage()) > 20;
}

// A date such as "2026-12-01", written as the field writes dates, fits the room its edit has.
inline bool WholeDateShows(const QDateEdit& field, const QDate& date = QDate(2026, 12, 1)) {
  const auto* edit = field.findChild<QLineEdit*>();
  if (!edit || !field.isVisible()) return false;
  // A line edit keeps two pixels on each side of its text and one for the cursor.
  const int room = edit->contentsRect().width() - 5;
  return edit->fontMetrics().horizontalAdvance(date.toString(field.displayFormat())) <= room;
}

// The item's text is painted whole: the room its delegate asks for (picture, text and margins)
// fits the room the view gives the item.
inline bool WholeTextShows(const QAbstractItemView& view, const QModelIndex& index) {
  if (!index.isValid() || index.data(Qt::DisplayRole).toString().isEmpty()) return true;
  QStyleOptionViewItem option;
  option.initFrom(&view);
  option.widget = &view;
  option.font = view.font();
  option.fontMetrics = view.fontMetrics();
  const int small = view.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &view);
  option.decorationSize = view.iconSize().isValid() ? view.iconSize() : QSize(small, small);
  // A list of pictures draws each item's text under its picture.
  if (const auto* list = qobject_cast<const QListView*>(&view);
      list && list->viewMode() == QListView::IconMode) {
    option.decorationPosition = QStyleOptionViewItem::Top;
    option.displayAlignment = Qt::AlignHCenter | Qt::AlignBottom;
  }
  const QSize wanted = view.itemDelegateForIndex(index)->sizeHint(option, index);
  const QRect shown = view.visualRect(index);
  if (wanted.width() <= shown.width()) return true;
  // A table that wraps its texts shows a long one whole on the lines its row is high enough for.
  const auto* table = qobject_cast<const QTableView*>(&view);
  if (!table || !table->wordWrap()) return false;
  option.rect = QRect(QPoint(0, 0), shown.size());
  option.features |= QStyleOptionViewItem::WrapText;
  return view.itemDelegateForIndex(index)->sizeHint(option, index).height() <= shown.height();
}

// A heading of a header view (each of its lines) is painted whole in its section.
inline bool WholeHeadingShows(const QHeaderView& header, int section, const QString& text) {
  const int margin = header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
  const int room =
      header.orientation() == Qt::Horizontal ? header.sectionSize(section) : header.width();
  for (const QString& line : text.split(u'\n'))
    if (header.fontMetrics().horizontalAdvance(line) + 2 * margin > room) return false;
  return true;
}

// "row,col: text" of every cell of the grid (heading rows and the row header included) whose
// text is painted cut; empty when every text shows whole.
inline std::vector<std::string> CutCells(ui::FlexGrid& grid) {
  std::vector<std::string> cut;
  for (int r = 0; r < grid.Rows(); ++r)
    for (int c = 0; c < grid.Cols(); ++c) {
      const QString text = grid.TextMatrix(r, c);
      if (text.isEmpty() || grid.ColWidth(c) == 0) continue;
      // A totals row pinned under the rows stands in a strip of the same widths.
      if (r >= grid.FixedRows() && grid.isRowHidden(r - grid.FixedRows())) continue;
      const bool headerColumn = grid.FixedCols() > 0 && c == 0;
      bool whole = true;
      if (r < grid.FixedRows()) {
        // Column 0's heading stands where the two headers meet, as wide as the row header.
        if (headerColumn)
          whole = WholeHeadingShows(*grid.verticalHeader(), 0, text);
        else if (r == 0)  // the heading rows share one section
          whole =
              WholeHeadingShows(*grid.horizontalHeader(), c - (grid.FixedCols() > 0 ? 1 : 0), [&] {
                QStringList lines;
                for (int h = 0; h < grid.FixedRows(); ++h) lines << grid.TextMatrix(h, c);
                return lines.join('\n');
              }());
      } else if (headerColumn) {
        whole = WholeHeadingShows(*grid.verticalHeader(), r - grid.FixedRows(), text);
      } else {
        whole = WholeTextShows(
            grid, grid.model()->index(r - grid.FixedRows(), c - (grid.FixedCols() > 0 ? 1 : 0)));
      }
      if (!whole)
        cut.push_back(std::to_string(r) + "," + std::to_string(c) + ": " + text.toStdString());
    }
  return cut;
}

// The same for every item of a list or tree view that is made (a tree's closed branches
// included), by its display text.
inline std::vector<std::string> CutItems(const QAbstractItemView& view) {
  std::vector<std::string> cut;
  const QAbstractItemModel& model = *view.model();
  std::vector<QModelIndex> pending{QModelIndex()};
  while (!pending.empty()) {
    const QModelIndex parent = pending.back();
    pending.pop_back();
    for (int r = 0; r < model.rowCount(parent); ++r)
      for (int c = 0; c < model.columnCount(parent); ++c) {
        const QModelIndex index = model.index(r, c, parent);
        if (c == 0) pending.push_back(index);
        if (view.visualRect(index).isEmpty()) continue;  // not in view (a closed branch)
        if (!WholeTextShows(view, index))
          cut.push_back(index.data(Qt::DisplayRole).toString().toStdString());
      }
  }
  return cut;
}

// Where the text painted in a place runs: its first and last pixel columns, counted from the
// place's left edge inside the grid's lines, in a picture `width` wide; first is -1 when nothing
// is painted. Two cells of a column showing the same text start at the same column when they line
// up alike.
struct Ink {
  int first = -1, last = -1, width = 0;
};

inline Ink InkColumns(QWidget& widget, const QRect& place) {
  // The grid's own lines at the place's edges are no text.
  const QImage picture = widget.grab(place.adjusted(2, 2, -2, -2)).toImage();
  Ink ink{.width = picture.width()};
  for (int x = 0; x < picture.width(); ++x)
    for (int y = 0; y < picture.height(); ++y)
      if (qGray(picture.pixel(x, y)) < 96) {
        if (ink.first < 0) ink.first = x;
        ink.last = x;
        break;
      }
  return ink;
}

// Where the text painted in a place of a widget stands: against its left edge, against its right
// edge, or about its middle; nothing when no text is painted there.
enum class Side { Nothing, Left, Middle, Right };

inline Side InkSide(QWidget& widget, const QRect& place) {
  const Ink ink = InkColumns(widget, place);
  if (ink.first < 0) return Side::Nothing;
  const int before = ink.first, after = ink.width - 1 - ink.last;
  // Blanks padded to a text (one a side) and the grid's lines leave a few pixels either way.
  if (std::abs(before - after) <= 6) return Side::Middle;
  return before < after ? Side::Left : Side::Right;
}

inline std::ostream& operator<<(std::ostream& out, Side side) {
  const char* names[] = {"nothing", "left", "middle", "right"};
  return out << names[static_cast<int>(side)];
}

}  // namespace koval::test
