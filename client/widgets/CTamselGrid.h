#pragma once
// The grid of most list and grid windows of the client: the shared FlexGrid that scrolls by whole
// rows with the mouse wheel, one row per notch, and never past its first or last data row.
#include <optional>

#include "platform/ui/qt/FlexGrid.h"

namespace koval::client {

class CTamselGrid : public ui::FlexGrid {
  Q_OBJECT

 public:
  explicit CTamselGrid(QWidget* parent = nullptr);

  // What a wheel turn of `delta` (120 a notch, below 0 towards the user) does to a grid with
  // `fixed` fixed rows of `rows`, whose first data row in view is `top`: the new first row, or
  // nothing when the grid does not scroll (no data rows, every row in view, already at the end).
  static std::optional<int> WheelTopRow(int fixed, int rows, int top, bool allInView, int delta);

  // The wheel handling itself; true when the grid scrolled.
  bool OnMouseWheel(int delta);

 protected:
  void wheelEvent(QWheelEvent* event) override;
};

}  // namespace koval::client
