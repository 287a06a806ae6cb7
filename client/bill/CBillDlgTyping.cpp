// The bill window's typing carried into the window the main view makes again once Formsmith has
// changed the bill type: taken by field, shown in the new layout for the operator to save.
#include "client/bill/BillTyping.h"
#include "client/bill/CBillDlg.h"

namespace koval::client {
namespace {

struct CarriedBill : CModuleWindow::Typing {
  BillTyping bill;
};

}  // namespace

std::unique_ptr<CModuleWindow::Typing> CBillDlg::TakeTyping() {
  if (!CommitOpenCell()) return nullptr;
  Push();
  auto carried = std::make_unique<CarriedBill>();
  carried->bill = client::TakeTyping(m_model);
  return carried;
}

std::string CBillDlg::ShowTyping(const Typing& typing) {
  const auto* carried = dynamic_cast<const CarriedBill*>(&typing);
  if (!carried) return {};
  const std::vector<std::string> removed =
      Run([&] { return client::ShowTyping(m_model, carried->bill); });
  return CarriedTypingText(Module.Name, removed);
}

}  // namespace koval::client
