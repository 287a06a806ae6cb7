/*
 * Turns wheel movement into whole-row steps. wheelEvent passes the vertical angle to OnMouseWheel,
 * which gathers the grid's state, lets WheelTopRow compute the target and applies it.
 */
#include "client/widgets/CTamselGrid.h"

#include <QWheelEvent>

namespace koval::client {
namespace {

constexpr int kWheelDelta = 120;

}  // namespace

CTamselGrid::CTamselGrid(QWidget* parent) : ui::FlexGrid(parent) {}

std::optional<int> CTamselGrid::WheelTopRow(int fixed, int rows, int top, bool allInView,
                                            int delta) {
  if (rows == fixed || allInView) return std::nullopt;
  if (delta < 0) {
    if (top == rows - 1) return std::nullopt;
    const int notches = -delta / kWheelDelta;
    // With 10 rows and top 8, a delta of -240 is two notches; 8 + 2 + 1 is not below 10, so the
    // top becomes 9.
    return top + notches + 1 < rows ? top + notches : rows - 1;
  }
  if (top <= fixed) return std::nullopt;
  const int notches = delta / kWheelDelta;
  return top - notches <= fixed ? fixed : top - notches;
}

bool CTamselGrid::OnMouseWheel(int delta) {
  const int fixed = FixedRows();
  const int rows = Rows();
  // The row count is tested first because without data rows there is no row at index fixed.
  const bool allInView = rows > fixed && RowIsVisible(fixed) && RowIsVisible(rows - 1);
  const std::optional<int> top = WheelTopRow(fixed, rows, TopRow(), allInView, delta);
  if (!top) return false;
  SetTopRow(*top);
  return true;
}

void CTamselGrid::wheelEvent(QWheelEvent* event) {
  // Only the grid's own row steps move it; the view's pixel scrolling would skip rows.
  OnMouseWheel(event->angleDelta().y());
  event->accept();
}

}  // namespace koval::client
