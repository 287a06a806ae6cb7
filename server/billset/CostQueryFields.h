#pragma once
// The fields of the delivered stock-cost tree query (billstorage::kStockCostQuery) whose totals
// the cost-to-voucher commands carry into a voucher. The designer keeps a field's name wherever
// it puts the column, so they are found by these names, not by their place.
#include <string_view>

namespace koval::billset::costquery {

constexpr std::string_view kStockAtCost = "期末金额";
constexpr std::string_view kSalesCost = "销售成本";
constexpr std::string_view kReturnCost = "退货成本";

}  // namespace koval::billset::costquery
