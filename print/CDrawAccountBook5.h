#pragma once
// The delivery-note drawer: a bill table whose last row carries a remark with a text the client
// supplies, the page number at the top right, and a signature line for customer, warehouse
// keeper, driver and gate keeper.
#include "print/SheetDrawer.h"

namespace koval::pressroom {

class CDrawAccountBook5 : public SheetDrawer {
 public:
  explicit CDrawAccountBook5(PrintJob& job);

  void DrawPageFrame(DeviceContext& dc, int x, int y, int endCol, int form, bool draw, int slot,
                     int page) override;

 protected:
  std::string HeadCaption(int column) const override;
  int TotalsSlot(int slotCount, int formIndexOnPage) const override { return slotCount - 1; }
  void DrawFormExtras(DeviceContext& dc, int formNumber, int formIndexOnPage) override;
  std::optional<Rect> PageNumberBox(int page) const override;

 private:
  void DrawSignatureLine(DeviceContext& dc, int formIndexOnPage, bool draw);
};

}  // namespace koval::pressroom
