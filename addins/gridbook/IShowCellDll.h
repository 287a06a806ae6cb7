#pragma once
// Gridbook's cell-report object ("Gridbook.ShowCellDll"): the window that shows, keeps and prints
// the customised bill documents of one table inside the client's main window. The client creates
// the object once and drives the window with these calls on its user-interface thread.
//
// Window handles are Qt window ids (QWidget::winId(), carried as int32): ShowDlg takes the
// parent's and answers the new window's; QWidget::find turns one back into its widget.
//
// A command that did not do what it was asked (a save not stored, a document not shown, a
// delete not done, no window to run it) fails the call; the answers stay empty.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

namespace koval {

class IShowCellDll {
 public:
  static constexpr std::string_view kIid = "IShowCellDll";
  virtual ~IShowCellDll() = default;

  // No effect.
  virtual Variant ShowCellDll() = 0;
  // Creates the cell-report window as a child of the window with that handle and answers the
  // new window's handle (an integer; 0, the call failed, when there is no such window).
  virtual Variant ShowDlg(int32_t parentWindow) = 0;
  virtual Variant DestroyWindow() = 0;
  // The title drawn at the top of the window.
  virtual Variant ShowCellMainDlg(const std::string& title) = 0;
  // One command: 0 print, 1 preview, 2 refresh, 3 export, 4 the model, 5 save, 6 first,
  // 7 previous, 8 next, 9 last, 10 delete; others nothing.
  virtual Variant UseCellFun(int32_t code) = 0;
  // The table whose documents are shown; shows its model document when there is a window.
  virtual Variant TurnCellBill(int32_t tableId) = 0;
  // No effect: saving is UseCellFun(5).
  virtual Variant Save() = 0;
  // 2 while the client enters a new document.
  virtual Variant AlterAppFlag(int32_t flag) = 0;
  // No effect.
  virtual Variant ShowCurrentBillID(int32_t billId) = 0;
  // The logged-in operator's id.
  virtual Variant EmployeeID(int32_t employeeId) = 0;

  static const com::DispatchTable& DispatchInfo() {
    static const com::DispatchTable table =
        com::DispatchBuilder<IShowCellDll>()
            .Method("ShowCellDll", 1, &IShowCellDll::ShowCellDll)
            .Method("ShowDlg", 2, &IShowCellDll::ShowDlg)
            .Method("DestroyWindow", 3, &IShowCellDll::DestroyWindow)
            .Method("ShowCellMainDlg", 4, &IShowCellDll::ShowCellMainDlg)
            .Method("UseCellFun", 5, &IShowCellDll::UseCellFun)
            .Method("TurnCellBill", 6, &IShowCellDll::TurnCellBill)
            .Method("Save", 7, &IShowCellDll::Save)
            .Method("AlterAppFlag", 8, &IShowCellDll::AlterAppFlag)
            .Method("ShowCurrentBillID", 9, &IShowCellDll::ShowCurrentBillID)
            .Method("EmployeeID", 10, &IShowCellDll::EmployeeID)
            .Build();
    return table;
  }
};

}  // namespace koval
