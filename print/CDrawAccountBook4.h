#pragma once
// The multi-head page drawer: the default drawer's pages with two header rows above the table
// (the top note or the first five header items, then the multi-head text or five further
// items), and one width for every column, scaled from the page width.
#include "print/CDrawAccountBook1.h"

namespace koval::pressroom {

class CDrawAccountBook4 : public CDrawAccountBook1 {
 public:
  explicit CDrawAccountBook4(PrintJob& job);

  void DefaultColumnWidths() override;
  void DrawPageFrame(DeviceContext& dc, int x, int y, int endCol, int form, bool draw, int slot,
                     int page) override;

 protected:
  void DrawHeaderBands(DeviceContext& dc, int formIndexOnPage, bool draw);
  // The top note, and the multi-head note under it.
  std::vector<NoteRow> RowsAboveTable() const override;
};

}  // namespace koval::pressroom
