#pragma once
// What the delivery-note and material-issue drawers share beyond the multi-head drawer: on the
// last page of a totals job the column lines right of the third column stop one row early, so
// the last row is one cell from the third column's left edge to the table's right edge.
#include "print/CDrawAccountBook4.h"

namespace koval::pressroom {

class SheetDrawer : public CDrawAccountBook4 {
 public:
  explicit SheetDrawer(PrintJob& job);

 protected:
  int ColumnLineBottom(int column, int page, int bottom) const override;
  // The first header item with this label, as label and value; the label alone when none.
  std::string LabelledItem(const std::string& label) const;
  Rect BottomBandPlace(int formIndexOnPage, int place) const;
};

}  // namespace koval::pressroom
