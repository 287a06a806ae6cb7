#pragma once
// The main view's driver of Gridbook's cell-report object ("gridbook.ShowCellDll"), bound late
// by method name as an automation driver binds: created once when the view starts, kept for the
// view's life. Calls on a driver that is not connected do nothing.
#include <cstdint>
#include <string>

#include "client/shell/DispatchDriver.h"

namespace koval::client {

class ShowCellDllDriver {
 public:
  // False when the object cannot be created (nothing is told here).
  bool CreateDispatch() { return driver_.CreateDispatch("gridbook.ShowCellDll"); }
  bool connected() const { return driver_.connected(); }
  void ReleaseDispatch() { driver_.ReleaseDispatch(); }

  // Creates Gridbook's cell window as a child of the window with that handle: its handle, 0 when
  // the call did not complete.
  int32_t ShowDlg(int32_t parentWindow);
  void ShowCellMainDlg(const std::string& moduleName);
  void TurnCellBill(int32_t tableId);
  void AlterAppFlag(int32_t flag);
  // False when the call did not complete (a save that did not happen stops the command).
  bool UseCellFun(int32_t code);
  void EmployeeID(int32_t operatorId);
  void DestroyWindow();

 private:
  DispatchDriver driver_;
};

}  // namespace koval::client
