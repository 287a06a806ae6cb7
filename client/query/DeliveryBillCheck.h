#pragma once
// What the sales-delivery question of "分配方式" checks before the bill window brings a delivery
// bill in, without widgets: the bill must be stored and audited.
#include <cstdint>

namespace koval::client::query {

// True when delivery bill `number` may be brought in; otherwise the operator has been told why
// ("无此单据!", "此单据未审核，请审核后进行引入!"), or a check did not complete, and the dialog
// stays.
bool AcceptDeliveryBill(int32_t number);

}  // namespace koval::client::query
