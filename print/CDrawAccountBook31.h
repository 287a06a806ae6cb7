#pragma once
// The overlay page drawer: for printing onto forms that already carry their lines and captions.
// Every form of a page shows only the overlay text, a column of lines under the place where the
// form's rows end; forms and pages are counted as for a normal print.
#include "print/CDrawAccountBook4.h"

namespace koval::pressroom {

class CDrawAccountBook31 : public CDrawAccountBook4 {
 public:
  explicit CDrawAccountBook31(PrintJob& job);

  void DrawRows(DeviceContext& dc, int x, int y, int page) override;
  void DrawPageFrame(DeviceContext& dc, int x, int y, int endCol, int form, bool draw, int slot,
                     int page) override;
};

}  // namespace koval::pressroom
