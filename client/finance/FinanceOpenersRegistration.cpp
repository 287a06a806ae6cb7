// How the bill window opens the finance side's hand-off windows: each a single window of the
// application, kept in a guarded pointer so a window gone with its owner is made again.
#include "client/bill/FinanceOpeners.h"
#include "client/finance/CTurnChuNaDlg.h"
#include "client/finance/CTurnVoucherSetDlg.h"
#include "client/shell/CTradedeskApp.h"

namespace koval::client {
namespace {

template <class Window>
Window* SingleWindow(QPointer<QWidget>& kept, QWidget* owner) {
  auto* window = qobject_cast<Window*>(kept.data());
  if (!window) {
    window = new Window(owner);
    kept = window;
  }
  return window;
}

const FinanceOpenersRegistration kFinanceOpeners({
    [](QWidget* owner, int32_t tableId, int32_t billId) {
      SingleWindow<CTurnVoucherSetDlg>(theApp.TurnVoucherSetWindow, owner)
          ->OpenForBill(tableId, billId);
    },
    [](QWidget* owner, int32_t tableId, int32_t billId, const std::string& billName,
       const std::vector<std::string>& lines) {
      SingleWindow<CTurnChuNaDlg>(theApp.TurnChuNaWindow, owner)
          ->HandOver(tableId, billId, billName, lines);
    },
});

}  // namespace
}  // namespace koval::client
