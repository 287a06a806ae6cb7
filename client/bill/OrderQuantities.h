#pragma once
// What an order has still open, as the order service answers it (item field, quantity field,
// item, quantity open), read into the grid columns of the bill on screen; and the note that names
// a bill's source.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client/bill/BillColumn.h"
#include "platform/com/Variant.h"

namespace koval::client {

struct OpenQuantities {
  std::vector<std::pair<int32_t, double>> entries;  // item id, quantity open
  int itemCol = 0, quantityCol = 0;  // grid columns; 0 when the bill type has no such field
};

// nullopt for an answer that is no grid.
std::optional<OpenQuantities> ReadOpenQuantities(const Variant& answer,
                                                 const std::vector<BillColumn>& columns);

// The bills of a source list "12,15,": each number that ends at a ",".
std::vector<int32_t> ListedBills(std::string_view list);

// "注：本张单据由 0012 号订单转入" and its forms for several sources and provisional receipts.
std::string SourceNote(const std::string& billName, bool several, int32_t number);

}  // namespace koval::client
