/*
 * Keeps one dialog runner for the whole process in a function-local static, so registrations made
 * during static initialisation find it already constructed.
 */
#include "client/shell/CostVoucherDialog.h"

namespace koval::client {
namespace {

CostVoucherRunner& Runner() {
  static CostVoucherRunner runner;
  return runner;
}

}  // namespace

void RegisterCostVoucherDialog(CostVoucherRunner runner) {
  Runner() = std::move(runner);
}

bool RunCostVoucherDialog(const CostVoucherRequest& request, QWidget* parent) {
  if (!Runner()) return false;
  Runner()(request, parent);
  return true;
}

}  // namespace koval::client
