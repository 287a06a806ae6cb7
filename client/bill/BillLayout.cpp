/*
 * Computes the rectangles of the bill window's controls from the client size alone, without
 * touching a widget. The frames and search boxes hang on the right edge, the head rows are cut
 * into four shares of the width left of them, and the bottom row into four shares of the full
 * width. The date picker's extra width is settled after the first row is placed.
 */
#include "client/bill/BillLayout.h"

namespace koval::client {

BillLayout BillLayout::Compute(int W, int H, bool secondRow, int dateWidth) {
  BillLayout l;
  // Integer division drops remainders: W = 1000 gives q = 203, u = 40, p = 250, v = 50 and R =
  // 990. Labels take about two fifths of a share and controls the rest.
  const int q = (W - 185) / 4, u = q / 5, p = W / 4, v = p / 5, R = W - 10;
  l.picture1119 = Ltrb(W - 200, 0, W, 50);
  l.statePictures = QPoint(W - 265, 10);
  const int gridTop = secondRow ? 150 : 125;
  l.grid = Ltrb(20, gridTop, W - 20, H - 50);
  l.gridFrame = Ltrb(10, secondRow ? 135 : 110, W - 10, H - 40);
  l.headFrame = Ltrb(10, 48, R, secondRow ? 135 : 115);
  if (secondRow) {
    l.searchFrame = Ltrb(R - 175, 60, R - 5, 130);
    l.searchLabel = Ltrb(R - 172, 80, R - 112, 95);
    l.searchEdit = Ltrb(R - 111, 75, R - 70, 95);
    l.searchButton = Ltrb(R - 67, 75, R - 10, 95);
    l.countLabel = Ltrb(R - 172, 105, R - 112, 125);
    l.countEdit = Ltrb(R - 111, 100, R - 70, 120);
    l.countButton = Ltrb(R - 67, 100, R - 10, 120);
  } else {
    l.searchFrame = Ltrb(R - 175, 50, R - 5, 112);
    l.searchLabel = Ltrb(R - 172, 65, R - 112, 80);
    l.searchEdit = Ltrb(R - 111, 60, R - 70, 80);
    l.searchButton = Ltrb(R - 67, 60, R - 10, 80);
    l.countLabel = Ltrb(R - 172, 90, R - 112, 105);
    l.countEdit = Ltrb(R - 111, 85, R - 70, 105);
    l.countButton = Ltrb(R - 67, 85, R - 10, 105);
  }

  // First head row: date, number, slots 0 and 1.
  l.dateLabel = Ltrb(15, 79, 2 * u + 10, 95);
  l.datePicker = Ltrb(2 * u + 15, 75, q + 10, 98);
  l.numberLabel = Ltrb(q + 15, 79, q + 2 * u + 10, 95);
  l.numberEdit = Ltrb(q + 2 * u + 15, 75, 2 * q + 10, 98);
  // At W = 1000 the picker is 118 wide. With dateWidth 140 the shortfall is 22: the picker's right
  // edge and the number label move 22 to the right, and the number edit starts at 320 instead of
  // 298. Its right edge stays at 416, so the slots beside it need not move.
  if (const int short_ = dateWidth - l.datePicker.width(); short_ > 0) {
    l.datePicker.setRight(l.datePicker.right() + short_);
    l.numberLabel.translate(short_, 0);
    l.numberEdit.setLeft(l.numberEdit.left() + short_);
  }
  for (int k = 0; k < 2; ++k) {
    const int left = (2 + k) * q;
    l.slotLabel[k] = Ltrb(left + 15, 79, left + 2 * u + 10, 95);
    // The last control stops at 4 * q - 5 because the search frame starts at R - 175, which is W -
    // 185 and at least 4 * q. At W = 1000 it ends at 807, before the frame at 815; the usual left
    // + q + 10 would reach 822.
    l.slotControl[k] = Ltrb(left + 2 * u + 15, 75, k == 1 ? 4 * q - 5 : left + q + 10, 95);
  }
  // Second head row: slots 4 to 7.
  for (int k = 0; k < 4; ++k) {
    const int left = k * q;
    // Computed for a single head row too, where these places would lie over the grid frame at 110,
    // so they are meant for use only when secondRow is set.
    l.slotLabel[4 + k] = Ltrb(left + 15, 110, left + 2 * u + 10, 126);
    l.slotControl[4 + k] = Ltrb(left + 2 * u + 15, 106, k == 3 ? 4 * q - 5 : left + q + 10, 126);
  }
  // Bottom row: slots 2 and 3, the auditor and the recorder.
  for (int k = 0; k < 2; ++k) {
    const int left = k * p;
    // Measured from the bottom edge: the grid frame ends at H - 40, and these controls start at H
    // - 29.
    l.slotLabel[2 + k] = Ltrb(left + 15, H - 25, left + 2 * v + 10, H - 9);
    l.slotControl[2 + k] = Ltrb(left + 2 * v + 15, H - 29, left + p + 10, H - 9);
  }
  l.auditorLabel = Ltrb(2 * p + 15, H - 25, 2 * p + 2 * v + 10, H - 9);
  l.auditorEdit = Ltrb(2 * p + 2 * v + 15, H - 29, 3 * p + 10, H - 9);
  l.recorderLabel = Ltrb(3 * p + 15, H - 25, 3 * p + 2 * v + 10, H - 9);
  l.recorderEdit = Ltrb(3 * p + 2 * v + 15, H - 29, 4 * p - 10, H - 9);
  return l;
}

}  // namespace koval::client
