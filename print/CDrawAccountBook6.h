#pragma once
// The material-issue drawer: a sheet printed in one of three parts, each putting only some of
// the columns and header items on the paper; the part is chosen by the numbers a client gives
// the print object (RanQi2 to RanQi4), and the second and third parts print onto a form that
// already carries the title and the table.
#include "print/SheetDrawer.h"

namespace koval::pressroom {

class CDrawAccountBook6 : public SheetDrawer {
 public:
  explicit CDrawAccountBook6(PrintJob& job);

  void DrawPageFrame(DeviceContext& dc, int x, int y, int endCol, int form, bool draw, int slot,
                     int page) override;

  bool DrawsColumn(int column) const override;
  // How many of the parts that are on let a header item with this label through.
  int ItemCopies(const std::string& label) const override;

 protected:
  std::optional<Rect> PageNumberBox(int page) const override;
  void DrawTotalsLine(DeviceContext& dc, int page) override;

 private:
  bool PrintsOntoForm() const { return m_job.RanQi3 == 1 || m_job.RanQi4 == 1; }
};

}  // namespace koval::pressroom
