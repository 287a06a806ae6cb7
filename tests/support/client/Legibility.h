#pragma once
// Whether a window shows what it holds: a grid's column-0 title where its headers meet, and a
// date field's whole date.
//
//   EXPECT_TRUE(test::CornerTitleShows(*dlg.Grid));
//   EXPECT_TRUE(test::WholeDateShows(*dlg.PeriodEdit));
#include <QAbstractButton>
#include <QDateEdit>
#include <QImage>
#include <QLineEdit>
#include <string>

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

}  // namespace koval::test
