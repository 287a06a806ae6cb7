#include "client/query/DeliveryBillCheck.h"

#include "client/widgets/Prompt.h"
#include "client/widgets/ServerAsk.h"
#include "server/bills/IBillTable.h"

namespace koval::client::query {
namespace {

// The sales delivery bill, the only bill the question brings in.
constexpr int32_t kDeliveryBill = 54;

}  // namespace

bool AcceptDeliveryBill(int32_t number) {
  const ServerAsk<IBillTable> bills("Billcore.BillTable",
                                    CreationFailure::Text("创建中间层组件失败"));
  if (!bills) return false;
  // A check that did not complete lets nothing in.
  const std::optional<Variant> stored =
      bills([&](IBillTable& b) { return b.BillTableID(kDeliveryBill, number); });
  if (!stored) return false;
  if (stored->asInt() == 0) {
    Prompt("无此单据!", ui::MessageIcon::Warning);
    return false;
  }
  const std::optional<Variant> audited =
      bills([&](IBillTable& b) { return b.CheckAid(kDeliveryBill, number); });
  if (!audited) return false;
  if (audited->asInt() < 1) {
    Prompt("此单据未审核，请审核后进行引入!", ui::MessageIcon::Warning);
    return false;
  }
  return true;
}

}  // namespace koval::client::query
