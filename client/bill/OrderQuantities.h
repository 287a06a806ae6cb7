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

// Which of a source's rows, each by the item it names, take something of what is open: the first
// row of an item takes all that is open of it; a later row of that item, and a row whose item has
// nothing open (taken in full, over-delivered, or not counted at all), take nothing.
std::vector<bool> RowsTakingSomething(const std::vector<int32_t>& rowItems,
                                      const OpenQuantities& open);

// The bills of a source list "12,15,": each number that ends at a ",".
std::vector<int32_t> ListedBills(std::string_view list);

// "注：本张单据由 0012 号订单转入" and its forms for several sources and provisional receipts.
std::string SourceNote(const std::string& billName, bool several, int32_t number);

}  // namespace koval::client
