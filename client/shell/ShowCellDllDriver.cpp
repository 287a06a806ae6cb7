#include "client/shell/ShowCellDllDriver.h"

namespace koval::client {

int32_t ShowCellDllDriver::ShowDlg(int32_t parentWindow) {
  const Variant handle = driver_.Invoke("ShowDlg", {Variant::Int(parentWindow)});
  return driver_.Failed() ? 0 : handle.asInt();
}

void ShowCellDllDriver::ShowCellMainDlg(const std::string& moduleName) {
  driver_.Invoke("ShowCellMainDlg", {Variant::Text(moduleName)});
}

void ShowCellDllDriver::TurnCellBill(int32_t tableId) {
  driver_.Invoke("TurnCellBill", {Variant::Int(tableId)});
}

void ShowCellDllDriver::AlterAppFlag(int32_t flag) {
  driver_.Invoke("AlterAppFlag", {Variant::Int(flag)});
}

bool ShowCellDllDriver::UseCellFun(int32_t code) {
  driver_.Invoke("UseCellFun", {Variant::Int(code)});
  return !driver_.Failed();
}

void ShowCellDllDriver::EmployeeID(int32_t operatorId) {
  driver_.Invoke("EmployeeID", {Variant::Int(operatorId)});
}

void ShowCellDllDriver::DestroyWindow() {
  driver_.Invoke("DestroyWindow", {});
}

}  // namespace koval::client
