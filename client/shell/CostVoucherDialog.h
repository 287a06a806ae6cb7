#pragma once
// The cost-to-voucher dialog of the finance link (CTurnVoucherDlg), which the main view runs
// modally for the stock-cost and sales-cost commands. Its library registers how it runs, so the
// shell depends on no module library.
#include <functional>
#include <string>

class QWidget;

namespace koval::client {

struct CostVoucherRequest {
  int kind = 0;        // 0 stock cost, 1 sales cost
  std::string title;   // "库存成本转凭证" or "销售成本转凭证"
  std::string amount;  // the amount text the dialog starts from
};

using CostVoucherRunner = std::function<void(const CostVoucherRequest& request, QWidget* parent)>;

void RegisterCostVoucherDialog(CostVoucherRunner runner);
// Runs the registered dialog modally; false when no library registered one.
bool RunCostVoucherDialog(const CostVoucherRequest& request, QWidget* parent);

struct CostVoucherDialogRegistration {
  explicit CostVoucherDialogRegistration(CostVoucherRunner runner) {
    RegisterCostVoucherDialog(std::move(runner));
  }
};

}  // namespace koval::client
