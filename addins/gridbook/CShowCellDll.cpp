#include "addins/gridbook/CShowCellDll.h"

#include "addins/gridbook/CGridbookApp.h"
#include "addins/gridbook/CellReportDlg.h"
#include "platform/com/CallStatus.h"

namespace koval::gridbook {
namespace {

// A command the window could not carry out fails the client's call, so that the client never
// takes a save or a load that did not happen for one that did.
Variant Outcome(bool done) {
  if (!done) com::FailCall();
  return Variant();
}

}  // namespace

Variant CShowCellDll::ShowCellDll() {
  return Variant();
}

Variant CShowCellDll::ShowDlg(int32_t parentWindow) {
  // Window ids travel as 32 bits, as the handles did.
  QWidget* parent = QWidget::find(static_cast<WId>(static_cast<uint32_t>(parentWindow)));
  if (!parent) {
    com::FailCall();
    return Variant::Int(0);
  }
  delete theApp.Window;
  auto* window = new CellReportDlg(parent, theApp);
  theApp.Window = window;
  window->show();
  return Variant::Int(static_cast<int32_t>(window->winId()));
}

Variant CShowCellDll::DestroyWindow() {
  delete theApp.Window;
  return Variant();
}

Variant CShowCellDll::ShowCellMainDlg(const std::string& title) {
  theApp.Title = title;
  if (theApp.Window) theApp.Window->update();
  return Variant();
}

Variant CShowCellDll::UseCellFun(int32_t code) {
  if (!theApp.Window) return Outcome(false);
  return Outcome(theApp.Window->UseCellFun(code));
}

Variant CShowCellDll::TurnCellBill(int32_t tableId) {
  theApp.TableID = tableId;
  if (!theApp.Window) return Variant();
  return Outcome(theApp.Window->ShowModel());
}

Variant CShowCellDll::Save() {
  return Variant();
}

Variant CShowCellDll::AlterAppFlag(int32_t flag) {
  theApp.AppFlag = static_cast<int16_t>(flag);
  return Variant();
}

Variant CShowCellDll::ShowCurrentBillID(int32_t /*billId*/) {
  return Variant();
}

Variant CShowCellDll::EmployeeID(int32_t employeeId) {
  theApp.EmployeeID = employeeId;
  return Variant();
}

}  // namespace koval::gridbook
