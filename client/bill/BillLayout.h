#pragma once
// Where the bill window places its controls for a client size (pixels): the fixed controls, the
// first and second head rows and the bottom row. q = (W − 185) / 4 and u = q / 5 divide the head
// rows, p = W / 4 and v = p / 5 the bottom row; a second head row moves the grid down. In a
// window too narrow for those shares (the designer's preview) the date picker takes the room a
// whole date needs from the bill number beside it.
#include <QRect>
#include <array>

namespace koval::client {

struct BillLayout {
  static BillLayout Compute(int width, int height, bool secondRow, int dateWidth = 0);

  QRect picture1119, grid, gridFrame, headFrame, searchFrame, searchLabel, searchEdit, searchButton,
      countLabel, countEdit, countButton;
  QPoint statePictures;
  QRect dateLabel, datePicker, numberLabel, numberEdit;
  QRect auditorLabel, auditorEdit, recorderLabel, recorderEdit;
  std::array<QRect, 8> slotLabel, slotControl;
};

// A rectangle from its left, top, right and bottom edges (right and bottom outside it).
inline QRect Ltrb(int left, int top, int right, int bottom) {
  return QRect(left, top, right - left, bottom - top);
}

}  // namespace koval::client
