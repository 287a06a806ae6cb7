#include "client/shell/ShowCellDllDriver.h"

namespace koval::client {

// Gridbook's window tells the operator why a command of it failed: a failed call is told no more.

int32_t ShowCellDllDriver::ShowDlg(int32_t parentWindow) {
  const std::optional<Variant> handle = driver_.Ask("ShowDlg", {Variant::Int(parentWindow)});
  return handle ? handle->asInt() : 0;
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
  return driver_.Ask("UseCellFun", {Variant::Int(code)}).has_value();
}

void ShowCellDllDriver::EmployeeID(int32_t operatorId) {
  driver_.Invoke("EmployeeID", {Variant::Int(operatorId)});
}

void ShowCellDllDriver::DestroyWindow() {
  driver_.Invoke("DestroyWindow", {});
}

}  // namespace koval::client
