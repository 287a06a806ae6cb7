#pragma once
// The finance side's windows the bill window hands a bill to: the turn-to-voucher and the
// turn-to-cashier window. The finance library links this one, not the other way round, so it
// registers how its windows open when it is loaded; without it the bill window's hand-off
// commands are disabled.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace koval::client {

struct FinanceOpeners {
  // The single turn-to-voucher window, made on first use (owned by `owner`), preset to one bill
  // of the bill type and shown beside the bill window.
  std::function<void(QWidget* owner, int32_t tableId, int32_t billId)> turnVoucher;
  // The single turn-to-cashier window, made on first use, preset to the bill and its lines (one
  // CashierRowLine each) and shown.
  std::function<void(QWidget* owner, int32_t tableId, int32_t billId, const std::string& billName,
                     const std::vector<std::string>& lines)>
      turnCashier;
};

void RegisterFinanceOpeners(FinanceOpeners openers);
// What has been registered; empty functions while no library has.
const FinanceOpeners& RegisteredFinanceOpeners();

struct FinanceOpenersRegistration {
  explicit FinanceOpenersRegistration(FinanceOpeners openers) {
    RegisterFinanceOpeners(std::move(openers));
  }
};

}  // namespace koval::client
