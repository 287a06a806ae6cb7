#pragma once
// The automation class of "Gridbook.ShowCellDll": each call goes to the library's application
// object and its window.
#include "addins/gridbook/IShowCellDll.h"
#include "platform/com/Object.h"

namespace koval::gridbook {

class CShowCellDll final : public com::Component<IShowCellDll> {
 public:
  Variant ShowCellDll() override;
  Variant ShowDlg(int32_t parentWindow) override;
  Variant DestroyWindow() override;
  Variant ShowCellMainDlg(const std::string& title) override;
  Variant UseCellFun(int32_t code) override;
  Variant TurnCellBill(int32_t tableId) override;
  Variant Save() override;
  Variant AlterAppFlag(int32_t flag) override;
  Variant ShowCurrentBillID(int32_t billId) override;
  Variant EmployeeID(int32_t employeeId) override;
};

}  // namespace koval::gridbook
