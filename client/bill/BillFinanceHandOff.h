#pragma once
// The bill window's hand-offs to the finance side: an audited bill handed to the turn-to-cashier
// window (one cashier line per body row) or to the turn-to-voucher window, its voucher link taken
// back while the finance program has not audited the voucher, and its voucher shown by the
// finance program. Posting and stamping belong to the finance windows; the hand-off only checks,
// presets and opens them through the window's hooks.
#include <cstdint>
#include <string>

#include "client/bill/BillRules.h"
#include "client/bill/BillSession.h"

namespace koval::client {

class BillFinanceHandOff {
 public:
  BillFinanceHandOff(BillState& bill, BillServer& server, BillSession& session, BillRules& rules,
                     const BillWindowHooks& hooks);

  void TurnCashier();
  void TurnVoucher();
  void UndoVoucher();
  void OpenVoucher();

 private:
  // The shared checks of the two hand-offs, in their order; true when the bill on screen
  // (reloaded) may be handed over. An empty `noNumber` ends silently on an empty number field.
  bool ReadyForHandOff(const std::string& noNumber, const std::string& unsaved);
  // Whether the finance program is connected (its login holds the finance mutex); the operator
  // is told when it is not.
  static bool FinanceConnected();

  BillState& bill_;
  BillServer& server_;
  BillSession& session_;
  BillRules& rules_;
  const BillWindowHooks& hooks_;
};

}  // namespace koval::client
